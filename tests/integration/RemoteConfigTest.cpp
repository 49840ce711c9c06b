// A downloaded configuration document read from its file on disk.
#include "config/RemoteConfig.h"

#include "TempHome.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

// Checks that ReadDownloadedConfig is Unreadable for an empty path and for an absent file, and
// Read for an existing file.
TEST(DownloadedConfigFile, MissingOrEmptyPathIsUnreadable) {
    vantel::test::TempHome home;
    RemoteConfigValues config;
    QString offered;
    EXPECT_EQ(ReadDownloadedConfig({}, config, offered), DownloadedConfigResult::Unreadable);
    EXPECT_EQ(ReadDownloadedConfig(home.path() + "/absent.xml", config, offered),
              DownloadedConfigResult::Unreadable);
    // The file ends in ".ini" but holds XML and is still Read, and the OfficeNet element's url
    // attribute lands in config.OfficeNet.
    ASSERT_TRUE(vantel::test::WriteFile(home.path() + "/cfg.ini", "<C><OfficeNet url=\"o\"/></C>"));
    EXPECT_EQ(ReadDownloadedConfig(home.path() + "/cfg.ini", config, offered),
              DownloadedConfigResult::Read);
    EXPECT_EQ(config.OfficeNet, "o");
}

} // namespace
