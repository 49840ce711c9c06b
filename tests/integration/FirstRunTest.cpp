// The first run after an update: which desktop entries are written where, and what they hold.
#include "update/FirstRun.h"

#include "CaseName.h"
#include "platform/Folders.h"
#include "ReadOnlyFolder.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <unistd.h>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

// The built-in configuration's game title: Chinese, as players see it.
const QString kTitle = QStringLiteral("Orvane游戏登录器");

// An entry's "Key=value" lines by key.
QMap<QString, QString> EntryKeys(const QByteArray& entry) {
    QMap<QString, QString> keys;
    for (const QString& line : QString::fromUtf8(entry).split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

// desktop-file-validate's verdict on an entry: its output, empty when it passed.
QString ValidationErrors(const QString& entryPath) {
    QProcess validate;
    // Merged channels put the validator's error messages into the same output that readAll
    // returns, so a failed check shows its reasons.
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"), {entryPath});
    // A program that cannot be started or that runs past 60 s gives a non-empty message, so the
    // test fails instead of reading an empty verdict as a pass.
    if (!validate.waitForFinished(60000))
        return QStringLiteral("desktop-file-validate did not run");
    const QString output = QString::fromUtf8(validate.readAll());
    // A crash or a non-zero exit counts as failing; empty output is replaced by a fixed text so
    // that a failure never equals the empty pass value.
    if (validate.exitStatus() != QProcess::NormalExit || validate.exitCode() != 0)
        return output.isEmpty() ? QStringLiteral("failed without output") : output;
    return {};
}

// Each test gets a temporary home with its Desktop and applications folders, and a current folder
// that lies apart from the desktop. The steps test moves the current folder to the desktop to
// stand for a start from there.
class FirstRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        applications = home.path() + QStringLiteral("/.local/share/applications");
        ASSERT_TRUE(QDir().mkpath(home.desktop()));
        ASSERT_TRUE(QDir().mkpath(applications));
        ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/elsewhere")));
        // The current folder is process-wide, so the previous one is saved here and restored in
        // TearDown. Otherwise later tests would run inside this test's temporary home.
        previousFolder = QDir::currentPath();
        QDir::setCurrent(home.path() + QStringLiteral("/elsewhere"));
        // The pinner records each entry path it is handed and answers NotSupported, so a test can
        // check which entry, if any, was passed for pinning.
        SetTaskbarPinner([this](const QString& entry) {
            pinned.push_back(entry);
            return PinResult::NotSupported;
        });
    }
    void TearDown() override {
        // The hook captures this fixture, so it is cleared before the fixture is destroyed.
        SetTaskbarPinner({});
        QDir::setCurrent(previousFolder);
    }

    QString desktopEntry() const { return home.desktop() + QStringLiteral("/vantel.desktop"); }
    QString applicationsEntry() const { return applications + QStringLiteral("/vantel.desktop"); }

    TempHome home;
    QString applications;
    QString previousFolder;
    QStringList pinned;
};

// One first run: the recorded version, whether the process starts in the desktop folder, whether a
// desktop entry is already there, and which entries must come out rewritten.
struct FirstRunCase {
    const char* name;
    // The version the settings held; the empty text stands for none read.
    QString recorded;
    bool startedFromDesktop;
    bool desktopEntryThere;
    bool desktopWritten;
    bool applicationsWritten; // and pinned
};

class FirstRunStepsTest : public FirstRunTest,
                          public ::testing::WithParamInterface<FirstRunCase> {};

