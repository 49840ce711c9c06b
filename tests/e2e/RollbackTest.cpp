// The way back from a new build that does not come up, whether or not the old build is still
// there to see it. The real launcher A updates itself to B; B is then held before its health
// point (its login page never comes) or dies there.
#include "InstalledLauncher.h"
#include "ProcessTools.h"

#include <csignal>
#include <QFile>

using namespace vantel;
using namespace vantel::test;

namespace {

class RollbackTest : public InstalledLauncher {
protected:
    // Once A has begun the download, the login page of whatever starts next is slow or
    // never comes.
    void DelayTheNewBuildsLoginPage(ServerFault fault) {
        ASSERT_TRUE(WaitFor([this] { return ExeRequested(); }, 60000));
        server.setFault(kLoginPagePath, fault);
    }
    void HoldTheNewBuildsLoginPage() {
        ServerFault held;
        held.hang = true;
        DelayTheNewBuildsLoginPage(held);
    }

    // B, started by A, past its first start-up tick (it asked for its configuration): under a
    // rule that confirms at the first tick, it would have confirmed by now.
    pid_t WaitForTheNewBuild(pid_t a) {
        pid_t b = -1;
        EXPECT_TRUE(WaitFor(
            [&] {
                for (pid_t pid : ProcessesOf(installed)) {
                    if (pid != a)
                        b = pid;
                }
                return b > 0 && server.requestCount(kConfigPath) >= 2;
            },
            120000))
            << "B did not start";
        return b;
    }

    // A runs again under its name, as a fresh process.
    void ExpectTheOldBuildBack(std::initializer_list<pid_t> gone) {
        pid_t again = -1;
        EXPECT_TRUE(WaitFor(
            [&] {
                for (pid_t pid : ProcessesOf(installed)) {
                    if (std::find(gone.begin(), gone.end(), pid) == gone.end())
                        again = pid;
                }
                return again > 0;
            },
            60000))
            << "A was not started again";
        EXPECT_EQ(Digest(installed), launcherA) << "A is back under its name";
        EXPECT_FALSE(QFile::exists(old()));
        const QByteArray state = ReadFile(stateFile());
        EXPECT_TRUE(state.contains("update.failed.kind=rollback\n")) << state.toStdString();
        EXPECT_FALSE(state.contains("update.probation")) << state.toStdString();
    }
};

TEST_F(RollbackTest, ANewBuildThatDiesBeforeItsHealthPointIsTakenBackByTheWaitingOldOne) {
    StartLauncher();
    const pid_t a = pid_t(launcher.processId());
    HoldTheNewBuildsLoginPage();
    const pid_t b = WaitForTheNewBuild(a);
    ASSERT_GT(b, 0);
    EXPECT_TRUE(QFile::exists(old())) << "A's file is kept while B is on probation";

    ::kill(b, SIGSEGV); // B crashes after its first tick, before its login page came
    ASSERT_TRUE(LauncherEnded(60000)) << "A did not end after B was gone";
    ExpectTheOldBuildBack({a, b});
}

TEST_F(RollbackTest, WithTheOldOneGoneTheNewBuildsNextStartGoesBack) {
    StartLauncher();
    const pid_t a = pid_t(launcher.processId());
    HoldTheNewBuildsLoginPage();
    const pid_t b = WaitForTheNewBuild(a);
    ASSERT_GT(b, 0);
    // A is killed while it waits, and the player gives up on the hung B.
    ::kill(a, SIGKILL);
    ASSERT_TRUE(LauncherEnded(10000));
    ::kill(b, SIGKILL);
    ASSERT_TRUE(WaitFor([&] { return ProcessesOf(installed).empty(); }, 10000));
    EXPECT_EQ(Digest(installed), launcherB) << "B is left in place";

    // The player's next start is B's second without a health point: it goes back to A.
    StartLauncher();
    const pid_t second = pid_t(launcher.processId());
    ASSERT_TRUE(LauncherEnded(60000)) << "B's second start did not end";
    ExpectTheOldBuildBack({a, b, second});
}

TEST_F(RollbackTest, TheOldBuildIsKeptUntilTheNewOneIsUp) {
    StartLauncher();
    const pid_t a = pid_t(launcher.processId());
    ServerFault late;
    late.delay = std::chrono::milliseconds(8000);
    DelayTheNewBuildsLoginPage(late);
    const pid_t b = WaitForTheNewBuild(a);
    ASSERT_GT(b, 0);
    EXPECT_EQ(Digest(old()), launcherA) << "A's file is kept while B's page loads";
    EXPECT_TRUE(ReadFile(stateFile()).contains("update.probation.starts=1\n"))
        << ReadFile(stateFile()).toStdString();

    // B's page comes: B is up, A learns it and ends, and A's file goes.
    ASSERT_TRUE(LauncherEnded(60000));
    EXPECT_EQ(launcher.exitCode(), 0);
    EXPECT_TRUE(WaitFor([this] { return !QFile::exists(old()); }, 60000));
    EXPECT_FALSE(ReadFile(stateFile()).contains("update.probation"));
    EXPECT_EQ(Digest(installed), launcherB);
    EXPECT_EQ(ProcessesOf(installed), std::vector<pid_t>{b}) << "B runs on";
}

} // namespace
