// The real launcher updating itself: a copy of build/vantel (version A) finds the demo mirror
// offering build/vantel-next (version B, signed), downloads it, swaps its own executable and
// restarts into B; and the ways that fail, told and remembered.
#include "InstalledLauncher.h"
#include "MirrorSigning.h"
#include "ProcessTools.h"
#include "ReadOnlyFolder.h"

#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace vantel;
using namespace vantel::test;

namespace {

class SelfUpdateTest : public InstalledLauncher {};

TEST_F(SelfUpdateTest, UpdatesToTheOfferedSignedBuildAndRestarts) {
    StartLauncher();
    ExpectUpdatedAndRestarted();

    // What went over the wire: the configuration over HTTP/1.0 as "vantel", the update as the
    // game's downloader with a lower-cased, time-stamped address, then its signature.
    bool sawConfig = false, sawUpdate = false, sawSignature = false;
    for (const RecordedRequest& request : server.requests()) {
        if (request.target == kMirrorPrefix + "vantel_cfg.xml") {
            sawConfig = true;
            EXPECT_EQ(request.version, "HTTP/1.0");
            EXPECT_EQ(request.userAgent, "vantel");
        } else if (request.target.rfind(kExePath + "?time=", 0) == 0) {
            sawUpdate = true;
            EXPECT_EQ(request.userAgent, "ashenmere Downloader");
        } else if (request.target.rfind(kExePath + ".sig", 0) == 0) {
            sawSignature = true;
        }
    }
    EXPECT_TRUE(sawConfig && sawUpdate && sawSignature);
}

TEST_F(SelfUpdateTest, RecoversFromADownloadDroppedHalfWay) {
    ServerFault drop;
    drop.closeAfter = QFileInfo(mirror + "/vantel").size() / 2;
    drop.times = 1;
    server.setFault(kExePath, drop);
    StartLauncher();
    ExpectUpdatedAndRestarted();
    EXPECT_GE(server.requestCount(kExePath), 2u);
}

TEST_F(SelfUpdateTest, BadSignatureIsNeverSwappedIn) {
    WriteFile(mirror + "/vantel.sig", QByteArray(64, '\x5a'));
    StartLauncher();
    ASSERT_TRUE(WaitFor([this] { return ReadFile(messages()).contains("err10010"); }, 60000));
    EXPECT_FALSE(QFile::exists(downloaded())) << "a file that fails its signature is deleted";
    EXPECT_EQ(launcher.state(), QProcess::Running);
    CloseLauncher();
    ExpectNothingSwapped();
    // Remembered, so the next starts wait out the back-off instead of downloading it again.
    const QByteArray state = ReadFile(stateFile());
    EXPECT_TRUE(state.contains("update.failed.kind=signature\n")) << state.toStdString();
    EXPECT_TRUE(state.contains("update.failed.version=1.0.0.12\n")) << state.toStdString();
}

TEST_F(SelfUpdateTest, AConfigurationChangedOnTheWayIsNeverUsed) {
    // One byte of the signed document changed in transit: the only mirror fails, the player is
    // told as for any failed fetch, and nothing is downloaded on its word.
    ServerFault flip;
    flip.flipAt = 60;
    server.setFault(kMirrorPrefix + "vantel_cfg.xml", flip);
    StartLauncher();
    ASSERT_TRUE(WaitFor([this] { return ReadFile(messages()).contains("err10001"); }, 60000));
    CloseLauncher();
    EXPECT_EQ(server.requestCount(kExePath), 0u);
    EXPECT_FALSE(ReadFile(stateFile()).contains("config.serial="));
    EXPECT_EQ(Digest(installed), launcherA);
    EXPECT_EQ(installFolder(), QStringList{"vantel"});
}

TEST_F(SelfUpdateTest, AnInstallFolderThatCannotTakeTheFileIsToldOnce) {
    ReadOnlyFolder readOnly(installDir);
    ASSERT_TRUE(readOnly.ok()) << "the install folder could not be made read-only";
    const std::string config = kMirrorPrefix + "vantel_cfg.xml";

    // The first start tells the player once its fetch is over.
    StartLauncher();
    ASSERT_TRUE(WaitFor([&] { return ReadFile(messages()).contains("err10011"); }, 60000));
    CloseLauncher();
    EXPECT_EQ(launcher.exitCode(), 0);
    // The second start fetches the same offer (the close is handled after the start-up tick).
    StartLauncher();
    ASSERT_TRUE(WaitFor([&] { return server.requestCount(config + ".sig") >= 2; }, 60000));
    CloseLauncher();
    EXPECT_EQ(launcher.exitCode(), 0);

    // Told at the first start, and remembered: the second start waits out the back-off.
    EXPECT_EQ(ReadFile(messages()).count("err10011"), 1) << ReadFile(messages()).toStdString();
    EXPECT_EQ(server.requestCount(kExePath), 0u) << "nothing is downloaded that cannot be kept";
    EXPECT_TRUE(ReadFile(stateFile()).contains("update.failed.kind=folder\n"));
    ExpectNothingSwapped();
}

TEST_F(SelfUpdateTest, PutsItselfBackWhenTheNewBuildDoesNotComeUp) {
    // The mirror offers a properly signed build that ends at once.
    ASSERT_TRUE(QFile::remove(mirror + "/vantel"));
    ASSERT_TRUE(QFile::copy(BuildDir() + "/vantel-stillborn", mirror + "/vantel"));
    ASSERT_TRUE(SignReleaseMirror(mirror));
    std::atomic<int64_t> signatureAt{0};
    server.setLog([&](const std::string& line) {
        if (line.find(kExePath + ".sig") != std::string::npos)
            signatureAt = QDateTime::currentMSecsSinceEpoch();
    });
    StartLauncher();
    const pid_t first = pid_t(launcher.processId());

    // A swaps, starts the new build, sees it end without confirming, puts itself back under
    // its name and starts again with no argument; then A ends.
    ASSERT_TRUE(LauncherEnded(120000)) << "A did not end after the new build failed";
    EXPECT_EQ(launcher.exitCode(), 0);
    std::vector<pid_t> running;
    ASSERT_TRUE(WaitFor(
        [&] {
            running = ProcessesOf(installed);
            return running.size() == 1 && running[0] != first;
        },
        60000))
        << "A was not started again";
    const int64_t rollbackMs = QDateTime::currentMSecsSinceEpoch() - signatureAt.load();
    std::cout << "[ rollback ] from the signature's arrival to A running again: " << rollbackMs
              << " ms (polled every 50 ms)\n";

    EXPECT_EQ(Digest(installed), launcherA) << "A is back under its name";
    EXPECT_FALSE(QFile::exists(installed + ".old"));
    EXPECT_EQ(installFolder(), QStringList{"vantel"});
    const QByteArray arguments = ReadFile(QString("/proc/%1/cmdline").arg(running[0]));
    EXPECT_EQ(arguments.count('\0'), 1) << "started again with no argument";
    const QByteArray state = ReadFile(stateFile());
    EXPECT_TRUE(state.contains("update.failed.kind=rollback\n")) << state.toStdString();
    EXPECT_TRUE(state.contains("update.failed.version=1.0.0.12\n")) << state.toStdString();

    // The restarted A fetches the configuration, sees the same offer inside its back-off and
    // starts normally (its close is handled after that start-up tick).
    const std::string config = kMirrorPrefix + "vantel_cfg.xml";
    ASSERT_TRUE(WaitFor([&] { return server.requestCount(config) >= 2; }, 60000));
    EXPECT_TRUE(Terminate(running[0], 15000)) << "the restarted launcher did not close";
    EXPECT_EQ(server.requestCount(kExePath), 1u) << "the failed offer was downloaded again";
}

TEST_F(SelfUpdateTest, AFailedDownloadIsToldAndWaitsOutItsBackOff) {
    ServerFault missing;
    missing.status = 404;
    server.setFault(kExePath, missing);
    const std::string config = kMirrorPrefix + "vantel_cfg.xml";

    // The player is told once the download has failed, and the launcher stays usable.
    StartLauncher();
    ASSERT_TRUE(WaitFor([this] { return ReadFile(messages()).contains("err10002"); }, 60000));
    EXPECT_EQ(launcher.state(), QProcess::Running);
    CloseLauncher();
    EXPECT_EQ(launcher.exitCode(), 0);
    EXPECT_EQ(server.requestCount(kExePath), 1u) << "a 404 is not retried";
    const QByteArray state = ReadFile(stateFile());
    EXPECT_TRUE(state.contains("update.failed.kind=download\n")) << state.toStdString();

    // Remembered: the next start fetches the same offer and downloads nothing.
    StartLauncher();
    ASSERT_TRUE(WaitFor([&] { return server.requestCount(config + ".sig") >= 2; }, 60000));
    CloseLauncher();
    EXPECT_EQ(server.requestCount(kExePath), 1u);
    EXPECT_EQ(ReadFile(messages()).count("err10002"), 1);
    ExpectNothingSwapped();
}

TEST_F(SelfUpdateTest, ClosingDuringTheDownloadStopsItPromptly) {
    ServerFault silent;
    silent.hang = true;
    server.setFault(kExePath, silent);
    StartLauncher();
    ASSERT_TRUE(WaitFor([this] { return ExeRequested(); }, 60000));
    // Closing must not wait for the network: the worker is cancelled and nothing is posted.
    CloseLauncher();
    EXPECT_EQ(launcher.exitCode(), 0);
    ExpectNothingSwapped();
}

TEST_F(SelfUpdateTest, QtsOwnOptionsCountAsAnArgument) {
    // Qt takes "-style fusion" for itself; the player still gave an argument, so this start
    // takes the after-update branch (its first run puts the desktop entry) and never updates.
    StartLauncher({QStringLiteral("-style"), QStringLiteral("fusion")});
    ASSERT_TRUE(
        WaitFor([this] { return QFile::exists(home.desktop() + "/vantel.desktop"); }, 60000));
    EXPECT_FALSE(ExeRequested());
    CloseLauncher();
    EXPECT_EQ(Digest(installed), launcherA);
}

} // namespace
