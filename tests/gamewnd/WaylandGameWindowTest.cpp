// The game window under a real Wayland compositor: weston's headless back end, started by this
// test with its own runtime folder. The compositor places the window; it opens at the saved
// size, maximises to the whole output, restores, and its close saves the settings.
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

using namespace vantel;
using namespace vantel::test;

namespace {

// The part of the screen that is not the desktop's plain colour.
QRect Painted(const QImage& screen) {
    QRect box;
    for (int y = 0; y < screen.height(); y += 2)
        for (int x = 0; x < screen.width(); x += 2)
            if (screen.pixel(x, y) != kWestonDesktopColour)
                box |= QRect(x, y, 2, 2);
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

} // namespace
