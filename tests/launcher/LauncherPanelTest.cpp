// The launcher panel as the player meets it: real windows, the real login page from the demo
// site, the real configuration fetch. Each case builds its own panel with its own start-up
// state.
#include "app/VantelApp.h"
#include "CaseName.h"
#include "config/RemoteConfig.h"
#include "DemoServer.h"
#include "DemoSite.h"
#include "launcher/GameUpdateDlg.h"
#include "launcher/Layout.h"
#include "launcher/VantelInfoBackDialog.h"
#include "launcher/VantelInfoForeDialog.h"
#include "LauncherViews.h"
#include "MessageBoxRecorder.h"
#include "MirrorSigning.h"
#include "PixelTolerance.h"
#include "platform/SingleInstance.h"
#include "platform/WebAddress.h"
#include "ProcessTools.h"
#include "Screenshots.h"
#include "skin/GdipButton.h"
#include "skin/PngImage.h"
#include "TempHome.h"
#include "TopLevelWindows.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

const std::string kMirrorPrefix = "/tavo/config/vantel/zh_cn/";
const std::string kConfigPath = kMirrorPrefix + "vantel_cfg.xml";
const QRect kLoginArea(280, 193, 488, 302);
const QPoint kUpdateOffset(337, 305);
// The login page's ground far from its centre (the demo site's deepest colour).
constexpr QRgb kPageGround = qRgb(0x14, 0x0f, 0x0c);

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// The first mirror never answers; the next one does (all three are the same address).
ServerFault FirstMirrorSilent() {
    ServerFault silent;
    silent.hang = true;
    silent.times = 1;
    return silent;
}

QImage Grab(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

class LauncherPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ServeDemoSite(server, home)) << "no signed mirror, or the demo port is taken";
        SetWebAddressOpener([this](const QString& address) { opened << address; });
    }

    void TearDown() override {
        SetWebAddressOpener({});
        server.stop();
    }

    // Shows the panel the way the application does, without its modal run.
    CVantelInfoForeDialog* ShowPanel() {
        back.show();
        return back.fore();
    }

    bool StartupDone() const { return back.fore() && back.fore()->startupSequenceDone(); }

    bool PagePlaced() const {
        return back.fore() && back.fore()->browser() &&
               back.fore()->browser()->geometry() == kLoginArea;
    }

    // What the one window shows: the login page in its area, the artwork around it and the
    // first page button's face in its place.
    void ExpectThePanelInOneWindow() {
        EXPECT_EQ(VisibleTopLevelWindows(), 1);
        const QImage shown = Grab(&back);
        const QImage artwork =
            LoadPngImage(133).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        KeepScreenshot(shown, "panel.png");
        // The page's ground near the bottom corners of the login area.
        for (const QPoint inPage :
             {kLoginArea.bottomLeft() + QPoint(4, -4), kLoginArea.bottomRight() + QPoint(-4, -4)})
            EXPECT_PRED2(NearOnScreen, shown.pixel(inPage), kPageGround)
                << "page at " << inPage.x() << "," << inPage.y();
        // The artwork beside the login area, on the moon, and in a transparent corner.
        for (const QPoint onArtwork :
             {QPoint(150, 120), QPoint(100, 400), QPoint(850, 300), QPoint(0, 0)})
            EXPECT_EQ(shown.pixel(onArtwork), artwork.pixel(onArtwork))
                << "artwork at " << onArtwork.x() << "," << onArtwork.y();
        const QRect first = ConfiguredRect(RemoteConfig, 1);
        const QImage face = LoadPngImage(152).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown.pixel(first.center()), face.pixel(first.center() - first.topLeft()))
            << "the face of button 1037";
    }

    TempHome home;
    DemoServer server;
    MessageBoxRecorder boxes;
    CVantelApp app{{"vantel"}};
    CVantelInfoBackDialog back{app.launcherContext()};
    // The mirror offers the newer build, signed as its release; the build itself never comes,
    // so the update dialog stays up, its download under way.
    void OfferTheNewerBuild() {
        const QString offered = home.path() + "/mirror/vantel_cfg.xml";
        QFile::remove(offered);
        ASSERT_TRUE(QFile::copy(BuildDir() + "/generated/vantel_next_builtin_config/vantel_cfg.xml",
                                offered));
        const QString build = home.path() + "/mirror/vantel";
        QFile::remove(build);
        ASSERT_TRUE(QFile::copy(BuildDir() + "/vantel-next", build));
        ASSERT_TRUE(SignReleaseMirror(home.path() + "/mirror"));
        ServerFault silent;
        silent.hang = true;
        server.setFault(kMirrorPrefix + "vantel", silent);
    }

    QStringList opened;
};

