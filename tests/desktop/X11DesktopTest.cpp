// The launcher on a real X server (the Xvfb of the test run): without a compositor the window
// takes the shape of its artwork, so its transparent corners show the desktop, not black; with
// one it keeps its soft edges. What the screen shows is read back with a screenshot of the
// root window, as a person would see it.
#include "config/RemoteConfig.h"
#include "DesktopPanel.h"
#include "launcher/Layout.h"
#include "launcher/VantelInfoForeDialog.h"
#include "platform/DesktopCompositing.h"
#include "ProcessTools.h"
#include "skin/PngImage.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QOpenGLWidget>
#include <QProcess>
#include <QWebEnginePage>
#include <QTemporaryDir>

using namespace vantel;
using namespace vantel::test;

namespace {

constexpr QRgb kRootColour = qRgb(0x3c, 0x8a, 0x5a);

QImage RootScreenshot() {
    QTemporaryDir dir;
    const QString file = dir.filePath("root.png");
    if (!RunProgram("import", {"-window", "root", file}))
        return {};
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// A point on the left edge of the artwork whose alpha lies well between clear and solid.
QPoint SoftEdgePoint(const QImage& artwork) {
    const int y = artwork.height() / 2;
    for (int x = 0; x < artwork.width() / 2; ++x) {
        const int alpha = qAlpha(artwork.pixel(x, y));
        if (alpha >= 64 && alpha <= 192)
            return {x, y};
    }
    return {-1, -1};
}

class X11Desktop : public DesktopPanel {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (DISPLAY)";
        ASSERT_TRUE(RunProgram("xsetroot", {"-solid", QColor(kRootColour).name()}));
        DesktopPanel::SetUp();
    }

    void TearDown() override {
        DesktopPanel::TearDown();
        if (compositor.state() != QProcess::NotRunning) {
            compositor.terminate();
            compositor.waitForFinished(10000);
            WaitFor([] { return !WindowSystemBlendsAlpha(); }, 10000);
        }
    }

    // The screen, once the login page shows in the panel.
    QImage ScreenWithPage() {
        const QPoint inPage = back.mapToGlobal(kInPage);
        QImage shot;
        WaitFor(
            [&] {
                shot = RootScreenshot();
                return !shot.isNull() && NearOnScreen(shot.pixel(inPage), kPageGround);
            },
            30000);
        return shot;
    }

    QProcess compositor;
};

TEST_F(X11Desktop, WithoutACompositorTheCornersShowTheDesktop) {
    ASSERT_TRUE(WindowSystemBlendsAlpha() == false) << "a compositor is running";
    ShowPanelWithPage();
    EXPECT_TRUE(back.isShaped());
    EXPECT_EQ(VisibleTopLevelWindows(), 1);

    const QImage shot = ScreenWithPage();
    KeepScreenshot(shot, "x11-bare.png");
    ASSERT_FALSE(shot.isNull());
    const QPoint origin = back.mapToGlobal(QPoint(0, 0));
    EXPECT_PRED2(NearOnScreen, shot.pixel(origin + kInPage), kPageGround) << "the login page";
    const QImage artwork = LoadPngImage(133);
    for (const QPoint corner :
         {QPoint(2, 2), QPoint(artwork.width() - 3, 2), QPoint(2, artwork.height() - 3),
          QPoint(artwork.width() - 3, artwork.height() - 3)}) {
        ASSERT_EQ(qAlpha(artwork.pixel(corner)), 0);
        EXPECT_PRED2(NearOnScreen, shot.pixel(origin + corner), kRootColour)
            << "corner " << corner.x() << "," << corner.y();
    }
    // Inside the shape the artwork shows at full strength.
    const QPoint solid(150, 120);
    EXPECT_PRED2(NearOnScreen, shot.pixel(origin + solid), artwork.pixel(solid) | 0xFF000000u);
}

TEST_F(X11Desktop, WithACompositorTheEdgesStaySoft) {
    compositor.setProcessChannelMode(QProcess::ForwardedChannels);
    compositor.start("picom", {"--backend", "xrender", "--no-fading-openclose"});
    ASSERT_TRUE(compositor.waitForStarted(10000)) << "picom is missing (scripts/install-deps)";
    ASSERT_TRUE(WaitFor([] { return WindowSystemBlendsAlpha(); }, 20000));
    ShowPanelWithPage();
    EXPECT_FALSE(back.isShaped());
    EXPECT_EQ(VisibleTopLevelWindows(), 1);

    const QImage shot = ScreenWithPage();
    KeepScreenshot(shot, "x11-composited.png");
    ASSERT_FALSE(shot.isNull());
    const QPoint origin = back.mapToGlobal(QPoint(0, 0));
    const QImage artwork = LoadPngImage(133).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The compositor paints the desktop itself (its own ground where no wallpaper is set).
    const QRgb desktop = shot.pixel(origin - QPoint(20, 20));
    EXPECT_PRED2(NearOnScreen, shot.pixel(origin + QPoint(2, 2)), desktop);
    // A half-transparent edge pixel is the artwork blended over the desktop.
    const QPoint soft = SoftEdgePoint(artwork);
    ASSERT_GE(soft.x(), 0);
    const QRgb pixel = artwork.pixel(soft);
    const int rest = 255 - qAlpha(pixel);
    const QRgb blended =
        qRgb(qRed(pixel) + qRed(desktop) * rest / 255, qGreen(pixel) + qGreen(desktop) * rest / 255,
             qBlue(pixel) + qBlue(desktop) * rest / 255);
    EXPECT_PRED3(NearPixel, shot.pixel(origin + soft), blended, 4);
}

// A compositor that starts or stops while the panel shows: the panel follows it both ways, so
// its corners show the desktop and never turn black.
TEST_F(X11Desktop, ACompositorThatComesAndGoesWhileShownIsFollowed) {
    ASSERT_FALSE(WindowSystemBlendsAlpha()) << "a compositor is running";
    ShowPanelWithPage();
    ScreenWithPage();
    ASSERT_TRUE(back.isShaped());
    const QPoint corner = back.mapToGlobal(QPoint(2, 2));
    const QPoint outside = back.mapToGlobal(QPoint(-20, -20));

    compositor.setProcessChannelMode(QProcess::ForwardedChannels);
    compositor.start("picom", {"--backend", "xrender", "--no-fading-openclose"});
    ASSERT_TRUE(compositor.waitForStarted(10000)) << "picom is missing (scripts/install-deps)";
    EXPECT_TRUE(WaitFor([&] { return !back.isShaped(); }, 20000)) << "the shape stayed";
    QImage shot;
    EXPECT_TRUE(WaitFor(
        [&] {
            shot = RootScreenshot();
            return !shot.isNull() && NearOnScreen(shot.pixel(corner), shot.pixel(outside));
        },
        20000))
        << "the corner does not show the desktop under the compositor";
    KeepScreenshot(shot, "x11-compositor-started.png");

    compositor.terminate();
    ASSERT_TRUE(compositor.waitForFinished(10000));
    EXPECT_TRUE(WaitFor([&] { return back.isShaped(); }, 20000)) << "no shape without it";
    EXPECT_TRUE(WaitFor(
        [&] {
            shot = RootScreenshot();
            return !shot.isNull() && NearOnScreen(shot.pixel(corner), kRootColour) &&
                   NearOnScreen(shot.pixel(back.mapToGlobal(kInPage)), kPageGround);
        },
        20000))
        << "the corner is not the desktop once the compositor has gone";
    KeepScreenshot(shot, "x11-compositor-stopped.png");
}

// The player sees the panel, artwork drawn, before the web engine starts; the login page then
// joins the same window, which is not made again (a blink, and a new window to place).
TEST_F(X11Desktop, ThePanelShowsBeforeItsLoginPageStartsAndKeepsItsWindow) {
    FirstFrameWatch watch(back, [] { return RootScreenshot(); });
    ShowPanelWithPage();
    ASSERT_TRUE(watch.painted());
    EXPECT_FALSE(watch.browserAtFirstFrame()) << "the login page started before the first frame";
    ASSERT_FALSE(watch.screen().isNull());
    KeepScreenshot(watch.screen(), "x11-panel-first-frame.png");
    // Where the page will be, the first frame shows the artwork.
    const QImage artwork = LoadPngImage(133);
    const QRgb shown = watch.screen().pixel(back.mapToGlobal(kInPage));
    EXPECT_TRUE(NearOnScreen(shown, artwork.pixel(kInPage)))
        << "the artwork was not on the screen: " << QColor(shown).name().toStdString();
    EXPECT_FALSE(NearOnScreen(shown, kPageGround)) << "the page was already there";
    EXPECT_EQ(watch.windowsMade(), 1) << "the panel's window was made again";
    // What gives the window its OpenGL surface stays hidden and makes no context of its own,
    // which would cost the first frame for nothing (the skinned buttons render the window
    // behind them at that frame).
    const auto* keeper = back.findChild<QOpenGLWidget*>(QStringLiteral("webViewSurfaceKeeper"));
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->context(), nullptr) << "the hidden surface keeper made an OpenGL context";
}

