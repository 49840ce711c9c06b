// The executable swap in a temporary folder, with a real child process started, and the rule
// that deletes the ".old" file afterwards.
#include "update/ExecutableSwap.h"

#include "CaseName.h"
#include "FatFolder.h"
#include "ProcessTools.h"
#include "TempHome.h"

#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

// Builds an install folder containing a space, a running executable path with its ".old" partner,
// and a hidden ".part" download beside them. The "new build" is a shell script that records its
// arguments, which shows whether the swap started it and with what.
class ExecutableSwapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // Spaces in the folder: the argument must still arrive as one exact path.
        folder = root.path() + QStringLiteral("/Game Folder");
        ASSERT_TRUE(QDir().mkpath(folder));
        argvFile = root.path() + QStringLiteral("/argv.txt");
        paths.running = folder + QStringLiteral("/vantel");
        paths.old = paths.running + QStringLiteral(".old");
        // The download sits in the same folder as the executable it is meant to replace.
        downloaded = folder + QStringLiteral("/.vantel.a1b2c3.part");
        // The "new launcher": writes how many arguments it got, then each on its own line.
        newBuild = QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1.part'\n"
                                  "mv '%1.part' '%1'\n")
                       .arg(argvFile)
                       .toUtf8();
    }

    // Opens and pins the download, then runs the optional hook, then swaps. A hook can therefore
    // change what the name points to after the pinned file was taken. Each reported error is kept,
    // in order, as its text.
    SwapResult swap() {
        // The download is held open from its check on, as the update step leaves it.
        PinnedFile update = PinnedFile::Open(downloaded);
        if (beforeSwap)
            beforeSwap();
        return SwapExecutable(update, paths, started,
                              [this](ErrorCode code) { reported.push_back(ErrorCodeText(code)); });
    }
    // Hidden and system files are listed too, so a leftover ".part" would show.
    QStringList filesInFolder() const {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    QTemporaryDir root;
    QString folder;
    SwapPaths paths;
    QString downloaded;
    QString argvFile;
    QByteArray newBuild;
    QStringList reported;
    // Receives the child that the swap starts, so a test can wait for its startup confirmation or
    // stop it.
    WatchedProgram started;
    // Empty by default; only the replaced-after-check case sets it.
    std::function<void()> beforeSwap;
};

// The script writes to a ".part" file and then renames it, so argv.txt appears complete or not at
// all while WaitFor polls. An ".old" left by an earlier update is overwritten by the current
// build.
TEST_F(ExecutableSwapTest, StartsTheNewLauncherWithTheOldPathAsItsOnlyArgument) {
    ASSERT_TRUE(WriteFile(paths.running, "old build"));
    ASSERT_TRUE(WriteFile(paths.old, "left by an earlier update"));
    ASSERT_TRUE(WriteFile(downloaded, newBuild));

    EXPECT_EQ(swap(), SwapResult::Started);

    EXPECT_TRUE(reported.isEmpty());
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(argvFile); }, 10000));
    // "1" means exactly one argument, and the path with its space arrives as a single line.
    EXPECT_EQ(ReadFile(argvFile), "1\n" + paths.old.toUtf8() + "\n");
    EXPECT_EQ(ReadFile(paths.running), newBuild);
    EXPECT_TRUE(QFileInfo(paths.running).isExecutable());
    EXPECT_EQ(ReadFile(paths.old), "old build");
    // The download became the executable: no temporary is left beside it.
    EXPECT_EQ(filesInFolder(),
              (QStringList{QStringLiteral("vantel"), QStringLiteral("vantel.old")}));
}

// The same swap in a folder without hard links and without modes (FAT): the old build is kept
// by a copy, and the new file runs with the mode the folder gives every file.
class FatFolderSwapTest : public ExecutableSwapTest {
protected:
    // Runs the base SetUp, then points every path into the FAT mount. The argument file stays in
    // the temporary root. The test is skipped when no FAT folder can be mounted.
    void SetUp() override {
        ExecutableSwapTest::SetUp();
        if (!fat.ok())
            GTEST_SKIP() << "no FAT folder here (mkfs.vfat, fusefat and /dev/fuse are needed)";
        folder = fat.path();
        paths.running = folder + QStringLiteral("/vantel");
        paths.old = paths.running + QStringLiteral(".old");
        downloaded = folder + QStringLiteral("/.vantel.a1b2c3.part");
    }

    FatFolder fat;
};

