// A running game is the player's: what the launcher does in the background once the player is
// in the game window opens nothing over it and never ends it. The real launcher, with a login
// page that logs in when the test lets the player in.
#include "CaseName.h"
#include "InstalledLauncher.h"
#include "ProcessTools.h"

#include <csignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

class InGameTest : public InstalledLauncher {
protected:
    void SetUp() override {
        InstalledLauncher::SetUp();
        ServeGatedLoginPage();
    }

    // The downloaded B beside the launcher, complete and checked (made executable).
    bool VerifiedDownloadWaiting() const {
        for (const QFileInfo& entry :
             QDir(installDir).entryInfoList({".vantel.*.part"}, QDir::Files | QDir::Hidden)) {
            if (entry.isExecutable() && Digest(entry.filePath()) == launcherB)
                return true;
        }
        return false;
    }
};

TEST_F(InGameTest, AnUpdateFinishedDuringTheGameWaitsForTheEndOfTheRun) {
    // A download slow enough to be under way when the player logs in.
    ServerFault paced;
    paced.pace = std::chrono::milliseconds(25);
    server.setFault(kExePath, paced);
    StartLauncher();
    ASSERT_TRUE(WaitFor([this] { return ExeRequested(); }, 60000));
    LetThePlayerIn();
    ASSERT_TRUE(WaitFor([this] { return InTheGame(); }, 60000)) << "no game window";

    // The download goes on and ends behind the game, which goes on too.
    ASSERT_TRUE(WaitFor([this] { return VerifiedDownloadWaiting(); }, 120000));
    EXPECT_EQ(launcher.state(), QProcess::Running) << "the game was ended";
    EXPECT_EQ(Digest(installed), launcherA);
    EXPECT_FALSE(QFile::exists(old()));
    EXPECT_EQ(ReadFile(messages()), QByteArray()) << "a box opened over the game";

    // The player leaves the game: the launcher ends, and B is put in place on its way out.
    CloseLauncher();
    EXPECT_EQ(launcher.exitCode(), 0);
    EXPECT_EQ(Digest(installed), launcherB);
    EXPECT_EQ(Digest(old()), launcherA);
    EXPECT_TRUE(ReadFile(stateFile()).contains("update.probation.starts=0\n"));

    // The next start is B on probation: it comes up, and A's file goes.
    StartLauncher();
    EXPECT_TRUE(WaitFor([this] { return !QFile::exists(old()); }, 60000));
    EXPECT_FALSE(ReadFile(stateFile()).contains("update.probation"));
    EXPECT_EQ(launcher.state(), QProcess::Running);
    CloseLauncher();
    EXPECT_EQ(Digest(installed), launcherB);
    EXPECT_EQ(ReadFile(messages()), QByteArray());
}

TEST_F(InGameTest, AFetchThatFailsDuringTheGameOpensNoBoxOverIt) {
    LetThePlayerIn(); // at once: the fetch is still under way
    ServerFault late;
    late.delay = std::chrono::milliseconds(4000);
    late.status = 404;
    server.setFault(kConfigPath, late);
    StartLauncher();
    ASSERT_TRUE(WaitFor([this] { return InTheGame(); }, 60000)) << "no game window";

    // Every mirror fails, behind the game: remembered, not shown.
    ASSERT_TRUE(
        WaitFor([this] { return ReadFile(stateFile()).contains("config.failed.time="); }, 60000))
        << ReadFile(messages()).toStdString() << ReadFile(stateFile()).toStdString();
    EXPECT_FALSE(ReadFile(messages()).contains("err10001")) << ReadFile(messages()).toStdString();
    EXPECT_EQ(launcher.state(), QProcess::Running);
    CloseLauncher();
}

struct LogoutCase {
    const char* name;
    int signal;
};

class LogoutInGame : public InGameTest, public testing::WithParamInterface<LogoutCase> {};

// The desktop session ends while the player is in the game: the launcher leaves as the
// player's confirmed close does, with the game window's six lines saved.
TEST_P(LogoutInGame, SavesTheSixLinesAsTheConfirmedCloseDoes) {
    // A fresh install whose first fetch fails (behind the game, so no box opens over it).
    ServerFault missing;
    missing.delay = std::chrono::milliseconds(4000);
    missing.status = 404;
    server.setFault(kConfigPath, missing);
    LetThePlayerIn();
    StartLauncher();
    ASSERT_TRUE(WaitFor([this] { return InTheGame(); }, 60000)) << "no game window";

    ::kill(pid_t(launcher.processId()), GetParam().signal);
    ASSERT_TRUE(launcher.waitForFinished(15000)) << "the launcher did not close";
    EXPECT_EQ(launcher.exitCode(), 0);
    EXPECT_EQ(ReadFile(home.documents() + "/Pelmo_tavo/sirel/pelmo_tavo.cfg"),
              QByteArray("version=1.0.0.11\nplatform=sirel\nserver_id=12\nwin_width=1264\n"
                         "win_height=685\nwin_fullscreen=0\n"))
        << "the game window as it opened for this game: normal, at its least size";
    EXPECT_EQ(ReadFile(messages()), QByteArray()) << "no exit question at a logout";
}

INSTANTIATE_TEST_SUITE_P(Signals, LogoutInGame,
                         testing::Values(LogoutCase{"sigterm", SIGTERM},
                                         LogoutCase{"sighup", SIGHUP}),
                         CaseName());

} // namespace