// Without a window manager nothing takes the window off the screen when the player asks to
// minimise it: the login page stays in view and live (what it paints next reaches the screen),
// not a stale or empty box.
TEST_F(X11Desktop, WhereMinimisingIsNotHonouredThePageStaysLive) {
    ShowPanelWithPage();
    ScreenWithPage();
    ClickPanel(ConfiguredRect(RemoteConfig, 5).center()); // button 1041
    EXPECT_TRUE(WaitFor([&] { return !back.isMinimized(); }, 10000))
        << "the window believes it is off the screen";
    EXPECT_TRUE(back.isVisible());

    constexpr QRgb kRepainted = qRgb(0x20, 0xa0, 0x40);
    back.fore()->browser()->page()->runJavaScript(
        QStringLiteral("document.documentElement.style.background = "
                       "document.body.style.background = '%1'")
            .arg(QColor(kRepainted).name()));
    const QPoint inPage = back.mapToGlobal(kInPage);
    QImage shot;
    const bool repainted = WaitFor(
        [&] {
            shot = RootScreenshot();
            return !shot.isNull() && NearOnScreen(shot.pixel(inPage), kRepainted);
        },
        10000);
    KeepScreenshot(shot, "x11-bare-minimise-refused.png");
    EXPECT_TRUE(repainted) << "the page no longer reaches the screen";
}

} // namespace