TEST_P(FirstRunStepsTest, WritesEntriesOnlyForANewVersion) {
    const FirstRunCase& row = GetParam();
    // A player's own entry, used to prove that an existing desktop entry is left alone.
    const QByteArray mine = "[Desktop Entry]\nName=the player's own\n";
    if (row.desktopEntryThere) {
        ASSERT_TRUE(WriteFile(desktopEntry(), mine));
    }
    // Stale content lets the test tell a rewrite of the applications entry from one left
    // untouched.
    ASSERT_TRUE(WriteFile(applicationsEntry(), "from an earlier version"));
    if (row.startedFromDesktop)
        QDir::setCurrent(home.desktop());

    FirstRunAfterUpdate(row.recorded, QStringLiteral("1.0.0.11"), kTitle);

    // The expected content for this test executable; a written entry must match it byte for byte.
    const QByteArray entry = DesktopEntryFor(ExecutablePath(), kTitle);
    // Three outcomes for the desktop: rewritten, the player's entry kept, or no file at all.
    if (row.desktopWritten) {
        EXPECT_EQ(ReadFile(desktopEntry()), entry);
    } else if (row.desktopEntryThere) {
        EXPECT_EQ(ReadFile(desktopEntry()), mine);
    } else {
        EXPECT_FALSE(QFileInfo::exists(desktopEntry()));
    }

    if (row.applicationsWritten) {
        EXPECT_EQ(ReadFile(applicationsEntry()), entry);
        // The pinner must be called exactly once, with the applications entry and not the desktop
        // one.
        EXPECT_EQ(pinned, QStringList{applicationsEntry()});
    } else {
        EXPECT_EQ(ReadFile(applicationsEntry()), "from an earlier version");
        EXPECT_TRUE(pinned.isEmpty());
    }
}

// For example, started_from_the_desktop has a new version, so the applications entry is written
// and pinned, while the desktop entry is not written.
INSTANTIATE_TEST_SUITE_P(
    Runs, FirstRunStepsTest,
    ::testing::Values(FirstRunCase{.name = "after_an_update",
                                   .recorded = "1.0.0.10",
                                   .startedFromDesktop = false,
                                   .desktopEntryThere = false,
                                   .desktopWritten = true,
                                   .applicationsWritten = true},
                      FirstRunCase{.name = "no_settings_read",
                                   .recorded = "",
                                   .startedFromDesktop = false,
                                   .desktopEntryThere = false,
                                   .desktopWritten = true,
                                   .applicationsWritten = true},
                      FirstRunCase{.name = "same_version",
                                   .recorded = "1.0.0.11",
                                   .startedFromDesktop = false,
                                   .desktopEntryThere = false,
                                   .desktopWritten = false,
                                   .applicationsWritten = false},
                      FirstRunCase{.name = "same_version_entry_there",
                                   .recorded = "1.0.0.11",
                                   .startedFromDesktop = false,
                                   .desktopEntryThere = true,
                                   .desktopWritten = false,
                                   .applicationsWritten = false},
                      FirstRunCase{.name = "started_from_the_desktop",
                                   .recorded = "1.0.0.10",
                                   .startedFromDesktop = true,
                                   .desktopEntryThere = false,
                                   .desktopWritten = false,
                                   .applicationsWritten = true},
                      FirstRunCase{.name = "desktop_entry_never_replaced",
                                   .recorded = "1.0.0.10",
                                   .startedFromDesktop = false,
                                   .desktopEntryThere = true,
                                   .desktopWritten = false,
                                   .applicationsWritten = true},
                      // Versions are texts: any difference counts, an older one too.
                      FirstRunCase{.name = "older_version_recorded",
                                   .recorded = "1.0.0.12",
                                   .startedFromDesktop = false,
                                   .desktopEntryThere = false,
                                   .desktopWritten = true,
                                   .applicationsWritten = true}),
    test::CaseName());

// Only the requested folder gets an entry. The desktop file must be executable and start with the
// group header line.
TEST_F(FirstRunTest, EntryStartsTheRunningExecutable) {
    ASSERT_TRUE(CreateShortcut(ShortcutFolder::Desktop, kTitle));
    EXPECT_TRUE(ShortcutExists(ShortcutFolder::Desktop));
    EXPECT_FALSE(ShortcutExists(ShortcutFolder::Applications));

    const QFileInfo file(desktopEntry());
    EXPECT_TRUE(file.isExecutable());
    const QStringList lines = QString::fromUtf8(ReadFile(desktopEntry())).split('\n');
    EXPECT_EQ(lines.value(0), "[Desktop Entry]");
    EXPECT_TRUE(lines.contains("Type=Application"));
    EXPECT_TRUE(lines.contains("Name=" + kTitle));
    EXPECT_TRUE(lines.contains("Terminal=false"));
    // Exec is compared with DesktopExecArgument's own output, whose quoting
    // DesktopExecArgumentTest checks separately.
    EXPECT_TRUE(lines.contains("Exec=" + DesktopExecArgument(ExecutablePath())));
}

