// The local settings files on disk: which file wins, what a save writes, and what a folder that
// cannot be written or a missing Documents folder leave behind.
#include "config/LocalSettings.h"

#include "config/RemoteConfig.h"
#include "ReadOnlyFolder.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace vantel;
using vantel::test::ReadFile;
using vantel::test::ReadOnlyFolder;
using vantel::test::TempHome;
using vantel::test::WriteFile;

namespace {

// The game and platform names match the folder and file names the tests use, and the version is
// what a save writes.
RemoteConfigValues BuiltInLike() {
    RemoteConfigValues config;
    config.GameName = "tavo";
    config.PlatformName = "sirel";
    config.VantelNewVersion = "1.0.0.11";
    return config;
}

class LocalSettingsFileTest : public ::testing::Test {
protected:
    // Where the tests expect both settings files for game tavo on platform sirel, under the
    // temporary home's Documents folder.
    QString folder() const { return home.documents() + "/Pelmo_tavo/sirel/"; }
    TempHome home;
    RemoteConfigValues config = BuiltInLike();
};

TEST_F(LocalSettingsFileTest, WithoutFilesTheDefaultsHold) {
    LocalSettings settings;
    settings.server_id = "5";
    // With a usable Documents folder but no files, reading puts every field back to its default,
    // so the server_id set above does not survive.
    ReadLocalSettings(config, settings);
    EXPECT_EQ(settings, LocalSettings{});
}

TEST_F(LocalSettingsFileTest, SecondFileWins) {
    // Both files are read and merged key by key: the second overrides server_id, while win_width
    // comes from the first alone; CRLF line ends are accepted.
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
    // The explicit length 15 keeps the embedded NUL bytes; the 300000-byte line before must not
    // stop win_height on the next line from being read.
    junk += QByteArray("\0\x01\x02server_id=4\0", 15);
    ASSERT_TRUE(WriteFile(folder() + "pelmo_tavo.cfg", junk));
    LocalSettings settings;
    ReadLocalSettings(config, settings);
    EXPECT_EQ(settings.win_height, 700);
    // The expected value is built with an explicit length of 5, since a plain literal would end at
    // its first NUL byte.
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
    // The save writes the version and platform from config, not those read from the file, and the
    // default window values 1264, 685 and 1 for the fields left untouched.
    EXPECT_EQ(ReadFile(folder() + "pelmo_tavo.cfg"),
              "version=1.0.0.11\nplatform=sirel\nserver_id=12\nwin_width=1264\n"
              "win_height=685\nwin_fullscreen=1\n");

    LocalSettings again;
    ReadLocalSettings(config, again);
    EXPECT_EQ(again.version, "1.0.0.11");
    EXPECT_EQ(again.server_id, "12");
}

TEST_F(LocalSettingsFileTest, SavingReplacesALinkInsteadOfWritingThroughIt) {
    const QString victim = home.path() + "/precious.txt";
    ASSERT_TRUE(WriteFile(victim, "the player's own file"));
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(QFile::link(victim, folder() + "pelmo_tavo.cfg"));

    ASSERT_TRUE(SaveLocalSettings(config, LocalSettings{}));

    EXPECT_EQ(ReadFile(victim), "the player's own file");
    EXPECT_FALSE(QFileInfo(folder() + "pelmo_tavo.cfg").isSymLink());
    // The saved content is exactly FormatSettingsFile's output for the same config and settings.
    EXPECT_EQ(ReadFile(folder() + "pelmo_tavo.cfg"), FormatSettingsFile(config, LocalSettings{}));
}

TEST_F(LocalSettingsFileTest, SavingCreatesTheGameFolderWhenItIsMissing) {
    // A fresh install whose first configuration fetch failed has no game folder yet.
    ASSERT_FALSE(QDir(folder()).exists());
    LocalSettings settings;
    settings.server_id = "12";
    ASSERT_TRUE(SaveLocalSettings(config, settings));
    EXPECT_EQ(ReadFile(folder() + "pelmo_tavo.cfg"), FormatSettingsFile(config, settings));
}

TEST_F(LocalSettingsFileTest, ReadOnlyFolderKeepsTheOldFileWhole) {
    const QByteArray old = "server_id=3\n";
    ASSERT_TRUE(WriteFile(folder() + "pelmo_tavo.cfg", old));
    {
        ReadOnlyFolder readOnly(folder());
        ASSERT_TRUE(readOnly.ok());
        LocalSettings settings;
        settings.server_id = "99";
        // The save fails and must leave the old file whole; the inner scope ends readOnly before
        // the file is read back.
        EXPECT_FALSE(SaveLocalSettings(config, settings));
    }
    EXPECT_EQ(ReadFile(folder() + "pelmo_tavo.cfg"), old);
}

TEST_F(LocalSettingsFileTest, MissingDocumentsFolderReadsAndWritesNothing) {
    // A file where the Documents folder should be: it cannot be made.
    ASSERT_TRUE(WriteFile(home.documents(), "not a folder"));
    LocalSettings settings;
    settings.win_width = 5;
    // When the Documents folder cannot be used, reading leaves every field untouched, unlike the
    // reset to defaults above, and a save reports failure.
    ReadLocalSettings(config, settings);
    EXPECT_EQ(settings.win_width, 5);
    EXPECT_EQ(settings.server_id, "1");
    EXPECT_FALSE(SaveLocalSettings(config, settings));
}

} // namespace
