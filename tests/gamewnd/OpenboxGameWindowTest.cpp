// The game window on the desktop a player has: a private X server (Xvfb, 1600 x 900) with a
// window manager (openbox) started by this test, and a real XEmbed tray (trayer) where a case
// needs one. The window manager maximises, hides and moves the window; what the screen shows
// is read back with screenshots of the root window.
#include "CaseName.h"
#include "config/RemoteConfig.h"
#include "GameWindowFixture.h"
#include "gamewnd/FrameRules.h"
#include "gamewnd/GameMenuRules.h"
#include "PrivateDesktop.h"
#include "ProcessTools.h"
#include "Screenshots.h"
#include "XEmbedTray.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <vector>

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

    // Starts trayer at the bottom right; false when no tray came up.
    bool StartTray() { return tray.Start() == XEmbedTray::Outcome::Up; }

    XEmbedTray tray;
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
        ASSERT_TRUE(
            WaitFor([&] { return window->isMaximized() && window->width() > 1400; }, 10000));
    }
    // What the visible window's close would store.
    const QSize shown = window->frameGeometry().size();
    const bool maximised = window->isMaximized();

    ClickButton(104);
    ASSERT_TRUE(WaitFor([&] { return !window->isVisible(); }, 10000));
    ASSERT_TRUE(WaitFor(
        [] {
            return QProcess::execute("xdotool", {"search", "--name", "^panel$"}) == 0;
        },
        20000))
        << "no tray window";
    // A right click on the tray icon opens the tray popup; its exit item asks and closes.
    ASSERT_TRUE(XDo(
        {"search", "--name", "^panel$", "mousemove", "--window", "%1", "12", "16", "click", "3"}));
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

// A window manager that minimises takes the window off the screen, and it stays off: the
// window does not take a honoured request back.
TEST_F(OpenboxGameWindow, MinimisedItStaysOffTheScreen) {
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    ClickButton(105);
    ASSERT_TRUE(WaitFor([&] { return !window->windowHandle()->isExposed(); }, 10000))
        << "openbox did not minimise the window";
    QTest::qWait(2000); // longer than the window waits for the window manager
    EXPECT_TRUE(window->isMinimized());
    EXPECT_FALSE(window->windowHandle()->isExposed());
}

// The game page shows in a screenshot: the window's interior is white without it, and the
// demo game page is dark. Counted over the whole screen, as the window manager may have moved
// the window before Qt hears of it.
bool PageShows(const QImage& screen, QSize window) {
    const QSize view = GameBrowserRect(window).size();
    qint64 white = 0;
    for (int y = 0; y < screen.height(); y += 2)
        for (int x = 0; x < screen.width(); x += 2)
            white += (screen.pixel(x, y) & 0xffffff) == 0xffffff;
    return white * 4 < qint64(view.width()) * view.height() / 10;
}

// Where the pointer is at elapsed of a 3-second drag that travels: it moves through the first
// second, rests through the second (as a player pausing mid-drag), and moves on in the third.
QPoint DragPoint(QPoint from, QPoint travel, qint64 elapsed) {
    const double moving = elapsed < 1000   ? elapsed / 1000.0
                          : elapsed < 2000 ? 1.0
                                           : 1.0 + std::min<qint64>(elapsed - 2000, 1000) / 1000.0;
    return from + travel * (moving / 2);
}

struct DragCase {
    const char* name;
    // Where the press lands, from the window's bottom-right corner when fromCorner is set,
    // else from its top-left; and how far the pointer travels in the 3 seconds of the drag
    // (DragPoint).
    QPoint press;
    bool fromCorner;
    QPoint travel;
    // While the pointer is held: the page shows throughout (a move), or never (a resize,
    // which lays the page out anew once it has ended).
    bool pageWhileHeld;
};

class FrameDrag : public OpenboxGameWindow, public testing::WithParamInterface<DragCase> {};

