// The game window on a real X server (the test run's Xvfb, with no window manager): moving and
// resizing from the frame by hand, and the tray round trip with a real XEmbed tray (trayer):
// to the tray with the title as the tip, the tray popup on a right click, back on its item and
// on a double click; the window system's own close, which asks first. Skipped, saying why,
// without an X server or a tray.
#include "config/RemoteConfig.h"
#include "GameWindowFixture.h"
#include "gamewnd/FrameRules.h"
#include "gamewnd/GameMenuRules.h"
#include "PixelTolerance.h"
#include "ProcessTools.h"
#include "Screenshots.h"
#include "skin/GdipButton.h"
#include "XEmbedTray.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <xcb/xcb.h>

using namespace vantel;
using namespace vantel::test;

namespace {

// Clicks the tray's first icon through the X server, where the icon's own window receives
// the clicks. The icon sits in trayer's window, named "panel" (QSystemTrayIcon::geometry()
// does not know where an XEmbed tray put it).
bool ClickTrayIcon(int button, int repeat) {
    return QProcess::execute("xdotool",
                             {"search", "--name", "^panel$", "mousemove", "--window", "%1", "12",
                              "16", "click", "--repeat", QString::number(repeat), "--delay", "80",
                              QString::number(button)}) == 0;
}

// Runs xdotool with arguments; true when it succeeded.
bool XDo(const QStringList& arguments) {
    return QProcess::execute("xdotool", arguments) == 0;
}

QStringList At(QPoint point) {
    return {QString::number(point.x()), QString::number(point.y())};
}

class X11GameWindow : public GameWindowFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (DISPLAY); the test run starts Xvfb";
        GameWindowFixture::SetUp();
        settings.win_fullscreen = false;
        settings.win_width = 1400;
        settings.win_height = 800;
    }

    // Presses at from, travels to to through a first short step, and holds the button there.
    bool PressAndDrag(QPoint from, QPoint to) {
        return XDo(QStringList{"mousemove"} << At(from) << "mousedown"
                                            << "1") &&
               XDo(QStringList{"mousemove"} << At(from + QPoint(8, 8))) &&
               XDo(QStringList{"mousemove"} << At(to));
    }
};

