// The game window on the desktop a player has: a private X server (Xvfb, 1600 x 900) with a
// window manager (openbox) started by this test, and a real XEmbed tray (trayer) where a case
// needs one. The window manager maximises, hides and moves the window; what the screen shows
// is read back with screenshots of the root window.
#include "CaseName.h"
#include "config/RemoteConfig.h"
#include "GameWindowFixture.h"
#include "gamewnd/GameMenuRules.h"
#include "ProcessTools.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>
#include <QThread>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

const QSize kScreen(1600, 900);

bool XDo(const QStringList& arguments) {
    return QProcess::execute("xdotool", arguments) == 0;
}

class OpenboxGameWindow : public GameWindowFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "Xvfb or openbox did not start";
        GameWindowFixture::SetUp();
        settings.win_fullscreen = false;
        settings.win_width = 1400;
        settings.win_height = 800;
    }

    void TearDown() override {
        GameWindowFixture::TearDown();
        if (tray.state() != QProcess::NotRunning) {
            tray.terminate();
            if (!tray.waitForFinished(10000))
                tray.kill();
        }
    }

    // Starts trayer at the bottom right; false when no tray came up.
    bool StartTray() {
        tray.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tray.setStandardOutputFile(QProcess::nullDevice());
        tray.start("trayer", {"--edge", "bottom", "--align", "right", "--widthtype", "request",
                              "--height", "32", "--SetDockType", "true"});
        return tray.waitForStarted(10000) &&
               WaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 20000);
    }

    QProcess tray;
};

struct TrayExitCase {
    const char* name;
    bool maximise;
};

class TrayExit : public OpenboxGameWindow, public testing::WithParamInterface<TrayExitCase> {};

// The tray popup's exit while the window rests in the tray saves what the close of the
// visible window saves: openbox gives a maximised window back its normal size when it is
// hidden, but the player left it maximised.
TEST_P(TrayExit, SavesWhatTheVisibleWindowsCloseSaves) {
    if (!StartTray())
        GTEST_SKIP() << "no XEmbed tray: trayer is not installed (scripts/install-deps)";
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    if (GetParam().maximise) {
        ClickButton(106);
        ASSERT_TRUE(WaitFor([&] { return window->isMaximized() && window->width() > 1400; },
                            10000));
    }
    // What the visible window's close would store.
    const QSize shown = window->frameGeometry().size();
    const bool maximised = window->isMaximized();

    ClickButton(104);
    ASSERT_TRUE(WaitFor([&] { return !window->isVisible(); }, 10000));
    ASSERT_TRUE(WaitFor(
        [] { return QProcess::execute("xdotool", {"search", "--name", "^panel$"}) == 0; },
        20000))
        << "no tray window";
    // A right click on the tray icon opens the tray popup; its exit item asks and closes.
    ASSERT_TRUE(XDo({"search", "--name", "^panel$", "mousemove", "--window", "%1", "12", "16",
                     "click", "3"}));
    QMenu* popup = window->trayPopup();
    ASSERT_TRUE(WaitFor([&] { return popup->isVisible(); }, 10000)) << "no tray popup";
    QAction* exit = nullptr;
    for (QAction* action : popup->actions()) {
        if (action->data().toInt() == kCmdExit)
            exit = action;
    }
    ASSERT_NE(exit, nullptr);
    boxes.answer = MessageAnswer::Ok;
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(exit).center());
    ASSERT_TRUE(WaitFor([&] { return launcher.closes > 0; }, 10000));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(SavedLines(), ExpectedLines(shown.width(), shown.height(), maximised));
}

INSTANTIATE_TEST_SUITE_P(States, TrayExit,
                         testing::Values(TrayExitCase{"normal", false},
                                         TrayExitCase{"maximised", true}),
                         CaseName());

// The private desktop: Xvfb on a display of its own, openbox on it.
struct Desktop {
    qint64 xvfb = 0;
    qint64 openbox = 0;
};

bool WindowManagerRuns() {
    QProcess xprop;
    xprop.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
    return xprop.waitForFinished(5000) && xprop.readAllStandardOutput().contains("window id");
}

// Runs before any Qt application exists, so it waits without an event loop.
bool StartDesktop(Desktop& desktop) {
    int display = 140;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)) ||
           QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
        ++display;
    const QString name = QStringLiteral(":%1").arg(display);
    if (!QProcess::startDetached("Xvfb",
                                 {name, "-screen", "0",
                                  QStringLiteral("%1x%2x24")
                                      .arg(kScreen.width())
                                      .arg(kScreen.height()),
                                  "-nolisten", "tcp"},
                                 {}, &desktop.xvfb))
        return false;
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display))) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    qputenv("DISPLAY", name.toUtf8());
    if (!QProcess::startDetached("openbox", {}, {}, &desktop.openbox))
        return false;
    while (!WindowManagerRuns()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Desktop desktop;
    if (StartDesktop(desktop)) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        std::fprintf(stderr, "Xvfb or openbox did not start (scripts/install-deps installs "
                             "them)\n");
        qputenv("QT_QPA_PLATFORM", "offscreen"); // every case then fails in its set-up
    }
    int result = 1;
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (desktop.openbox > 0)
        Terminate(pid_t(desktop.openbox), 10000);
    if (desktop.xvfb > 0)
        Terminate(pid_t(desktop.xvfb), 10000);
    return result;
}