TEST_F(LauncherPanelTest, ShowsTheConfiguredPanelAndStartsNormally) {
    CVantelInfoForeDialog* fore = ShowPanel();
    ASSERT_NE(fore, nullptr);
    EXPECT_EQ(fore->window(), &back) << "the fore dialog is a layer of the back's window";
    EXPECT_EQ(fore->geometry(), back.rect()) << "the fore dialog lies on the back";
    EXPECT_EQ(back.size(), QSize(935, 555));
    EXPECT_EQ(back.windowTitle(), "vantel");
    for (const LauncherButton& place : kLauncherButtons) {
        ASSERT_NE(fore->button(place.controlId), nullptr);
        EXPECT_EQ(fore->button(place.controlId)->geometry(),
                  ConfiguredRect(RemoteConfig, place.rectIndex))
            << place.controlId;
    }
    ASSERT_NE(WaitForLoginBrowser(back), nullptr);
    EXPECT_EQ(fore->browser()->geometry(), QRect(-10, 0, 10, 10)) << "parked until loaded";

    // The login page loads, and the browser takes its place.
    EXPECT_TRUE(
        WaitFor([&] { return fore->browser()->geometry() == QRect(280, 193, 488, 302); }, 60000));
    EXPECT_TRUE(fore->browser()->url().toString().endsWith("/tavo/login/index.html"));
    // The banner comes once the login page has loaded.
    ASSERT_NE(WaitForBanner(back), nullptr);
    EXPECT_FALSE(fore->flash()->isVisible()) << "FlashHide 0 hides the banner";
    EXPECT_TRUE(QFile::exists(home.path() + "/runtime/vantel.swf")) << "the banner movie";
    EXPECT_TRUE(WaitFor(
        [&] {
            return NearOnScreen(Grab(&back).pixel(kLoginArea.bottomLeft() + QPoint(4, -4)),
                                kPageGround);
        },
        30000))
        << "the page is painted";
    ExpectThePanelInOneWindow();

    // The first tick fetched the configuration once and found the same version.
    ASSERT_TRUE(
        WaitFor([&] { return StartupDone() && server.requestCount(kConfigPath) > 0; }, 30000));
    EXPECT_EQ(server.requestCount(kConfigPath), 1u);
    EXPECT_EQ(fore->offeredVersion(), RemoteConfig.VantelNewVersion);
    EXPECT_TRUE(fore->chosenPathDir().endsWith("/tavo/config/vantel/zh_cn/"));
    EXPECT_FALSE(fore->updateDialog()->isVisible());
    EXPECT_FALSE(QFile::exists(home.documents() + "/Pelmo_tavo/sirel/update_cfg.ini"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LauncherPanelTest, PageButtonsOpenTheirPagesAndExitAsksFirst) {
    CVantelInfoForeDialog* fore = ShowPanel();
    ASSERT_TRUE(WaitFor([&] { return StartupDone(); }, 30000));

    QTest::mouseClick(fore->button(1037), Qt::LeftButton);
    QTest::mouseClick(fore->button(1037), Qt::LeftButton);
    QTest::mouseClick(fore->button(1052), Qt::LeftButton);
    EXPECT_EQ(opened,
              QStringList({RemoteConfig.OfficeNet, RemoteConfig.OfficeNet, RemoteConfig.GuestReg}));
    EXPECT_TRUE(RemoteConfig.GuestReg.endsWith("refer=/tavo/&gameid=20"));

    // Escape does not close the launcher, on either half.
    QTest::keyClick(fore, Qt::Key_Escape);
    QTest::keyClick(&back, Qt::Key_Escape);
    EXPECT_TRUE(back.isVisible());

    boxes.answer = MessageAnswer::Cancel;
    QTest::mouseClick(fore->button(1042), Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, RemoteConfig.MessageText);
    EXPECT_EQ(boxes[0].caption, RemoteConfig.ExitName);
    EXPECT_EQ(boxes[0].buttons, MessageButtons::OkCancel);
    EXPECT_TRUE(back.isVisible()) << "cancel keeps the launcher";

    boxes.answer = MessageAnswer::Ok;
    QTest::mouseClick(fore->button(1042), Qt::LeftButton);
    EXPECT_FALSE(back.isVisible());
    EXPECT_FALSE(fore->isVisible());
}

TEST_F(LauncherPanelTest, FailedFetchTellsThePlayerAndRunsTheFirstRunStep) {
    ServerFault missing;
    missing.status = 404;
    server.setFault(kConfigPath, missing);
    ShowPanel();
    ASSERT_TRUE(WaitFor([&] { return StartupDone() && !boxes.empty(); }, 30000));
    EXPECT_EQ(server.requestCount(kConfigPath), 3u) << "every mirror was tried";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].text, RemoteConfig.MessageName + "err10001");
    // No settings file yet: this is the first run of this version.
    EXPECT_TRUE(QFile::exists(home.desktop() + "/vantel.desktop"));
}

