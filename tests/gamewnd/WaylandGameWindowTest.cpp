// The game window under a real Wayland compositor: weston, started by this test with its own
// runtime folder in a window of a private X server, whose pointer the test drives as weston's.
// The compositor places the window; it opens at the saved size, maximises to the whole output,
// restores, and its close saves the settings; the caption moves it and its double click
// maximises it as under an X window manager.
#include "CaseName.h"
#include "config/GameDataFolder.h"
#include "config/RemoteConfig.h"
#include "GameWindowFixture.h"
#include "gamewnd/FrameRules.h"
#include "HeadlessWeston.h"
#include "ProcessTools.h"
#include "Screenshots.h"
#include "skin/GdipButton.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWindow>
#include <vector>

using namespace vantel;
using namespace vantel::test;

namespace {

// The part of the screen that is not the desktop's plain colour, sampled every 2 pixels. Rows
// and columns with less than 100 such pixels do not count: weston's pointer, which it draws
// wherever the pointer last was, is no part of a window.
QRect Painted(const QImage& screen) {
    constexpr int kStep = 2;
    constexpr int kLeast = 100 / kStep;
    std::vector<int> inRow(screen.height()), inColumn(screen.width());
    for (int y = 0; y < screen.height(); y += kStep) {
        for (int x = 0; x < screen.width(); x += kStep) {
            if (screen.pixel(x, y) != kWestonDesktopColour) {
                ++inRow[y];
                ++inColumn[x];
            }
        }
    }
    QRect box;
    for (int y = 0; y < screen.height(); y += kStep) {
        for (int x = 0; x < screen.width(); x += kStep) {
            if (inRow[y] >= kLeast && inColumn[x] >= kLeast)
                box |= QRect(x, y, kStep, kStep);
        }
    }
    return box;
}

class WaylandGameWindow : public GameWindowFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "wayland") << "weston did not start";
        GameWindowFixture::SetUp();
        settings.win_fullscreen = false;
        settings.win_width = 1400;
        settings.win_height = 800;
    }
};

TEST_F(WaylandGameWindow, OpensMaximisesRestoresAndClosesWithTheSettingsSaved) {
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    EXPECT_EQ(window->windowHandle()->flags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
    EXPECT_EQ(window->size(), QSize(1400, 800)) << "the saved size; the place is weston's";
    CGdipButton* maximise = window->captionButton(106);
    ASSERT_NE(maximise, nullptr);
    CWebBrowser2* browser = window->browser();
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(maximise->m_showAlternate);

    // The compositor shows the window whole at its size, wherever it put it.
    QImage screen;
    EXPECT_TRUE(WaitFor(
        [&] {
            screen = WestonScreenshot();
            const QRect box = Painted(screen);
            return std::abs(box.width() - 1400) <= 2 && std::abs(box.height() - 800) <= 2;
        },
        30000))
        << "painted " << Painted(screen).width() << "x" << Painted(screen).height();
    KeepScreenshot(screen, "wayland-game-window.png");

    ClickButton(106);
    ASSERT_TRUE(
        WaitFor([&] { return window->isMaximized() && window->size() == kWestonOutput; }, 20000))
        << "maximised to " << window->width() << "x" << window->height();
    EXPECT_TRUE(maximise->m_showAlternate);
    EXPECT_EQ(browser->geometry(), GameBrowserRect(kWestonOutput));
    EXPECT_TRUE(WaitFor(
        [&] {
            screen = WestonScreenshot();
            return Painted(screen) == QRect(QPoint(0, 0), kWestonOutput);
        },
        30000))
        << "the maximised window covers the output";
    KeepScreenshot(screen, "wayland-game-window-maximised.png");

    ClickButton(106);
    ASSERT_TRUE(WaitFor(
        [&] { return !window->isMaximized() && window->size() == QSize(1400, 800); }, 20000))
        << "restored to " << window->width() << "x" << window->height();
    EXPECT_FALSE(maximise->m_showAlternate);

    boxes.answer = MessageAnswer::Ok;
    ClickButton(107);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(SavedLines(), ExpectedLines(1400, 800, false));
    EXPECT_GE(launcher.closes, 1);
}

TEST_F(WaylandGameWindow, ClosedWhileMaximisedSavesTheOutputsSize) {
    settings.win_fullscreen = true;
    RemoteConfig.GameName = QStringLiteral("orvane"); // any game but "tavo" opens maximised
    ASSERT_TRUE(QDir().mkpath(*GameDataFolder(RemoteConfig)));
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    ASSERT_TRUE(
        WaitFor([&] { return window->isMaximized() && window->size() == kWestonOutput; }, 20000));
    EXPECT_TRUE(window->captionButton(106)->m_showAlternate);
    boxes.answer = MessageAnswer::Ok;
    ClickButton(107);
    EXPECT_FALSE(window->isVisible());
    const QStringList lines = SavedLines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.mid(3), ExpectedLines(1600, 900, true).mid(3));
}

