#include "config/LocalSettings.h"

#include "config/GameDataFolder.h"
#include "config/LeadingInteger.h"
#include "CaseName.h"
#include "config/RemoteConfig.h"
#include "ReadOnlyFolder.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace vantel;
using vantel::test::ReadFile;
using vantel::test::ReadOnlyFolder;
using vantel::test::TempHome;
using vantel::test::WriteFile;

namespace {

struct IntegerCase {
    const char* text;
    int expected;
};

class LeadingIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(LeadingIntegerTest, ReadsLikeTheCLibrary) {
    EXPECT_EQ(ParseLeadingInteger(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, LeadingIntegerTest,
                         ::testing::Values(IntegerCase{"1300", 1300}, IntegerCase{"1300px", 1300},
                                           IntegerCase{"abc", 0}, IntegerCase{"", 0},
                                           IntegerCase{"  \t42", 42}, IntegerCase{"-7", -7},
                                           IntegerCase{"+8", 8}, IntegerCase{"- 8", 0},
                                           IntegerCase{"--8", 0}, IntegerCase{"0x10", 0},
                                           IntegerCase{"99999999999", 2147483647},
                                           IntegerCase{"-99999999999", -2147483647 - 1},
                                           IntegerCase{"2147483648", 2147483647},
                                           IntegerCase{"-2147483648", -2147483647 - 1}));

struct LineCase {
    const char* name;
    const char* line;
    LocalSettings expected;
};

LocalSettings With(auto change) {
    LocalSettings settings;
    change(settings);
    return settings;
}

class SettingsLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(SettingsLineTest, SetsTheFieldsItNames) {
    LocalSettings settings;
    ApplySettingsLine(QString::fromUtf8(GetParam().line), settings);
    EXPECT_EQ(settings, GetParam().expected) << GetParam().line;
}

const LineCase kLineCases[] = {
    {"Version", "version=1.0.0.11", With([](auto& s) { s.version = "1.0.0.11"; })},
    {"BlankKeptAfterEquals", "version= 1.0.0.11", With([](auto& s) { s.version = " 1.0.0.11"; })},
    {"FullscreenTwo", "win_fullscreen=2", With([](auto&) {})},
    {"FullscreenZero", "win_fullscreen=0", With([](auto& s) { s.win_fullscreen = false; })},
    {"FullscreenNegative", "win_fullscreen=-1", With([](auto& s) { s.win_fullscreen = false; })},
    {"FullscreenWord", "win_fullscreen=yes", With([](auto& s) { s.win_fullscreen = false; })},
    {"WidthText", "win_width=abc", With([](auto& s) { s.win_width = 0; })},
    {"WidthWithUnit", "win_width=1300px", With([](auto& s) { s.win_width = 1300; })},
    {"HeightHuge", "win_height=123456789012", With([](auto& s) { s.win_height = 2147483647; })},
    {"KeyInsideLine", "#server_id=7", With([](auto& s) { s.server_id = "#7"; })},
    {"EveryOccurrenceRemoved", "server_id=server_id=9", With([](auto& s) { s.server_id = "9"; })},
    {"OtherCaseIgnored", "Version=1.0", With([](auto&) {})},
    {"KeyAsValue", "platform=version", With([](auto& s) {
         s.version = "platform=version";
         s.platform = "version";
     })},
    {"EmptyLine", "", With([](auto&) {})},
    {"NoEquals", "server_id", With([](auto& s) { s.server_id = "server_id"; })},
    {"Comment", "; a comment", With([](auto&) {})},
    {"NotUtf8", "server_id=\xff\xfe",
     With([](auto& s) { s.server_id = "\xEF\xBF\xBD\xEF\xBF\xBD"; })},
};

INSTANTIATE_TEST_SUITE_P(Lines, SettingsLineTest, ::testing::ValuesIn(kLineCases),
                         vantel::test::CaseName());

RemoteConfigValues BuiltInLike() {
    RemoteConfigValues config;
    config.GameName = "tavo";
    config.PlatformName = "sirel";
    config.VantelNewVersion = "1.0.0.11";
    return config;
}

class LocalSettingsFileTest : public ::testing::Test {
protected:
    QString folder() const { return home.documents() + "/Pelmo_tavo/sirel/"; }
    TempHome home;
    RemoteConfigValues config = BuiltInLike();
};

TEST_F(LocalSettingsFileTest, GameDataFolderIsUnderDocuments) {
    EXPECT_EQ(GameDataFolder(config), std::optional<QString>(folder()));
}

TEST_F(LocalSettingsFileTest, WithoutFilesTheDefaultsHold) {
    LocalSettings settings;
    settings.server_id = "5";
    ReadLocalSettings(config, settings);
    EXPECT_EQ(settings, LocalSettings{});
}

TEST_F(LocalSettingsFileTest, SecondFileWins) {
    ASSERT_TRUE(WriteFile(folder() + "pelmo_tavo.cfg", "server_id=3\r\nwin_width=1400\r\n"));
    ASSERT_TRUE(WriteFile(folder() + "pelmo_tavo_sirel.cfg", "server_id=8"));
    LocalSettings settings;
    ReadLocalSettings(config, settings);
    EXPECT_EQ(settings.server_id, "8");
    EXPECT_EQ(settings.win_width, 1400);
}

TEST_F(LocalSettingsFileTest, BinaryAndVeryLongLinesAreHarmless) {
    QByteArray junk(300000, 'x');
    junk += "\nwin_height=700\n";
    junk += QByteArray("\0\x01\x02server_id=4\0", 15);
    ASSERT_TRUE(WriteFile(folder() + "pelmo_tavo.cfg", junk));
    LocalSettings settings;
    ReadLocalSettings(config, settings);
    EXPECT_EQ(settings.win_height, 700);
    EXPECT_EQ(settings.server_id, QString::fromUtf8(QByteArray("\0\x01\x02"
                                                               "4\0",
                                                               5)));
}

TEST_F(LocalSettingsFileTest, WritesSixLinesWithOwnVersionAndPlatform) {
    ASSERT_TRUE(WriteFile(folder() + "pelmo_tavo.cfg", "version=0.9\nplatform=old\n"));
    LocalSettings settings;
    ReadLocalSettings(config, settings);
    settings.server_id = "12";
    ASSERT_TRUE(SaveLocalSettings(config, settings));
    EXPECT_EQ(ReadFile(folder() + "pelmo_tavo.cfg"),
              "version=1.0.0.11\nplatform=sirel\nserver_id=12\nwin_width=1264\n"
              "win_height=685\nwin_fullscreen=1\n");

    LocalSettings again;
    ReadLocalSettings(config, again);
    EXPECT_EQ(again.version, "1.0.0.11");
    EXPECT_EQ(again.server_id, "12");
}

TEST_F(LocalSettingsFileTest, SavingCreatesNoFolder) {
    EXPECT_FALSE(SaveLocalSettings(config, LocalSettings{}));
    EXPECT_FALSE(QDir(folder()).exists());
}

TEST_F(LocalSettingsFileTest, ReadOnlyFolderKeepsTheOldFileWhole) {
    const QByteArray old = "server_id=3\n";
    ASSERT_TRUE(WriteFile(folder() + "pelmo_tavo.cfg", old));
    {
        ReadOnlyFolder readOnly(folder());
        ASSERT_TRUE(readOnly.ok());
        LocalSettings settings;
        settings.server_id = "99";
        EXPECT_FALSE(SaveLocalSettings(config, settings));
    }
    EXPECT_EQ(ReadFile(folder() + "pelmo_tavo.cfg"), old);
}

TEST_F(LocalSettingsFileTest, MissingDocumentsFolderReadsAndWritesNothing) {
    // A file where the Documents folder should be: it cannot be made.
    ASSERT_TRUE(WriteFile(home.documents(), "not a folder"));
    LocalSettings settings;
    settings.win_width = 5;
    ReadLocalSettings(config, settings);
    EXPECT_EQ(settings.win_width, 5);
    EXPECT_EQ(settings.server_id, "1");
    EXPECT_FALSE(SaveLocalSettings(config, settings));
}

} // namespace