TEST_F(LauncherPanelTest, SecondLauncherFetchesNothing) {
    SingleInstanceLock first(SingleInstanceName("tavo"));
    ASSERT_TRUE(first.acquire());
    ShowPanel();
    ASSERT_TRUE(WaitFor([&] { return StartupDone(); }, 30000));
    EXPECT_EQ(server.requestCount(kConfigPath), 0u);
    EXPECT_TRUE(boxes.empty()) << "the built-in MsgLv is 0: no box";
    EXPECT_TRUE(back.isVisible()) << "the second launcher stays usable";
}

TEST_F(LauncherPanelTest, UpdateDialogIsALayerOverThePanel) {
    OfferTheNewerBuild();
    CVantelInfoForeDialog* fore = ShowPanel();
    ASSERT_TRUE(WaitFor([&] { return StartupDone() && fore->updateDialog(); }, 30000));
    CGameUpdateDlg* dialog = fore->updateDialog();
    ASSERT_TRUE(WaitFor(
        [&] { return dialog->isVisible() && server.requestCount(kMirrorPrefix + "vantel") > 0; },
        30000));
    ASSERT_TRUE(WaitFor([&] { return PagePlaced(); }, 60000));
    EXPECT_TRUE(WaitFor(
        [&] {
            return NearOnScreen(Grab(&back).pixel(kLoginArea.bottomLeft() + QPoint(4, -4)),
                                kPageGround);
        },
        30000));

    EXPECT_EQ(dialog->window(), &back);
    EXPECT_EQ(dialog->mapTo(&back, QPoint()), kUpdateOffset);
    EXPECT_EQ(back.childAt(kUpdateOffset + QPoint(50, 50)), dialog)
        << "over the login page, taking its input";
    dialog->ShowProgressOf([] { return 50; });
    dialog->repaint();
    ExpectThePanelInOneWindow();

    // The dialog's bar, half full, at its place on the panel.
    const QImage own = Grab(dialog);
    const QImage shown = Grab(&back);
    const QPoint inBar(40, 69), pastBar(38 + 345 / 2 + 20, 69);
    EXPECT_NE(own.pixel(inBar), own.pixel(pastBar));
    for (const QPoint at : {inBar, pastBar, QPoint(200, 110)})
        EXPECT_EQ(shown.pixel(kUpdateOffset + at), own.pixel(at)) << at.x() << "," << at.y();
}

