// The game window on the screens players have: every work area, scale and stored size gives a
// window inside the work area, caption included, at least as large as the minimum allows.
#include "gamewnd/GameWindowFit.h"

#include "CaseName.h"
#include "QtPrinters.h"
#include "config/LocalSettings.h"
#include "gamewnd/FrameRules.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

// A screen in device pixels and the work area its panels leave, as Qt reports it in logical
// pixels at a scale (each edge rounded, as Qt's high-DPI scaling does).
struct Screen {
    const char* name;
    QRect workAreaPixels;
};
constexpr Screen kScreens[] = {
    {"1080p_bare", QRect(0, 0, 1920, 1080)},
    {"1080p_bottom_panel", QRect(0, 0, 1920, 1032)},
    {"768p_top_bar", QRect(0, 27, 1366, 741)},
    {"900p_left_dock", QRect(64, 0, 1536, 900)},
    {"right_of_another_screen", QRect(1920, 0, 1600, 900)},
};
constexpr double kScales[] = {1, 1.25, 1.5, 1.75, 2};

QRect Logical(const QRect& pixels, double scale) {
    const auto at = [scale](int v) { return int(std::lround(v / scale)); };
    return QRect(QPoint(at(pixels.left()), at(pixels.top())),
                 QPoint(at(pixels.right() + 1) - 1, at(pixels.bottom() + 1) - 1));
}

struct Stored {
    const char* name;
    bool fullscreen;
    QSize size;
};
constexpr Stored kStored[] = {
    {"minimum", false, QSize(1264, 685)},
    {"large", false, QSize(1600, 900)},
    {"from_a_bigger_screen", false, QSize(2560, 1440)},
    {"fullscreen", true, QSize(1264, 685)},
};

TEST(GameWindowFit, AlwaysInsideTheWorkAreaWithItsCaption) {
    for (const Screen& screen : kScreens) {
        for (const double scale : kScales) {
            for (const Stored& stored : kStored) {
                const QRect work = Logical(screen.workAreaPixels, scale);
                SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(scale) + ", " +
                             stored.name);
                LocalSettings settings;
                settings.win_fullscreen = stored.fullscreen;
                settings.win_width = stored.size.width();
                settings.win_height = stored.size.height();
                const QRect placed = PlaceGameWindow(work, settings, "tavo").geometry;
                const QSize minimum = GameWindowMinimum(work.size(), kGameWindowMinimum);

                EXPECT_TRUE(work.contains(placed)) << placed.x() << "," << placed.y() << " "
                                                   << placed.width() << "x" << placed.height();
                const QRect caption(placed.topLeft(), QSize(placed.width(), kCaptionHeight));
                EXPECT_TRUE(work.contains(caption));
                // The window manager may shrink the window onto the work area, no further.
                EXPECT_TRUE(minimum.width() <= work.width() && minimum.height() <= work.height());
                EXPECT_GE(placed.width(), minimum.width());
                EXPECT_GE(placed.height(), minimum.height());
                // Where the stored size fits, the window has it; the frame's minimum is
                // lowered only where it does not fit.
                const QSize wanted = stored.fullscreen ? kGameWindowMinimum : stored.size;
                if (wanted.width() <= work.width() && wanted.height() <= work.height()) {
                    EXPECT_EQ(placed.size(), wanted);
                }
                if (kGameWindowMinimum.width() <= work.width() &&
                    kGameWindowMinimum.height() <= work.height()) {
                    EXPECT_EQ(minimum, kGameWindowMinimum);
                }
            }
        }
    }
}

struct FitCase {
    const char* name;
    QRect workArea;
    QSize size;
    QRect expected;
    QSize minimum;
};

class FitIntoWorkAreaTable : public testing::TestWithParam<FitCase> {};

TEST_P(FitIntoWorkAreaTable, PlacesAndHoldsTheMinimum) {
    const FitCase& row = GetParam();
    EXPECT_EQ(FitIntoWorkArea(row.workArea, row.size, kGameWindowMinimum), row.expected);
    EXPECT_EQ(GameWindowMinimum(row.workArea.size(), kGameWindowMinimum), row.minimum);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FitIntoWorkAreaTable,
    testing::Values(
        // The panel's centring where everything fits.
        FitCase{.name = "fits_centred",
                .workArea = QRect(0, 0, 1920, 1040),
                .size = {1400, 800},
                .expected = QRect(260, 120, 1400, 800),
                .minimum = {1264, 685}},
        // 1920 x 1080 at 200 %: it opened 1264 x 685 at (-152, -72), caption off the top.
        FitCase{.name = "1080p_at_200",
                .workArea = QRect(0, 0, 960, 540),
                .size = {1264, 685},
                .expected = QRect(0, 0, 960, 540),
                .minimum = {960, 540}},
        FitCase{.name = "1080p_at_175",
                .workArea = QRect(0, 0, 1097, 617),
                .size = {1600, 900},
                .expected = QRect(0, 0, 1097, 617),
                .minimum = {1097, 617}},
        // 1366 x 768 at 125 % with a top bar: only the height is short.
        FitCase{.name = "768p_at_125",
                .workArea = QRect(0, 22, 1093, 592),
                .size = {1264, 685},
                .expected = QRect(0, 22, 1093, 592),
                .minimum = {1093, 592}},
        FitCase{.name = "only_the_height_short",
                .workArea = QRect(0, 0, 1600, 600),
                .size = {1264, 685},
                .expected = QRect(168, 0, 1264, 600),
                .minimum = {1264, 600}},
        // The centring ignores the left and top: a wide dock would cover the window's left.
        FitCase{.name = "left_dock_pushes_right",
                .workArea = QRect(400, 0, 1520, 1040),
                .size = {1400, 800},
                .expected = QRect(400, 120, 1400, 800),
                .minimum = {1264, 685}},
        // A second screen to the right: centring by the right edge alone lands on the first.
        FitCase{.name = "screen_right_of_another",
                .workArea = QRect(1920, 0, 1600, 900),
                .size = {1264, 685},
                .expected = QRect(1920, 107, 1264, 685),
                .minimum = {1264, 685}},
        FitCase{.name = "smaller_than_the_minimum_grows",
                .workArea = QRect(0, 0, 1920, 1040),
                .size = {800, 500},
                .expected = QRect(328, 177, 1264, 685),
                .minimum = {1264, 685}}),
    vantel::test::CaseName());

} // namespace