TEST_F(FirstRunTest, NoFolderNoEntry) {
    // With the desktop folder removed, CreateShortcut fails and does not make that folder, unlike
    // the applications folder below.
    QDir(home.desktop()).removeRecursively();
    EXPECT_FALSE(CreateShortcut(ShortcutFolder::Desktop, kTitle));
    EXPECT_FALSE(QFileInfo::exists(home.desktop()));
}

// A fresh account has no applications folder yet: the entry makes it.
TEST_F(FirstRunTest, MakesTheApplicationsFolder) {
    QDir(home.path() + QStringLiteral("/.local")).removeRecursively();
    EXPECT_TRUE(CreateShortcut(ShortcutFolder::Applications, kTitle));
    EXPECT_TRUE(QFileInfo(applicationsEntry()).isFile());
}

// What a menu, a dock, the desktop and a Wayland compositor read: both entries pass
// desktop-file-validate, carry the game's title, and name an icon that the player's own
// hicolor folder holds in every size, the images the launcher's windows show.
TEST_F(FirstRunTest, EntriesAreValidAndShowTheIcon) {
    // Removing .local also removes the applications and hicolor icon folders, so this run must
    // create both.
    QDir(home.path() + QStringLiteral("/.local")).removeRecursively();
    // An empty recorded version means no settings were read, so both entries are written.
    FirstRunAfterUpdate(QString(), QStringLiteral("1.0.0.11"), kTitle);

    for (const QString& entry : {desktopEntry(), applicationsEntry()}) {
        SCOPED_TRACE(entry.toStdString());
        ASSERT_TRUE(QFileInfo(entry).isFile());
        EXPECT_EQ(ValidationErrors(entry), QString());
        const auto keys = EntryKeys(ReadFile(entry));
        EXPECT_EQ(keys.value("Name"), kTitle);
        EXPECT_EQ(keys.value("Icon"), QString::fromUtf16(kIconName));
    }
    // Each size sits in its own folder: a size of 48 would give
    // .local/share/icons/hicolor/48x48/apps/<icon name>.png.
    for (const int size : kIconSizes) {
        const QString icon = home.path() + QStringLiteral("/.local/share/icons/hicolor/%1x%1/apps/")
                                               .arg(size) +
                             QString::fromUtf16(kIconName) + QStringLiteral(".png");
        SCOPED_TRACE(icon.toStdString());
        const QByteArray bytes = ReadFile(icon);
        // The installed icon must hold the same bytes as the bundled resource of that size.
        EXPECT_EQ(bytes, ReadFile(QStringLiteral(":/icon/vantel-%1.png").arg(size)));
        // The PNG signature check keeps the comparison above from passing when both reads come
        // back empty.
        EXPECT_TRUE(bytes.startsWith("\x89PNG"));
    }
}

// Titles are the configuration's: whatever they hold stays one valid Name line, and an empty
// one gives the launcher's own name.
TEST_F(FirstRunTest, AnyTitleGivesAValidEntry) {
    // Each title is paired with the raw Name value as EntryKeys reads it, with no unescaping. A
    // newline becomes backslash-n and a backslash is doubled, while "%1" and "[Group]" stay as
    // they are. "Exec=rm" stays inside Name's value, because only the first '=' splits the key. An
    // empty title gives kFallbackEntryName.
    const std::pair<QString, QString> titles[] = {
        {QString(), QString::fromUtf16(kFallbackEntryName)},
        {QStringLiteral("two\nlines"), QStringLiteral("two\\nlines")},
        {QStringLiteral("back\\slash %1 [Group]"), QStringLiteral("back\\\\slash %1 [Group]")},
        {QStringLiteral("Exec=rm"), QStringLiteral("Exec=rm")},
    };
    for (const auto& [title, name] : titles) {
        SCOPED_TRACE(title.toStdString());
        // Every title overwrites the same applications entry, so each pass checks a fresh file.
        ASSERT_TRUE(CreateShortcut(ShortcutFolder::Applications, title));
        EXPECT_EQ(ValidationErrors(applicationsEntry()), QString());
        const auto keys = EntryKeys(ReadFile(applicationsEntry()));
        EXPECT_EQ(keys.value("Name"), name);
        // No title may change the Exec line.
        EXPECT_EQ(keys.value("Exec"), DesktopExecArgument(ExecutablePath()));
    }
}