// Takes the pointer out of weston's window, to the strip below it: the next move into the
// window is an entry, which puts weston's pointer where the X pointer is (kPointerRestHeight).
void RestThePointer() {
    const int restY = kWestonOutput.height() + kPointerRestHeight / 2;
    ASSERT_TRUE(XDoLive({"mousemove", "800", QString::number(restY)}));
}

// Whether box is size, to the 2 pixels Painted() samples at.
bool AboutTheSize(const QRect& box, QSize size) {
    return std::abs(box.width() - size.width()) <= 2 && std::abs(box.height() - size.height()) <= 2;
}

// The window whole on the screen, once weston shows it at size.
QRect ShownAt(QSize size) {
    RestThePointer();
    QRect box;
    WaitFor(
        [&] {
            box = Painted(WestonScreenshot());
            return AboutTheSize(box, size);
        },
        30000);
    return box;
}

std::string Describe(QPoint point) {
    return std::to_string(point.x()) + "," + std::to_string(point.y());
}

class WaylandCaptionDrag : public WaylandGameWindow,
                           public testing::WithParamInterface<CaptionDragCase> {};

// On Wayland the move starts at the press: the window follows the pointer exactly, a drag of
// (100, 50) moving it by (100, 50).
TEST_P(WaylandCaptionDrag, WindowFollowsThePointerFromThePress) {
    settings.win_width = kGameWindowMinimum.width();
    settings.win_height = kGameWindowMinimum.height();
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    QRect shown = ShownAt(kGameWindowMinimum);
    ASSERT_TRUE(AboutTheSize(shown, kGameWindowMinimum))
        << "the window is not shown whole: " << Describe(shown.topLeft()) << " "
        << Describe(QPoint(shown.width(), shown.height()));
    // Wherever weston put it, it is first dragged to where every drag of the table keeps it
    // whole on the output.
    const QPoint resting(130, 70);
    ASSERT_TRUE(XDoLive(DragPath(shown.topLeft() + QPoint(650, 15), resting - shown.topLeft())));
    shown = ShownAt(kGameWindowMinimum);
    ASSERT_TRUE(AboutTheSize(shown, kGameWindowMinimum))
        << Describe(shown.topLeft()) << " " << Describe(QPoint(shown.width(), shown.height()));
    ASSERT_LT((shown.topLeft() - resting).manhattanLength(), 40) << Describe(shown.topLeft());

    const QPoint start = shown.topLeft();
    ASSERT_TRUE(XDoLive(DragPath(start + QPoint(650, 15), GetParam().travel)));
    QRect moved;
    EXPECT_TRUE(WaitFor(
        [&] {
            moved = Painted(WestonScreenshot());
            return moved == shown.translated(GetParam().travel);
        },
        10000))
        << "moved by " << Describe(moved.topLeft() - start) << " for a drag of "
        << Describe(GetParam().travel);
}

INSTANTIATE_TEST_SUITE_P(Travels, WaylandCaptionDrag, testing::ValuesIn(kCaptionDrags),
                         CaseName());

// A move starts at every press on the caption; a double click there still maximises, and
// another restores.
TEST_F(WaylandGameWindow, CaptionDoubleClickMaximisesAndRestores) {
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    const QRect shown = ShownAt(QSize(1400, 800));
    ASSERT_TRUE(AboutTheSize(shown, QSize(1400, 800)));
    const QPoint caption = shown.topLeft() + QPoint(650, 15);
    ASSERT_TRUE(XDoLive({"mousemove", QString::number(caption.x()),
                         QString::number(caption.y()), "click", "--repeat", "2", "--delay", "80",
                         "1"}));
    ASSERT_TRUE(
        WaitFor([&] { return window->isMaximized() && window->size() == kWestonOutput; }, 10000))
        << "a double click on the caption did not maximise";
    ASSERT_TRUE(
        XDoLive({"mousemove", "650", "15", "click", "--repeat", "2", "--delay", "80", "1"}));
    EXPECT_TRUE(WaitFor(
        [&] { return !window->isMaximized() && window->size() == QSize(1400, 800); }, 10000))
        << "a double click on the maximised caption did not restore: maximised "
        << window->isMaximized() << ", " << window->width() << "x" << window->height();
}

} // namespace
