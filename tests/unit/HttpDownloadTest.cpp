// The path rule of the downloads: the folder a downloaded file goes into.
#include "net/HttpDownload.h"

#include "CaseName.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

struct ParentCase {
    const char* name;
    QString path;
    QString parent;
};

class ParentFolderOfTest : public ::testing::TestWithParam<ParentCase> {};

TEST_P(ParentFolderOfTest, CutsAtTheLastSeparator) {
    EXPECT_EQ(ParentFolderOf(GetParam().path), GetParam().parent);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ParentFolderOfTest,
    ::testing::Values(ParentCase{"empty", "", ""}, ParentCase{"no_separator", "update_cfg.ini", ""},
                      ParentCase{"absolute", "/home/p/Documents/x.ini", "/home/p/Documents"},
                      // A backslash is part of a name on Linux, never a separator.
                      ParentCase{"backslashes_only", "C:\\Games\\vantel.exe", ""},
                      ParentCase{"backslash_in_a_folder_name", "/tmp/a\\b/Documents/x.ini",
                                 "/tmp/a\\b/Documents"},
                      ParentCase{"trailing_separator", "/a/b/", "/a/b"},
                      ParentCase{"root_file", "/vantel", ""}),
    test::CaseName());

} // namespace