// A drag of 3 seconds through the window manager, with a screenshot every quarter second; the
// screenshots are kept (VANTEL_SCREENSHOT_DIR) for a person to look at.
TEST_P(FrameDrag, PageShowsWhileMovingAndComesBackWhenTheResizeEnds) {
    const DragCase& row = GetParam();
    settings.win_width = 1300;
    settings.win_height = 700;
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    CWebBrowser2* browser = window->browser();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(WaitFor([&] { return window->size() == QSize(1300, 700); }, 10000));
    QTemporaryDir shots;
    const QString prefix = QStringLiteral("openbox-drag-%1").arg(row.name);
    const auto pageOnScreen = [&] {
        const QString file = shots.filePath("settle.png");
        return QProcess::execute("import", {"-window", "root", file}) == 0 &&
               PageShows(QImage(file), window->size());
    };
    ASSERT_TRUE(WaitFor(pageOnScreen, 30000)) << "the page never showed before the drag";

    // The pointer's whole path is one xdotool run and the screenshots one shell loop, so that
    // neither waits for this process, which samples the browser's visibility meanwhile.
    const QRect start = window->geometry();
    const QPoint from = (row.fromCorner ? start.bottomRight() : start.topLeft()) + row.press;
    QStringList path{"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown",
                     "1"};
    for (int elapsed = 25; elapsed <= 3000; elapsed += 25) {
        const QPoint at = DragPoint(from, row.travel, elapsed);
        path << "sleep"
             << "0.025"
             << "mousemove" << QString::number(at.x()) << QString::number(at.y());
    }
    QProcess pointer;
    QProcess camera;
    camera.start("sh", {"-c",
                        "for i in 00 01 02 03 04 05 06 07 08 09 10 11; do "
                        "import -window root \"$0/$1-$i.png\" & sleep 0.25; done; wait",
                        shots.path(), prefix});
    pointer.start("xdotool", path);
    std::vector<bool> browserShown;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer sample;
    sample.setInterval(250);
    QObject::connect(&sample, &QTimer::timeout, [&] {
        if (pointer.state() == QProcess::NotRunning || clock.elapsed() > 3000)
            loop.quit();
        else
            browserShown.push_back(browser->isVisible());
    });
    sample.start();
    loop.exec();
    sample.stop();
    ASSERT_TRUE(pointer.state() == QProcess::NotRunning || pointer.waitForFinished(20000));
    ASSERT_TRUE(camera.state() == QProcess::NotRunning || camera.waitForFinished(20000));
    ASSERT_TRUE(XDo({"mouseup", "1"}));
    EXPECT_TRUE(WaitFor([&] { return window->geometry() != start; }, 10000))
        << "the window manager did not drag the window";

    int pageShots = 0;
    for (int i = 0; i < 12; ++i) {
        const QString name = QStringLiteral("%1-%2.png").arg(prefix).arg(i, 2, 10, QChar('0'));
        const QImage screen(shots.filePath(name));
        ASSERT_FALSE(screen.isNull()) << name.toStdString();
        KeepScreenshot(screen, name);
        const bool page = PageShows(screen, window->size());
        pageShots += page;
        if (row.pageWhileHeld) {
            EXPECT_TRUE(page) << "blank in " << name.toStdString();
        }
    }
    const auto shownSamples = std::count(browserShown.begin(), browserShown.end(), true);
    if (row.pageWhileHeld) {
        EXPECT_EQ(shownSamples, qsizetype(browserShown.size())) << "the page was hidden";
    } else {
        // The first shot may precede the press.
        EXPECT_LE(pageShots, 1) << "the page came back while the pointer was still held";
        EXPECT_EQ(shownSamples, 0) << "the page came back while the pointer was still held";
    }

    // Released: the page shows (laid out for the new size after a resize).
    const QString released = shots.filePath(prefix + "-released.png");
    EXPECT_TRUE(WaitFor(
        [&] {
            return browser->isVisible() &&
                   QProcess::execute("import", {"-window", "root", released}) == 0 &&
                   PageShows(QImage(released), window->size());
        },
        10000))
        << "the page did not come back after the drag";
    KeepScreenshot(QImage(released), prefix + "-released.png");
}

INSTANTIATE_TEST_SUITE_P(Drags, FrameDrag,
                         testing::Values(DragCase{.name = "move",
                                                  .press = {650, 15},
                                                  .fromCorner = false,
                                                  .travel = {240, 120},
                                                  .pageWhileHeld = true},
                                         DragCase{.name = "resize",
                                                  .press = {-1, -1},
                                                  .fromCorner = true,
                                                  .travel = {200, 120},
                                                  .pageWhileHeld = false}),
                         CaseName());

class CaptionDrag : public OpenboxGameWindow,
                    public testing::WithParamInterface<CaptionDragCase> {};

// The window manager's move follows the pointer from the press point exactly: a drag of
// (100, 50) moves the window by (100, 50), not by that less the drag distance. (A drag that
// stays within the drag distance is a click: it leaves the window where it is.)
TEST_P(CaptionDrag, WindowFollowsThePointerFromThePress) {
    settings.win_width = 1300;
    settings.win_height = 700;
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    ASSERT_TRUE(WaitFor([&] { return window->size() == QSize(1300, 700); }, 10000));
    const QPoint start = window->geometry().topLeft();
    const QPoint from = start + QPoint(650, 15);
    const QPoint to = from + GetParam().travel;
    ASSERT_TRUE(XDoLive(DragPath(from, GetParam().travel)));
    EXPECT_TRUE(WaitFor(
        [&] { return window->geometry().topLeft() == start + GetParam().travel; }, 10000))
        << "moved by " << (window->geometry().topLeft() - start).x() << ","
        << (window->geometry().topLeft() - start).y() << " for a drag of "
        << GetParam().travel.x() << "," << GetParam().travel.y();
    EXPECT_EQ(QCursor::pos(), to);
}

INSTANTIATE_TEST_SUITE_P(Travels, CaptionDrag, testing::ValuesIn(kCaptionDrags), CaseName());

// A move starts at every press on the caption; a double click there still maximises, and
// another restores.
TEST_F(OpenboxGameWindow, CaptionDoubleClickMaximisesAndRestores) {
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    const QRect normal = window->geometry();
    const QPoint caption = normal.topLeft() + QPoint(650, 15);
    ASSERT_TRUE(XDoLive({"mousemove", QString::number(caption.x()),
                         QString::number(caption.y()), "click", "--repeat", "2", "--delay", "80",
                         "1"}));
    ASSERT_TRUE(WaitFor([&] { return window->isMaximized() && window->size() == kScreen; },
                        10000))
        << "a double click on the caption did not maximise";
    ASSERT_TRUE(
        XDoLive({"mousemove", "650", "15", "click", "--repeat", "2", "--delay", "80", "1"}));
    EXPECT_TRUE(WaitFor([&] { return !window->isMaximized() && window->geometry() == normal; },
                        10000))
        << "a double click on the maximised caption did not restore: maximised "
        << window->isMaximized() << ", at " << window->x() << "," << window->y() << " "
        << window->width() << "x" << window->height();
}

} // namespace

int main(int argc, char** argv) {
    return RunTestsOnPrivateDesktop(argc, argv, kScreen);
}