TEST_F(LauncherPanelTest, PanelPaintsAndAnswersWhileTheFirstMirrorStalls) {
    server.setFault(kConfigPath, FirstMirrorSilent());
    CVantelInfoForeDialog* fore = ShowPanel();
    PaintCounter paints(&back);
    // Asks for a repaint now and then, as a page or a moved window would.
    QTimer asker;
    QObject::connect(&asker, &QTimer::timeout, &back, [&] { back.update(); });
    asker.start(20);

    ASSERT_TRUE(
        WaitFor([&] { return server.requestCount(kConfigPath) > 0 || StartupDone(); }, 30000));
    ASSERT_FALSE(StartupDone()) << "the fetch held the panel until it was over";
    const int before = paints.count;
    EXPECT_TRUE(WaitFor([&] { return paints.count >= before + 5 || StartupDone(); }, 30000));
    EXPECT_FALSE(StartupDone()) << "no repaint while the first mirror was silent";
    QTest::mouseClick(fore->button(1037), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList({RemoteConfig.OfficeNet})) << "a button answers at once";
    EXPECT_FALSE(StartupDone());

    // The silent mirror is given up; the next one delivers, and the start is a normal one.
    ASSERT_TRUE(WaitFor([&] { return StartupDone(); }, 30000));
    EXPECT_EQ(server.requestCount(kConfigPath), 2u);
    EXPECT_EQ(fore->offeredVersion(), RemoteConfig.VantelNewVersion);
    EXPECT_FALSE(fore->updateDialog()->isVisible());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LauncherPanelTest, UpdateBranchWaitsForTheStalledFetch) {
    OfferTheNewerBuild();
    server.setFault(kConfigPath, FirstMirrorSilent());
    CVantelInfoForeDialog* fore = ShowPanel();
    bool dialogBeforeFetchEnded = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, &back, [&] {
        if (!StartupDone() && fore->updateDialog() && fore->updateDialog()->isVisible())
            dialogBeforeFetchEnded = true;
    });
    watcher.start(10);

    ASSERT_TRUE(WaitFor(
        [&] { return StartupDone() && fore->updateDialog() && fore->updateDialog()->isVisible(); },
        30000));
    EXPECT_FALSE(dialogBeforeFetchEnded);
    // On the mirror: the silent attempt, the document, its signature, and only then the build.
    std::vector<std::string> asked;
    for (const RecordedRequest& request : server.requests())
        asked.push_back(request.target.substr(0, request.target.find('?')));
    const std::vector<std::string> expected = {kConfigPath, kConfigPath, kConfigPath + ".sig",
                                               kMirrorPrefix + "vantel"};
    ASSERT_GE(asked.size(), expected.size());
    auto onMirror = [](const std::string& target) { return target.starts_with(kMirrorPrefix); };
    asked.erase(std::remove_if(asked.begin(), asked.end(), std::not_fn(onMirror)), asked.end());
    asked.resize(std::min(asked.size(), expected.size()));
    EXPECT_EQ(asked, expected);
}

struct CloseCase {
    const char* name;
    std::function<void(CVantelInfoBackDialog& launcher)> close;
};

class LauncherClosingTest : public LauncherPanelTest,
                            public ::testing::WithParamInterface<CloseCase> {};

TEST_P(LauncherClosingTest, ClosingDuringAStalledFetchEndsItCleanly) {
    ServerFault silent;
    silent.hang = true; // every mirror
    server.setFault(kConfigPath, silent);
    auto launcher = std::make_unique<CVantelInfoBackDialog>(app.launcherContext());
    launcher->show();
    CVantelInfoForeDialog* fore = launcher->fore();
    ASSERT_TRUE(
        WaitFor([&] { return server.requestCount(kConfigPath) > 0 || fore->startupSequenceDone(); },
                30000));
    ASSERT_FALSE(fore->startupSequenceDone());

    GetParam().close(*launcher);
    EXPECT_FALSE(launcher->isVisible());
    // Returns once the fetch's thread has ended: the first mirror's download was cut off and
    // no other mirror was asked.
    launcher.reset();
    EXPECT_EQ(server.requestCount(kConfigPath), 1u);
    for (const MessageBoxRequest& box : boxes)
        EXPECT_NE(box.caption, "Error") << "nothing of the fetch is reported after the close";
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(home.documents() + "/Pelmo_tavo/sirel/update_cfg.ini"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LauncherClosingTest,
    ::testing::Values(CloseCase{"exit_button",
                                [](CVantelInfoBackDialog& launcher) {
                                    QTest::mouseClick(launcher.fore()->button(1042),
                                                      Qt::LeftButton);
                                }},
                      // What the session's end (SIGTERM) does.
                      CloseCase{"session_end",
                                [](CVantelInfoBackDialog& launcher) { launcher.close(); }}),
    vantel::test::CaseName());

} // namespace