// The old build ends up under ".old" although FAT has no hard links, and RestoreOldExecutable puts
// it back under the running name.
TEST_F(FatFolderSwapTest, KeepsTheOldBuildByCopyAndStartsTheNewOne) {
    ASSERT_TRUE(WriteFile(paths.running, "old build"));
    ASSERT_TRUE(WriteFile(downloaded, newBuild));

    EXPECT_EQ(swap(), SwapResult::Started);

    EXPECT_TRUE(reported.isEmpty()) << reported.join(' ').toStdString();
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(argvFile); }, 10000));
    EXPECT_EQ(ReadFile(argvFile), "1\n" + paths.old.toUtf8() + "\n");
    EXPECT_EQ(ReadFile(paths.running), newBuild);
    EXPECT_EQ(ReadFile(paths.old), "old build");
    EXPECT_EQ(filesInFolder(),
              (QStringList{QStringLiteral("vantel"), QStringLiteral("vantel.old")}));
    // And the way back works there too.
    EXPECT_TRUE(RestoreOldExecutable(paths));
    EXPECT_EQ(ReadFile(paths.running), "old build");
}

// What stands where the download was checked when the swap begins.
enum class Download { Present, Missing, Folder, ReplacedAfterCheck, InAnotherFolder };

// What exists before the swap, the error texts expected in order, and the result.
struct SwapCase {
    const char* name;
    bool running; // the running executable's file is there
    Download downloaded;
    QStringList reports;
    SwapResult result;
};

class SwapFailureTest : public ExecutableSwapTest,
                        public ::testing::WithParamInterface<SwapCase> {};

// In every case, the planted script must never end up under the running name. When the swap does
// not start anything, an existing old build stays in place with no ".old" beside it, and a missing
// one is not replaced by a partial file.
TEST_P(SwapFailureTest, InstallsOnlyTheCheckedFileAndNeverEmptiesTheName) {
    const SwapCase& row = GetParam();
    if (row.running) {
        ASSERT_TRUE(WriteFile(paths.running, "old build"));
    }
    const QByteArray planted = "#!/bin/sh\necho never checked\n";
    switch (row.downloaded) {
    case Download::Present:
        ASSERT_TRUE(WriteFile(downloaded, newBuild));
        break;
    case Download::Missing:
        break;
    case Download::Folder:
        ASSERT_TRUE(QDir().mkpath(downloaded));
        break;
    case Download::ReplacedAfterCheck:
        // Another file takes the checked file's name between the check and the swap.
        ASSERT_TRUE(WriteFile(downloaded, newBuild));
        // Runs after the download was pinned: the checked file is unlinked and another file is
        // renamed to its name. The pinned file must therefore be the one that gets installed or
        // refused.
        beforeSwap = [&] {
            ASSERT_TRUE(WriteFile(root.filePath("planted"), planted));
            ASSERT_TRUE(QFile::remove(downloaded));
            ASSERT_TRUE(QFile::rename(root.filePath("planted"), downloaded));
        };
        break;
    case Download::InAnotherFolder:
        // A valid build outside the install folder is refused with the same error as a missing
        // download.
        downloaded = root.path() + QStringLiteral("/Documents/Pelmo_tavo/sirel/vantel");
        ASSERT_TRUE(WriteFile(downloaded, newBuild));
        break;
    }

    EXPECT_EQ(swap(), row.result);
    EXPECT_EQ(reported, row.reports);
    EXPECT_NE(ReadFile(paths.running), planted);
    if (row.result == SwapResult::Started) {
        EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(argvFile); }, 10000));
    } else if (row.running) {
        // The player keeps the launcher they had, under its own name.
        EXPECT_EQ(ReadFile(paths.running), "old build");
        EXPECT_FALSE(QFileInfo::exists(paths.old));
    } else {
        // Nothing half-made takes the executable's place.
        EXPECT_FALSE(QFileInfo::exists(paths.running));
    }
}

