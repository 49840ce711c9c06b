// The self-update's download worker against a real mirror: the signed download handed back on
// the owner's thread, cancelling in the middle, and a failed download keeping its bytes.
#include "update/SelfUpdateWorker.h"

#include "CaseName.h"
#include "FatFolder.h"
#include "MirrorSigning.h"
#include "NetTestSupport.h"
#include "PlayerRights.h"
#include "ProcessTools.h"
#include "update/PartialDownload.h"

#include <gtest/gtest.h>
#include <optional>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <unistd.h>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

const QString kBase = QStringLiteral("/mirror/");
const QString kFile = kBase + QStringLiteral("vantel");
constexpr qsizetype kBytes = 2 * 1024 * 1024;

class SelfUpdateWorkerTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        if (!signer)
            GTEST_SKIP() << "the build's update key was given by a publisher: no secret to sign";
        SetNetworkLimitsForTesting(FastLimits());
        offered = Payload(kBytes);
        publish(kFile, offered);
        publish(kFile + QStringLiteral(".sig"), signer->sign(offered));
        folder = home.path() + QStringLiteral("/Games");
        QDir().mkpath(folder);
        running = folder + QStringLiteral("/vantel");
    }

    void Start() {
        const SelfUpdateWorker::Download download{
            running, url(kBase),
            VantelRelease{1, uint64_t(offered.size()),
                          QCryptographicHash::hash(offered, QCryptographicHash::Sha256),
                          std::nullopt},
            QStringLiteral("tavo")};
        ASSERT_EQ(worker.start(download,
                               [this](UpdateDownloadResult ended, PinnedFile file) {
                                   result = ended;
                                   verified = std::move(file);
                               }),
                  SelfUpdateWorker::StartResult::Started);
    }

    // The hidden downloads beside the running executable.
    QStringList Downloads() const {
        return QDir(folder).entryList({QStringLiteral(".vantel.*.part")},
                                      QDir::Files | QDir::Hidden);
    }

    const std::optional<MirrorKeyPair> signer = BuildKeyPair();
    QByteArray offered;
    QString folder, running;
    SelfUpdateWorker worker;
    std::optional<UpdateDownloadResult> result;
    PinnedFile verified;
};

TEST_F(SelfUpdateWorkerTest, SignedDownloadComesBackOnTheOwnersThread) {
    Start();
    ASSERT_TRUE(WaitFor([&] { return result.has_value(); }, 60000));
    EXPECT_EQ(*result, UpdateDownloadResult::Complete);
    EXPECT_EQ(worker.percent(), 100);
    // The verified file is held beside the running executable, ready to be renamed into place.
    ASSERT_TRUE(verified.isOpen());
    EXPECT_EQ(QFileInfo(verified.path()).path(), folder);
    EXPECT_TRUE(verified.isNamedBy(verified.path()));
    EXPECT_EQ(ReadFile(verified.path()), offered);
    EXPECT_TRUE(QFileInfo(verified.path()).isExecutable());
}

TEST_F(SelfUpdateWorkerTest, CancellingMidDownloadStopsTheWorkerAndReportsNothing) {
    server.setFault(kFile.toStdString(), Fault([](auto& f) { f.hang = true; }));
    Start();
    ASSERT_TRUE(WaitFor([&] { return server.requestCount(kFile.toStdString()) > 0; }, 30000));
    worker.cancel();
    EXPECT_TRUE(WaitFor([&] { return !worker.isDownloading(); }, 10000))
        << "the transfer did not see the flag";
    QCoreApplication::processEvents();
    EXPECT_FALSE(result.has_value());
}

TEST_F(SelfUpdateWorkerTest, FailedDownloadKeepsItsBytesForTheNextStart) {
    server.setFault(kFile.toStdString(), Fault([](auto& f) { f.closeAfter = kBytes / 2; }));
    Start();
    // Every attempt breaks off half-way; the worker ends with the bytes it has.
    ASSERT_TRUE(WaitFor([&] { return result.has_value(); }, 60000));
    EXPECT_EQ(*result, UpdateDownloadResult::Failed);
    EXPECT_GE(worker.percent(), 45);
    EXPECT_LE(worker.percent(), 50);
    const QStringList kept = Downloads();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(QFileInfo(folder + '/' + kept.front()).size(), kBytes / 2);
}

