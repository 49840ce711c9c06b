// The plain rules of the downloads: folder paths, the update's request address and the
// percentage the update dialog shows.
#include "CaseName.h"
#include "NetTestSupport.h"
#include "TempHome.h"
#include "net/HttpDownload.h"
#include "update/UpdateTransfer.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

// A path and the parent folder expected for it.
struct ParentCase {
    const char* name;
    QString path;
    QString parent;
};

class ParentFolderOfTest : public ::testing::TestWithParam<ParentCase> {};

// Only '/' separates. Whatever follows the last one is dropped, so "/a/b/" gives "/a/b" and
// "/vantel" gives "", not "/".
TEST_P(ParentFolderOfTest, CutsAtTheLastSeparator) {
    EXPECT_EQ(ParentFolderOf(GetParam().path), GetParam().parent);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ParentFolderOfTest,
    ::testing::Values(ParentCase{"Empty", "", ""}, ParentCase{"NoSeparator", "update_cfg.ini", ""},
                      ParentCase{"Absolute", "/home/p/Documents/x.ini", "/home/p/Documents"},
                      // A backslash is part of a name on Linux, never a separator.
                      ParentCase{"BackslashesOnly", "C:\\Games\\vantel.exe", ""},
                      ParentCase{"BackslashInAFolderName", "/tmp/a\\b/Documents/x.ini",
                                 "/tmp/a\\b/Documents"},
                      ParentCase{"TrailingSeparator", "/a/b/", "/a/b"},
                      ParentCase{"RootFile", "/vantel", ""}),
    test::CaseName());

// A folder to create, the expected result, and a folder that must exist afterwards.
struct EnsureCase {
    const char* name;
    QString folder; // under the temporary folder, unless empty
    bool result;
    QString mustBeFolder; // under the temporary folder; empty: nothing to check
};

class EnsureFoldersTest : public ::testing::TestWithParam<EnsureCase> {
protected:
    QTemporaryDir root;
};

// A regular file named "file" is put in the root before every case. An empty folder name stays
// empty rather than becoming the root path, so the Empty case really passes "".
TEST_P(EnsureFoldersTest, CreatesEveryMissingLevel) {
    ASSERT_TRUE(test::WriteFile(root.filePath("file"), "x"));
    const EnsureCase& row = GetParam();
    const QString folder = row.folder.isEmpty() ? QString() : root.path() + '/' + row.folder;
    EXPECT_EQ(EnsureFolders(folder), row.result);
    if (!row.mustBeFolder.isEmpty()) {
        EXPECT_TRUE(QFileInfo(root.filePath(row.mustBeFolder)).isDir());
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, EnsureFoldersTest,
                         ::testing::Values(EnsureCase{"Empty", "", false, ""},
                                           EnsureCase{"ThreeNewLevels", "a/b/c", true, "a/b/c"},
                                           EnsureCase{"TrailingSeparator", "a/b/", true, "a/b"},
                                           EnsureCase{"BackslashInAName", "a\\b/c", true, "a\\b/c"},
                                           EnsureCase{"DoubledSeparators", "a//b", true, "a/b"},
                                           EnsureCase{"AlreadyThere", ".", true, "."}),
                         test::CaseName());

// Asking for a folder under a regular file still returns true. The file stays a file, and no
// folder appears.
TEST(EnsureFolders, PassesOverALevelThatCannotBeMade) {
    QTemporaryDir root;
    ASSERT_TRUE(test::WriteFile(root.filePath("file"), "x"));
    EXPECT_TRUE(EnsureFolders(root.filePath("file/sub")));
    EXPECT_TRUE(QFileInfo(root.filePath("file")).isFile());
    EXPECT_FALSE(QFileInfo::exists(root.filePath("file/sub")));
}

// The update address, the local time that stamps it, and the expected request address.
struct RequestUrlCase {
    const char* name;
    QString url;
    QDateTime now;
    QString request;
};

class UpdateRequestUrlTest : public ::testing::TestWithParam<RequestUrlCase> {};

// The whole address is lower-cased, including host and scheme, and backslashes become '/'. Then
// "?time=yyyy-MM-dd%20HH:mm:ss" is added, with the space encoded and the colons kept. For example,
// 2024-03-05 07:08:09 gives "time=2024-03-05%2007:08:09".
TEST_P(UpdateRequestUrlTest, LowerCasesAndStamps) {
    EXPECT_EQ(UpdateRequestUrl(GetParam().url, GetParam().now), GetParam().request);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, UpdateRequestUrlTest,
    ::testing::Values(
        RequestUrlCase{
            "Plain", "http://127.0.0.1:47180/tavo/config/vantel/zh_cn/vantel",
            QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)),
            "http://127.0.0.1:47180/tavo/config/vantel/zh_cn/vantel?time=2024-03-05%2007:"
            "08:09"},
        RequestUrlCase{"WholeUrlLowerCased", "HTTP://Mirror.Example:8080/Dir/Vantel.EXE",
                       QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)),
                       "http://mirror.example:8080/dir/vantel.exe?time=2023-12-31%2023:59:59"},
        RequestUrlCase{"BackslashesBecomeSlashes", "http://h/Dir\\Vantel.EXE",
                       QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0)),
                       "http://h/dir/vantel.exe?time=2025-01-01%2000:00:00"}),
    test::CaseName());

// Bytes received, announced total, and the whole percent expected.
struct PercentCase {
    const char* name;
    uint64_t received;
    uint64_t total;
    int percent;
};

class UpdatePercentTest : public ::testing::TestWithParam<PercentCase> {};

// The fraction is cut off, never rounded: 2 of 3 gives 66, not 67. A total of 0 gives 0, and more
// than the total is capped at 100. The cases near UINT64_MAX need exact arithmetic without
// received * 100. UINT64_MAX is odd, so UINT64_MAX / 2 is just under half of it and gives 49, yet
// exactly half of UINT64_MAX - 1, giving 50.
TEST_P(UpdatePercentTest, Truncates) {
    EXPECT_EQ(UpdatePercent(GetParam().received, GetParam().total), GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(
    Progress, UpdatePercentTest,
    ::testing::Values(PercentCase{"Nothing", 0, 1000, 0}, PercentCase{"OneThird", 1, 3, 33},
                      PercentCase{"TwoThirds", 2, 3, 66}, PercentCase{"Complete", 3, 3, 100},
                      PercentCase{"NoTotalYet", 500, 0, 0},
                      PercentCase{"MoreThanAnnounced", 7, 3, 100},
                      // Beyond 32 bits, where received * 100 would overflow.
                      PercentCase{"FiveGigabytesHalfway", 2'500'000'000ull, 5'000'000'000ull, 50},
                      PercentCase{"NearTheTop", UINT64_MAX - 1, UINT64_MAX, 99},
                      PercentCase{"HalfOfTheTop", UINT64_MAX / 2, UINT64_MAX, 49},
                      PercentCase{"ExactlyHalfOfAHugeTotal", UINT64_MAX / 2, UINT64_MAX - 1, 50},
                      PercentCase{"OneByteShortOfAHugeHalf", UINT64_MAX / 2 - 1, UINT64_MAX - 1,
                                  49}),
    test::CaseName());

} // namespace