// A missing running file is reported as err10003 but does not stop the swap. Any problem with the
// download is err10005 and restores the old build. With both missing, both errors are reported in
// that order and nothing starts.
INSTANTIATE_TEST_SUITE_P(Pieces, SwapFailureTest,
                         ::testing::Values(SwapCase{.name = "running_file_missing",
                                                    .running = false,
                                                    .downloaded = Download::Present,
                                                    .reports = {"err10003"},
                                                    .result = SwapResult::Started},
                                           SwapCase{.name = "download_missing",
                                                    .running = true,
                                                    .downloaded = Download::Missing,
                                                    .reports = {"err10005"},
                                                    .result = SwapResult::Restored},
                                           SwapCase{.name = "both_missing",
                                                    .running = false,
                                                    .downloaded = Download::Missing,
                                                    .reports = {"err10003", "err10005"},
                                                    .result = SwapResult::NotStarted},
                                           SwapCase{.name = "download_is_a_folder",
                                                    .running = true,
                                                    .downloaded = Download::Folder,
                                                    .reports = {"err10005"},
                                                    .result = SwapResult::Restored},
                                           SwapCase{.name = "download_replaced_after_its_check",
                                                    .running = true,
                                                    .downloaded = Download::ReplacedAfterCheck,
                                                    .reports = {"err10005"},
                                                    .result = SwapResult::Restored},
                                           SwapCase{.name = "download_outside_the_install_folder",
                                                    .running = true,
                                                    .downloaded = Download::InAnotherFolder,
                                                    .reports = {"err10005"},
                                                    .result = SwapResult::Restored}),
                         test::CaseName());

// A non-empty folder at the ".old" path stops the swap before anything moves. The running file and
// the download are left as they were, and no child is started, so argv.txt never appears.
TEST_F(ExecutableSwapTest, WhenTheRunningFileCannotBeKeptNothingChanges) {
    ASSERT_TRUE(WriteFile(paths.running, "old build"));
    ASSERT_TRUE(WriteFile(downloaded, newBuild));
    // A folder that cannot be removed blocks the ".old" name, even for root.
    ASSERT_TRUE(WriteFile(paths.old + QStringLiteral("/keep"), "x"));

    EXPECT_EQ(swap(), SwapResult::NotMoved);

    // Told as what it is: the new launcher could not be put in place.
    EXPECT_EQ(reported, QStringList{"err10004"});
    EXPECT_EQ(ReadFile(paths.running), "old build");
    EXPECT_EQ(ReadFile(downloaded), newBuild);
    EXPECT_FALSE(QFileInfo::exists(argvFile));
}

// The hand-over: what the old build learns from the new one, and the way back.
struct HandOverCase {
    // A case's name, the script body of the new build, and the outcome expected within 1.5
    // seconds.
    const char* name;
    const char* script; // the new build
    StartupOutcome outcome;
};

class HandOverTest : public ExecutableSwapTest,
                     public ::testing::WithParamInterface<HandOverCase> {};

// The new build confirms by writing to the descriptor named in VANTEL_STARTUP_CONFIRM_FD. Exiting
// or crashing first counts as Exited, and silence counts as TimedOut. After any outcome other than
// Confirmed, the old build is restored, and the folder holds only "vantel".
TEST_P(HandOverTest, LearnsWhetherTheNewBuildCameUp) {
    ASSERT_TRUE(WriteFile(paths.running, "old build"));
    ASSERT_TRUE(WriteFile(downloaded, QByteArray("#!/bin/sh\n") + GetParam().script + "\n"));
    ASSERT_EQ(swap(), SwapResult::Started);

    EXPECT_EQ(started.waitForConfirmation(std::chrono::milliseconds(1500)), GetParam().outcome);
    if (GetParam().outcome == StartupOutcome::Confirmed)
        return;
    // Stopped before restoring, so the hanging child, still in "sleep 30", does not outlive the
    // test.
    started.stop();
    ASSERT_TRUE(RestoreOldExecutable(paths));
    EXPECT_EQ(ReadFile(paths.running), "old build");
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("vantel")});
}

INSTANTIATE_TEST_SUITE_P(
    NewBuilds, HandOverTest,
    ::testing::Values(HandOverCase{"confirms_and_runs",
                                   "printf x >&\"$VANTEL_STARTUP_CONFIRM_FD\"; exec sleep 30",
                                   StartupOutcome::Confirmed},
                      HandOverCase{"exits_at_once", "exit 0", StartupOutcome::Exited},
                      HandOverCase{"crashes", "kill -SEGV $$", StartupOutcome::Exited},
                      HandOverCase{"hangs_without_confirming", "exec sleep 30",
                                   StartupOutcome::TimedOut}),
    test::CaseName());

struct OldFileCase {
    const char* name;
    QString argument; // "<old>" stands for the running path + ".old"
    bool fileThere;
    OldFileDeletion result;
};