TEST_F(SelfUpdateWorkerTest, TheRunningReleaseIsNotDownloadedAgain) {
    // A document whose version differs from its build's own offers the very file that runs.
    ASSERT_TRUE(WriteFile(running, offered));
    Start();
    ASSERT_TRUE(WaitFor([&] { return result.has_value(); }, 60000));
    EXPECT_EQ(*result, UpdateDownloadResult::AlreadyRunning);
    EXPECT_EQ(server.requestCount(kFile.toStdString()), 0u);
    EXPECT_TRUE(Downloads().isEmpty());
}

TEST_F(SelfUpdateWorkerTest, InAFolderWithoutModesTheDownloadStillVerifies) {
    // FAT gives every file the mount's mode and refuses to change it.
    FatFolder fat;
    if (!fat.ok())
        GTEST_SKIP() << "no FAT folder here (mkfs.vfat, fusefat and /dev/fuse are needed)";
    folder = fat.path();
    running = folder + QStringLiteral("/vantel");
    Start();
    ASSERT_TRUE(WaitFor([&] { return result.has_value(); }, 60000));
    EXPECT_EQ(*result, UpdateDownloadResult::Complete) << "not a bad signature";
    ASSERT_TRUE(verified.isOpen());
    EXPECT_EQ(ReadFile(verified.path()), offered);
    verified.close(); // the folder is unmounted with the fixture
}

// A download in trouble: what the mirror does, what holds the download's name, and how the
// worker's download ends.
struct EndCase {
    const char* name;
    ServerFault fault = {}; // on the build
    // Another player's file at the release's download name, in a shared install folder with
    // the sticky bit: the player cannot remove it.
    bool planted = false;
    UpdateDownloadResult result;
};

class SelfUpdateWorkerEndTest : public SelfUpdateWorkerTest,
                                public ::testing::WithParamInterface<EndCase> {};

TEST_P(SelfUpdateWorkerEndTest, EndsWithAResultWithoutTakingTheFileInAgainAndAgain) {
    server.setFault(kFile.toStdString(), GetParam().fault);
    const QString planted =
        folder + QStringLiteral("/.vantel.") +
        QString::fromLatin1(
            QCryptographicHash::hash(offered, QCryptographicHash::Sha256).toHex().left(16)) +
        QStringLiteral(".part");
    if (GetParam().planted) {
        if (::geteuid() != 0)
            GTEST_SKIP() << "planting another user's file needs root";
        ASSERT_TRUE(MakeSharedInstallFolder(folder, 01777));
        ASSERT_TRUE(WriteFile(planted, "planted"));
        ASSERT_TRUE(GiveToOtherPlayer(planted));
    }
    {
        // The worker's thread, started here, keeps a player's rights to the end.
        PlayerRights player;
        ASSERT_TRUE(player.ok());
        Start();
    }

    // Every end is handed back, so the launcher can take its layer away and say why.
    ASSERT_TRUE(WaitFor([&] { return result.has_value(); }, 60000));
    EXPECT_EQ(*result, GetParam().result);
    EXPECT_FALSE(worker.isDownloading());
    // Every try and range together: less than the file twice over left the mirror.
    EXPECT_LT(server.bodyBytesSent(kFile.toStdString()), uint64_t(2 * kBytes));
    if (GetParam().planted) {
        EXPECT_EQ(ReadFile(planted), "planted");
        ASSERT_TRUE(verified.isOpen());
        EXPECT_EQ(QFileInfo(verified.path()).path(), folder);
        EXPECT_EQ(ReadFile(verified.path()), offered);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SelfUpdateWorkerEndTest,
    ::testing::Values(EndCase{.name = "404_for_the_build",
                              .fault = Fault([](auto& f) { f.status = 404; }),
                              .result = UpdateDownloadResult::Failed},
                      // Each try starts the file over and breaks off half-way: it can never
                      // complete, and five whole tries would take it in two and a half times.
                      EndCase{.name = "ignores_ranges_and_cuts",
                              .fault = Fault([](auto& f) {
                                  f.ignoreRange = true;
                                  f.closeAfter = kBytes / 2;
                              }),
                              .result = UpdateDownloadResult::Failed},
                      // The download goes under a fresh name of the player's own instead.
                      EndCase{.name = "planted_partial_name",
                              .planted = true,
                              .result = UpdateDownloadResult::Complete}),
    test::CaseName());

} // namespace
