// The launcher under a real Wayland compositor: weston's headless back end, started by this
// test with its own runtime folder. One window, which the compositor places; its buttons work
// there: 1041 minimises the window (it leaves the compositor's screen), 1042 asks the exit
// question. What the compositor shows is read back with weston-screenshooter.
#include "config/RemoteConfig.h"
#include "DesktopPanel.h"
#include "HeadlessWeston.h"
#include "launcher/Layout.h"
#include "ProcessTools.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QWindow>

using namespace vantel;
using namespace vantel::test;

namespace {

// The part of the screen that is not the desktop's plain colour.
QRect Painted(const QImage& screen) {
    QRect box;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (!NearPixel(screen.pixel(x, y), kWestonDesktopColour, 2))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Whether the login page's ground shows where it belongs on a panel whose painted part starts
// at paintedCorner (the artwork's faint outermost pixels match the desktop, so the window's
// own corner lies a pixel or two further out).
bool PageAt(const QImage& screen, QPoint paintedCorner) {
    for (int dx = 0; dx <= 3; ++dx)
        for (int dy = 0; dy <= 3; ++dy)
            if (NearOnScreen(screen.pixel(paintedCorner - QPoint(dx, dy) + kInPage), kPageGround))
                return true;
    return false;
}

class WaylandDesktop : public DesktopPanel {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "wayland") << "weston did not start";
        DesktopPanel::SetUp();
    }
};

TEST_F(WaylandDesktop, OneWindowShowsThePanelWithItsPage) {
    ShowPanelWithPage();
    EXPECT_EQ(VisibleTopLevelWindows(), 1);
    EXPECT_EQ(back.windowHandle()->flags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
    EXPECT_EQ(back.windowTitle(), "vantel");

    // The compositor placed the window; the panel shows whole, with the page inside it.
    QImage screen;
    QRect panel;
    bool pageSeen = false;
    WaitFor(
        [&] {
            screen = WestonScreenshot();
            panel = Painted(screen);
            pageSeen = PageAt(screen, panel.topLeft());
            return pageSeen;
        },
        30000);
    KeepScreenshot(screen, "wayland.png");
    EXPECT_GT(panel.width(), 900);
    EXPECT_GT(panel.height(), 500);
    EXPECT_LE(panel.width(), 935);
    EXPECT_LE(panel.height(), 555);
    EXPECT_TRUE(pageSeen) << "the login page inside the translucent window";
}

// The panel is on the compositor's screen before the web engine starts, and the login page
// joins its window without a new surface.
TEST_F(WaylandDesktop, ThePanelShowsBeforeItsLoginPageStartsAndKeepsItsWindow) {
    FirstFrameWatch watch(back, [] {
        // The compositor shows the frame at its next repaint.
        QImage screen;
        WaitFor([&] { return Painted(screen = WestonScreenshot()).width() > 800; }, 10000);
        return screen;
    });
    ShowPanelWithPage();
    ASSERT_TRUE(watch.painted());
    EXPECT_FALSE(watch.browserAtFirstFrame()) << "the login page started before the first frame";
    ASSERT_FALSE(watch.screen().isNull());
    KeepScreenshot(watch.screen(), "wayland-panel-first-frame.png");
    const QRect panel = Painted(watch.screen());
    EXPECT_GT(panel.width(), 900) << "the panel was not on the screen";
    EXPECT_GT(panel.height(), 500);
    EXPECT_FALSE(PageAt(watch.screen(), panel.topLeft())) << "the page was already there";
    EXPECT_EQ(watch.windowsMade(), 1) << "the panel's window was made again";
}

TEST_F(WaylandDesktop, MinimiseButtonTakesTheWindowOffTheScreen) {
    ShowPanelWithPage();
    ASSERT_TRUE(WaitFor([&] { return Painted(WestonScreenshot()).width() > 800; }, 30000));
    ClickPanel(ConfiguredRect(RemoteConfig, 5).center()); // button 1041
    QImage screen;
    EXPECT_TRUE(WaitFor(
        [&] {
            screen = WestonScreenshot();
            return !screen.isNull() && Painted(screen).isEmpty();
        },
        30000))
        << "the window is still on the screen";
    KeepScreenshot(screen, "wayland-minimised.png");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WaylandDesktop, ExitButtonAsksFirst) {
    ShowPanelWithPage();
    boxes.answer = MessageAnswer::Cancel;
    ClickPanel(ConfiguredRect(RemoteConfig, 6).center()); // button 1042
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, RemoteConfig.MessageText);
    EXPECT_EQ(boxes[0].caption, RemoteConfig.ExitName);
    EXPECT_EQ(boxes[0].buttons, MessageButtons::OkCancel);
    EXPECT_TRUE(back.isVisible()) << "cancel keeps the launcher";
    EXPECT_EQ(VisibleTopLevelWindows(), 1);
}

} // namespace