// The folder names contain spaces. saves.dat is a bystander file that no deletion may touch.
class DeleteOldExecutableTest : public ::testing::TestWithParam<OldFileCase> {
protected:
    void SetUp() override {
        folder = root.path() + QStringLiteral("/Program Files/My Games");
        running = folder + QStringLiteral("/vantel");
        ASSERT_TRUE(WriteFile(running + QStringLiteral(".old"), "old build"));
        ASSERT_TRUE(WriteFile(folder + QStringLiteral("/saves.dat"), "progress"));
    }

    QTemporaryDir root;
    QString folder;
    QString running;
};

// Only an argument that matches the running path plus ".old" character for character is acted on.
// Quotes, another case, a trailing space, a ".." spelling of the same file, or an empty argument
// all count as NotOurs. A correct name with no file behind it gives Absent.
TEST_P(DeleteOldExecutableTest, DeletesOnlyTheRunningPathPlusOld) {
    QString argument = GetParam().argument;
    argument.replace(QStringLiteral("<folder>"), folder);
    if (!GetParam().fileThere)
        QFile::remove(running + QStringLiteral(".old"));

    EXPECT_EQ(DeleteOldExecutable(argument, running), GetParam().result);

    // The ".old" file remains unless it was there and the result is Deleted.
    const bool deleted = GetParam().result == OldFileDeletion::Deleted;
    EXPECT_EQ(QFileInfo::exists(running + QStringLiteral(".old")),
              GetParam().fileThere && !deleted);
    EXPECT_EQ(ReadFile(folder + QStringLiteral("/saves.dat")), "progress");
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, DeleteOldExecutableTest,
    ::testing::Values(
        OldFileCase{"exact_path_with_spaces", "<folder>/vantel.old", true,
                    OldFileDeletion::Deleted},
        OldFileCase{"exact_path_no_file", "<folder>/vantel.old", false, OldFileDeletion::Absent},
        OldFileCase{"another_file", "<folder>/saves.dat", true, OldFileDeletion::NotOurs},
        OldFileCase{"the_running_file_itself", "<folder>/vantel", true, OldFileDeletion::NotOurs},
        OldFileCase{"quoted", "\"<folder>/vantel.old\"", true, OldFileDeletion::NotOurs},
        OldFileCase{"other_case", "<folder>/vantel.OLD", true, OldFileDeletion::NotOurs},
        OldFileCase{"trailing_space", "<folder>/vantel.old ", true, OldFileDeletion::NotOurs},
        OldFileCase{"through_another_spelling", "<folder>/../My Games/vantel.old", true,
                    OldFileDeletion::NotOurs},
        OldFileCase{"empty", "", true, OldFileDeletion::NotOurs}),
    test::CaseName());

// A non-empty folder under the exact ".old" name passes the name check but cannot be removed,
// which is reported as Failed.
TEST(DeleteOldExecutable, ReportsAFileThatCannotBeDeleted) {
    QTemporaryDir root;
    const QString running = root.filePath("vantel");
    // A non-empty folder under the ".old" name cannot be removed as a file.
    ASSERT_TRUE(WriteFile(running + QStringLiteral(".old/inside"), "x"));
    EXPECT_EQ(DeleteOldExecutable(running + QStringLiteral(".old"), running),
              OldFileDeletion::Failed);
}

} // namespace

namespace {

// Whether the install folder can take the new file is asked before anything is downloaded.
struct FolderCase {
    // The running executable's path and whether an update may go into its folder.
    const char* name;
    const char* running; // "<root>" stands for a fresh folder
    bool accepts;
};

class InstallFolderTest : public ::testing::TestWithParam<FolderCase> {};

// The answer comes from actually trying to make a temporary file in the folder. The root must be
// empty afterwards whether or not the attempt succeeded. A missing folder, or one where no one may
// create files, gives false.
TEST_P(InstallFolderTest, AcceptsTheUpdateOnlyWhereATemporaryCanBeMade) {
    QTemporaryDir root;
    QString running = QString::fromLatin1(GetParam().running);
    running.replace(QStringLiteral("<root>"), root.path());
    EXPECT_EQ(InstallFolderAcceptsUpdate(running), GetParam().accepts);
    // The probe leaves nothing behind.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

INSTANTIATE_TEST_SUITE_P(Folders, InstallFolderTest,
                         ::testing::Values(FolderCase{"writable", "<root>/vantel", true},
                                           FolderCase{"missing", "<root>/gone/vantel", false},
                                           // Not even root may create files here.
                                           FolderCase{"read_only_for_everyone", "/proc/vantel",
                                                      false}),
                         test::CaseName());

} // namespace