TEST_F(X11GameWindow, FrameMovesAndResizesByHandWithTheBrowserHiddenWhileResizing) {
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    CWebBrowser2* browser = window->browser();
    ASSERT_NE(browser, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect opened((screen.right() + 1 - 1400) / 2, (screen.bottom() + 1 - 800) / 2, 1400, 800);
    ASSERT_TRUE(WaitFor([&] { return window->geometry() == opened; }, 10000))
        << "centred on the work area";

    // The caption's free surface moves the window.
    const QPoint onCaption = opened.topLeft() + QPoint(700, 15);
    ASSERT_TRUE(PressAndDrag(onCaption, onCaption + QPoint(50, 40)));
    EXPECT_TRUE(WaitFor([&] { return window->pos() == opened.topLeft() + QPoint(50, 40); }, 10000))
        << "at " << window->x() << "," << window->y();
    EXPECT_TRUE(browser->isVisible()) << "a move keeps the page in view";
    ASSERT_TRUE(XDo({"mouseup", "1"}));
    EXPECT_TRUE(WaitFor([&] { return browser->isVisible(); }, 10000));
    const QRect moved = opened.translated(50, 40);
    EXPECT_EQ(window->geometry(), moved);

    // The bottom-right corner resizes it, down to the minimum and no further.
    const QPoint corner = moved.topLeft() + QPoint(moved.width() - 2, moved.height() - 2);
    ASSERT_TRUE(PressAndDrag(corner, corner - QPoint(500, 500)));
    EXPECT_TRUE(WaitFor([&] { return window->size() == kGameWindowMinimum; }, 10000))
        << window->width() << "x" << window->height();
    EXPECT_FALSE(browser->isVisible()) << "hidden while resizing";
    ASSERT_TRUE(XDo({"mouseup", "1"}));
    EXPECT_TRUE(WaitFor([&] { return browser->isVisible(); }, 10000));
    EXPECT_EQ(window->geometry(), QRect(moved.topLeft(), kGameWindowMinimum));
    EXPECT_EQ(browser->geometry(), GameBrowserRect(kGameWindowMinimum));
    EXPECT_EQ(window->captionButton(107)->geometry(), QRect(1264 - 39, 0, 39, 30));
}

// Asks the window to close as a window manager does: WM_DELETE_WINDOW through the X server.
void SendDeleteWindow(QWidget& window) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    ASSERT_NE(connection, nullptr);
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// With no window manager nothing takes the window off the screen when the player minimises
// it: the game page stays in view and live (what it paints next reaches the screen).
TEST_F(X11GameWindow, WhereMinimisingIsNotHonouredThePageStaysLive) {
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    CWebBrowser2* browser = window->browser();
    ASSERT_NE(browser, nullptr);
    ClickButton(105);
    EXPECT_TRUE(WaitFor([&] { return !window->isMinimized(); }, 10000))
        << "the window believes it is off the screen";
    EXPECT_TRUE(browser->isVisible());

    constexpr QRgb kRepainted = qRgb(0x20, 0xa0, 0x40);
    browser->page()->runJavaScript(QStringLiteral("document.documentElement.style.background = "
                                                  "document.body.style.background = '%1'")
                                       .arg(QColor(kRepainted).name()));
    const QPoint inPage = browser->mapToGlobal(QPoint(8, browser->height() - 8));
    QTemporaryDir shots;
    const QString file = shots.filePath("screen.png");
    EXPECT_TRUE(WaitFor(
        [&] {
            return QProcess::execute("import", {"-window", "root", file}) == 0 &&
                   NearOnScreen(QImage(file).pixel(inPage), kRepainted);
        },
        10000))
        << "the page no longer reaches the screen";
    KeepScreenshot(QImage(file), "x11-game-minimise-refused.png");
}

TEST_F(X11GameWindow, WindowSystemsCloseAsksTheExitQuestionFirst) {
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    boxes.answer = MessageAnswer::Cancel;
    ASSERT_NO_FATAL_FAILURE(SendDeleteWindow(*window));
    ASSERT_TRUE(WaitFor([&] { return boxes.size() == 1; }, 10000));
    EXPECT_EQ(boxes[0].caption, RemoteConfig.ExitName);
    EXPECT_TRUE(window->isVisible()) << "cancelled: the window stays";
    EXPECT_TRUE(SavedLines().isEmpty());

    boxes.answer = MessageAnswer::Ok;
    ASSERT_NO_FATAL_FAILURE(SendDeleteWindow(*window));
    EXPECT_TRUE(WaitFor([&] { return !window->isVisible(); }, 10000));
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(SavedLines(), ExpectedLines(1400, 800, false));
    EXPECT_GE(launcher.closes, 1);
}

class TrayRoundTrip : public GameWindowFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (DISPLAY); the test run starts Xvfb";
        GameWindowFixture::SetUp();
        switch (tray.Start()) {
        case XEmbedTray::Outcome::Up:
            break;
        case XEmbedTray::Outcome::NotInstalled:
            GTEST_SKIP() << "no XEmbed tray: trayer is not installed (scripts/install-deps)";
        case XEmbedTray::Outcome::NoTrayAppeared:
            GTEST_SKIP() << "trayer started but no tray appeared on the display";
        }
        settings.win_fullscreen = false;
    }

    // Sends the window to the tray and waits until the tray holds its icon.
    void ToTheTray() {
        ClickButton(104);
        ASSERT_TRUE(WaitFor([&] { return !window->isVisible(); }, 10000));
        ASSERT_NE(window->trayIcon(), nullptr);
        EXPECT_TRUE(window->trayIcon()->isVisible());
        ASSERT_TRUE(WaitFor(
            [] {
                return QProcess::execute("xdotool", {"search", "--name", "^panel$"}) == 0;
            },
            20000))
            << "no tray window";
    }

    XEmbedTray tray;
};

TEST_F(TrayRoundTrip, HiddenToTheTrayAndBackByItsPopupAndByADoubleClick) {
    RemoteConfig.TitleName = QString(200, QLatin1Char('T'));
    MakeWindow();
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());

    ASSERT_NO_FATAL_FAILURE(ToTheTray());
    EXPECT_EQ(window->trayIcon()->toolTip(), QString(127, QLatin1Char('T')));
    EXPECT_FALSE(window->clockRunning()) << "hidden: the clock rests";

    // A right click opens the tray popup; its first item shows the window again.
    ASSERT_TRUE(ClickTrayIcon(3, 1));
    QMenu* popup = window->trayPopup();
    ASSERT_TRUE(WaitFor([&] { return popup->isVisible(); }, 10000)) << "no tray popup";
    QAction* show = popup->actions().value(0);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->data().toInt(), kCmdShowWindow);
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(show).center());
    EXPECT_TRUE(WaitFor([&] { return window->isVisible(); }, 10000));
    EXPECT_FALSE(window->trayIcon()->isVisible()) << "the icon goes when the window is back";
    EXPECT_TRUE(window->clockRunning());

    // Again to the tray; a double click brings it back.
    ASSERT_NO_FATAL_FAILURE(ToTheTray());
    ASSERT_TRUE(ClickTrayIcon(1, 2));
    EXPECT_TRUE(WaitFor([&] { return window->isVisible(); }, 10000));
    EXPECT_FALSE(window->trayIcon()->isVisible());
    EXPECT_TRUE(boxes.empty());
}

} // namespace

int main(int argc, char** argv) {
    // The X server of the test run; without one every case is skipped.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
