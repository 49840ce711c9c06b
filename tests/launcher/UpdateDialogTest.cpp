// The update dialog over a real mirror: progress, the signed download, the message to the
// launcher, and closing in the middle.
#include "config/GameDataFolder.h"
#include "config/RemoteConfig.h"
#include "DemoServer.h"
#include "launcher/GameUpdateDlg.h"
#include "platform/Folders.h"
#include "ProcessTools.h"
#include "Screenshots.h"
#include "TempHome.h"
#include "update/PartialDownload.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

using namespace vantel;
using namespace vantel::test;

namespace {

const std::string kMirrorPrefix = "/mirror/";
const std::string kExePath = kMirrorPrefix + "vantel";

// Stands for the launcher: counts the messages the update dialog posts to it.
class LauncherStandIn : public QWidget {
public:
    int downloaded = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Type(WM_UPDATE_DOWNLOADED)) {
            ++downloaded;
            return true;
        }
        return QWidget::event(event);
    }
};

class UpdateDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReadBuiltInConfig(RemoteConfig);
        UpdateDownloaded = 0;
        mirror = home.path() + "/mirror";
        QDir().mkpath(mirror);
        ASSERT_TRUE(QFile::copy(BuildDir() + "/vantel-next", mirror + "/vantel"));
        ASSERT_TRUE(QFile::copy(BuildDir() + "/vantel-next.sig", mirror + "/vantel.sig"));
        server.mount(kMirrorPrefix, mirror.toStdString());
        ASSERT_TRUE(server.start());
        launcher.setGeometry(100, 80, 935, 555);
        launcher.show();
    }

    void StartDownload() {
        dialog->show();
        dialog->SetUpdateBaseUrl(QString::fromStdString(server.baseUrl() + kMirrorPrefix));
        // What the signed configuration names: the mirror's file.
        const QByteArray offered = ReadFile(mirror + "/vantel");
        dialog->SetExpectedRelease({1, uint64_t(offered.size()),
                                    QCryptographicHash::hash(offered, QCryptographicHash::Sha256),
                                    std::nullopt});
        dialog->StartUpdateDownload();
    }

    // The hidden temporaries beside the running executable (here the test's own).
    static QStringList Downloads() {
        const QFileInfo running(ExecutablePath());
        return QDir(running.path())
            .entryList({"." + running.fileName() + ".*.part"}, QDir::Files | QDir::Hidden);
    }

    TempHome home;
    DemoServer server;
    QString mirror;
    LauncherStandIn launcher;
    CGameUpdateDlg* dialog = new CGameUpdateDlg(&launcher);
};

TEST_F(UpdateDialogTest, FollowsTheLauncherAtItsOffset) {
    auto* control = new QWidget(&launcher); // a launcher control the dialog lies over
    control->setGeometry(300, 280, 200, 100);
    control->show();
    dialog->show();
    // A layer of the launcher's window, not a window of its own.
    EXPECT_FALSE(dialog->isWindow());
    EXPECT_EQ(dialog->window(), &launcher);
    EXPECT_EQ(dialog->geometry(), QRect(QPoint(337, 305), QSize(424, 132)));
    EXPECT_EQ(launcher.childAt(QPoint(340, 310)), dialog) << "over the control, taking its input";
    launcher.move(300, 200);
    EXPECT_EQ(dialog->mapToGlobal(QPoint()), launcher.mapToGlobal(QPoint(337, 305)));
}

TEST_F(UpdateDialogTest, DrawsTheSqueezedBarAndThePercentage) {
    dialog->show();
    CGameUpdateDlg::OnTransferProgress(3, 1, dialog);
    EXPECT_EQ(dialog->percent(), 33);
    CGameUpdateDlg::OnTransferProgress(200, 100, dialog);
    EXPECT_EQ(dialog->percent(), 50);
    const QImage half = dialog->grab().toImage();
    KeepScreenshot(half, "update-half.png");
    // At half the bar ends half-way along the trough (38 + 345 / 2).
    const QRgb barStart = half.pixel(40, 69);
    const QRgb pastBar = half.pixel(38 + 345 / 2 + 20, 69);
    EXPECT_NE(barStart, pastBar);
    CGameUpdateDlg::OnTransferProgress(0, 10, dialog);
    EXPECT_EQ(dialog->percent(), 0) << "an unknown total shows 0";
}

TEST_F(UpdateDialogTest, SignedDownloadReachesTheLauncher) {
    StartDownload();
    ASSERT_TRUE(WaitFor([&] { return launcher.downloaded == 1; }, 60000));
    EXPECT_EQ(UpdateDownloaded.load(), 1);
    EXPECT_EQ(dialog->percent(), 100);
    // The verified file is held beside the running executable, ready to be renamed into place;
    // nothing is left in the game's data folder.
    PinnedFile update = dialog->takeVerifiedUpdate();
    ASSERT_TRUE(update.isOpen());
    EXPECT_EQ(QFileInfo(update.path()).path(), QFileInfo(ExecutablePath()).path());
    EXPECT_TRUE(update.isNamedBy(update.path()));
    EXPECT_EQ(ReadFile(update.path()), ReadFile(mirror + "/vantel"));
    EXPECT_TRUE(QFileInfo(update.path()).isExecutable());
    EXPECT_FALSE(QFile::exists(*GameDataFolder(RemoteConfig) + "vantel"));
    QFile::remove(update.path());
}

TEST_F(UpdateDialogTest, ClosingMidDownloadStopsTheWorkerAndPostsNothing) {
    ServerFault silent;
    silent.hang = true;
    server.setFault(kExePath, silent);
    StartDownload();
    ASSERT_TRUE(WaitFor([&] { return server.requestCount(kExePath) > 0; }, 30000));
    dialog->close();
    EXPECT_FALSE(dialog->isDownloading());
    QCoreApplication::processEvents();
    EXPECT_EQ(launcher.downloaded, 0);
    EXPECT_EQ(UpdateDownloaded.load(), 0);
}

TEST_F(UpdateDialogTest, FailedDownloadKeepsTheLastPercentage) {
    ServerFault drop;
    drop.closeAfter = QFileInfo(mirror + "/vantel").size() / 2;
    server.setFault(kExePath, drop);
    StartDownload();
    // Every attempt breaks off half-way; after the last one the dialog keeps what it showed.
    ASSERT_TRUE(WaitFor([&] { return !dialog->isDownloading(); }, 60000));
    EXPECT_EQ(server.requestCount(kExePath), 5u);
    dialog->close();
    EXPECT_GE(dialog->percent(), 45);
    EXPECT_LE(dialog->percent(), 50);
    EXPECT_EQ(launcher.downloaded, 0);
    EXPECT_EQ(UpdateDownloaded.load(), 0);
    // What arrived stays beside the launcher, for the next start to resume.
    const QStringList kept = Downloads();
    ASSERT_EQ(kept.size(), 1);
    const QString partial = QFileInfo(ExecutablePath()).path() + '/' + kept.front();
    EXPECT_EQ(QFileInfo(partial).size(), QFileInfo(mirror + "/vantel").size() / 2);
    DiscardPartialDownload(partial);
}

} // namespace