TEST_F(FirstRunTest, FailsSilentlyWithoutRights) {
    {
        // The block bounds readOnly's lifetime, so the emptiness check below runs after it is
        // destroyed.
        test::ReadOnlyFolder readOnly(applications);
        ASSERT_TRUE(readOnly.ok());
        EXPECT_FALSE(CreateShortcut(ShortcutFolder::Applications, kTitle));
    }
    // The failed write must leave no partial or temporary file behind.
    EXPECT_TRUE(QDir(applications).isEmpty());
}

TEST(PinToTaskbar, IsNotSupportedHere) {
    // On this platform, pinning this path answers NotSupported.
    EXPECT_EQ(PinToTaskbar(QStringLiteral("/usr/share/applications/vantel.desktop")),
              PinResult::NotSupported);
}

struct ExecCase {
    const char* name;
    QString program;
};

class DesktopExecArgumentTest : public ::testing::TestWithParam<ExecCase> {};

// Reads an Exec value back the way desktops do: the string escapes first, then the quoting
// (which follows the shell's double-quote rules), then "%%" as a literal '%'.
TEST_P(DesktopExecArgumentTest, ReadsBackAsTheExactPath) {
    // The value must be one quoted line.
    QString value = DesktopExecArgument(GetParam().program);
    EXPECT_TRUE(value.startsWith('"') && value.endsWith('"'));
    EXPECT_FALSE(value.contains('\n'));
    QString unescaped;
    // This undoes the string-level escapes: backslash-n gives a newline, backslash-t a tab, and a
    // backslash before any other character gives that character. So "\\" gives "\" and "\\\""
    // gives "\\"", which is what the shell then unquotes. A lone trailing backslash is kept.
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == 'n' ? QChar('\n') : next == 't' ? QChar('\t') : next;
        } else {
            unescaped += value[i];
        }
    }
    // The shell removes the double quotes and their backslash escapes, and printf '%s' prints the
    // result verbatim. If the quoting were not right, $HOME or `id` would be expanded and the
    // output would differ.
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("printf '%s' ") + unescaped});
    ASSERT_TRUE(shell.waitForFinished());
    // "%%" stands for a literal '%' in Exec, so both sides are reduced to single '%' before they
    // are compared.
    EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()).replace("%%", "%"),
              QString(GetParam().program).replace("%%", "%"));
}

// Cases cover the characters that are special to the shell, to the Exec field and to the string
// escapes, plus non-ASCII text.
INSTANTIATE_TEST_SUITE_P(Programs, DesktopExecArgumentTest,
                         ::testing::Values(ExecCase{"plain", "/opt/vantel/vantel"},
                                           ExecCase{"spaces", "/home/p/My Games/vantel"},
                                           ExecCase{"double_quote", "/home/p/say \"hi\"/vantel"},
                                           ExecCase{"single_quote", "/home/p/it's/vantel"},
                                           ExecCase{"dollar", "/home/p/$HOME/vantel"},
                                           ExecCase{"backtick", "/home/p/`id`/vantel"},
                                           ExecCase{"backslash", "/home/p/a\\b/vantel"},
                                           ExecCase{"percent", "/home/p/100%/vantel"},
                                           ExecCase{"chinese", "/home/p/游戏/vantel"}),
                         test::CaseName());

} // namespace
