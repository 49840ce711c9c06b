// The game window frame's rules: hit zones, the resize clamp, moving and resizing by hand,
// where the window opens, what a close stores, and the caption and skin layout.
#include "gamewnd/FrameRules.h"

#include "CaseName.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <QList>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

// The frame counts the right and bottom edges as 100 + 1264 = 1364 and 50 + 685 = 735, one past
// QRect::right() and bottom(), which are 1363 and 734 here.
const QRect kWindow(100, 50, 1264, 685); // L 100, T 50, R 1364, B 735

// A point in screen coordinates, tested against kWindow, the maximised flag, and the zone the
// point must land in.
struct HitCase {
    const char* name;
    QPoint point;
    bool maximised;
    FrameZone expected;
};

class FrameHitTestTable : public testing::TestWithParam<HitCase> {};

// The rows pin the zone widths. 5 pixels inside the left edge is still Left, 6 is Caption. (105,
// 53) is Top even though its x would also pass the left rule, while (102, 52) is TopLeft, so a
// corner is narrower than a side. A point on the right or bottom edge itself belongs to the frame,
// one pixel left of the left edge is Outside, and a maximised window reports Default even on its
// edge.
TEST_P(FrameHitTestTable, FirstMatchingRuleWins) {
    const HitCase& row = GetParam();
    EXPECT_EQ(FrameHitTest(kWindow, row.point, row.maximised), row.expected);
}

// (1359, 730) lies 5 pixels from both the right and the bottom edge, yet it is Right and neither
// Bottom nor BottomRight. A point that no edge claims, such as (700, 60), is Caption, so the free
// surface drags the window.
INSTANTIATE_TEST_SUITE_P(
    Zones, FrameHitTestTable,
    testing::Values(
        HitCase{"five_inside_left_at_mid_height", {105, 400}, false, FrameZone::Left},
        HitCase{"six_inside_left_is_caption", {106, 400}, false, FrameZone::Caption},
        HitCase{"top_rule_before_corner", {105, 53}, false, FrameZone::Top},
        HitCase{"top_left_corner", {102, 52}, false, FrameZone::TopLeft},
        HitCase{"right_edge_itself", {1364, 400}, false, FrameZone::Right},
        HitCase{"right_rule_reaches_bottom_minus_five", {1359, 730}, false, FrameZone::Right},
        HitCase{"bottom_right_corner", {1362, 733}, false, FrameZone::BottomRight},
        HitCase{"bottom_edge", {700, 735}, false, FrameZone::Bottom},
        HitCase{"bottom_left_corner", {100, 735}, false, FrameZone::BottomLeft},
        HitCase{"top_right_corner", {1364, 50}, false, FrameZone::TopRight},
        HitCase{"free_surface_moves", {700, 60}, false, FrameZone::Caption},
        HitCase{"maximised_has_no_zones", {100, 400}, true, FrameZone::Default},
        HitCase{"outside", {99, 400}, false, FrameZone::Outside}),
    vantel::test::CaseName());

// ResizeEdges gives the edges a resize drags for each zone: two for a corner, one for a side, and
// none for Caption or Default.
TEST(ResizeEdges, CornersDragTwoEdgesAndTheRestNone) {
    EXPECT_EQ(ResizeEdges(FrameZone::TopLeft), Qt::TopEdge | Qt::LeftEdge);
    EXPECT_EQ(ResizeEdges(FrameZone::Bottom), Qt::Edges(Qt::BottomEdge));
    EXPECT_EQ(ResizeEdges(FrameZone::Caption), Qt::Edges());
    EXPECT_EQ(ResizeEdges(FrameZone::Default), Qt::Edges());
}

// A rectangle proposed by a resize, the edges being dragged, and the rectangle the clamp must
// return.
struct ClampCase {
    const char* name;
    QRect proposed;
    Qt::Edges dragged;
    QRect expected;
};

class ClampResizeTable : public testing::TestWithParam<ClampCase> {};

// Only a dragged edge moves to reach the 1264 x 685 minimum; the opposite edge stays fixed. A
// dimension that is not dragged is left alone even below the minimum, as the right-edge row keeps
// its height of 500.
TEST_P(ClampResizeTable, HoldsTheDraggedEdgesAtTheMinimum) {
    const ClampCase& row = GetParam();
    EXPECT_EQ(ClampResize(row.proposed, row.dragged), row.expected);
}

// In the bottom-left row the right edge at 300 + 1000 = 1300 stays, so x becomes 1300 - 1264 = 36.
// The top at 20 stays and the height grows to 685.
INSTANTIATE_TEST_SUITE_P(
    Edges, ClampResizeTable,
    testing::Values(
        // The bottom-right corner (1400, 900) stays where it is.
        ClampCase{"top_left_corner_keeps_bottom_right", QRect(QPoint(500, 400), QPoint(1399, 899)),
                  Qt::TopEdge | Qt::LeftEdge, QRect(1400 - 1264, 900 - 685, 1264, 685)},
        ClampCase{"right_edge_only_corrects_width", QRect(0, 0, 1000, 500), Qt::RightEdge,
                  QRect(0, 0, 1264, 500)},
        ClampCase{"bottom_edge_only_corrects_height", QRect(10, 10, 1000, 500), Qt::BottomEdge,
                  QRect(10, 10, 1000, 685)},
        ClampCase{"bottom_left_corner", QRect(300, 20, 1000, 500), Qt::BottomEdge | Qt::LeftEdge,
                  QRect(36, 20, 1264, 685)},
        ClampCase{"large_enough_is_untouched", QRect(0, 0, 1600, 900), Qt::TopEdge | Qt::LeftEdge,
                  QRect(0, 0, 1600, 900)}),
    vantel::test::CaseName());

// The zone held at press time, the pointer's travel since then, and the window rectangle that must
// result.
struct DragCase {
    const char* name;
    FrameZone zone;
    QPoint delta;
    QRect expected;
};

class DragGeometryTable : public testing::TestWithParam<DragCase> {};

// The window at (100, 50), 1400 x 800: right edge 1500, bottom edge 850.
TEST_P(DragGeometryTable, FollowsThePointerHeldAtTheMinimum) {
    // Caption moves the window by the whole delta. A side uses only its own axis, so the right
    // edge ignores the vertical 99. A left drag keeps the right edge at 1500, so 60 pixels to the
    // right give x 160 and width 1340.
    const DragCase& row = GetParam();
    EXPECT_EQ(DragGeometry(QRect(100, 50, 1400, 800), row.zone, row.delta), row.expected);
}

// A dragged corner stops at 1264 x 685. A top-left drag of (500, 500) would leave 900 x 300, so x
// is held at 1500 - 1264 = 236 and y at 850 - 685 = 165. A bottom edge dragged above the top would
// make the height -100, which is raised to 685. Default changes nothing.
INSTANTIATE_TEST_SUITE_P(
    ByHand, DragGeometryTable,
    testing::Values(
        DragCase{"caption_moves_whole", FrameZone::Caption, {-30, 20}, QRect(70, 70, 1400, 800)},
        DragCase{"right_edge_widens", FrameZone::Right, {50, 99}, QRect(100, 50, 1450, 800)},
        DragCase{
            "left_edge_keeps_the_right_edge", FrameZone::Left, {60, 0}, QRect(160, 50, 1340, 800)},
        DragCase{"top_left_past_the_minimum_stops_there",
                 FrameZone::TopLeft,
                 {500, 500},
                 QRect(1500 - 1264, 850 - 685, 1264, 685)},
        DragCase{"bottom_dragged_above_the_top",
                 FrameZone::Bottom,
                 {0, -900},
                 QRect(100, 50, 1400, 685)},
        DragCase{
            "maximised_window_stays", FrameZone::Default, {40, 40}, QRect(100, 50, 1400, 800)}),
    vantel::test::CaseName());

// A work area, the stored settings, the game's name, and the geometry and maximised flag
// PlaceGameWindow must return.
struct PlacementCase {
    const char* name;
    QRect workArea;
    bool fullscreen;
    QSize saved;
    QString gameName;
    GameWindowPlacement expected;
};

class PlaceGameWindowTable : public testing::TestWithParam<PlacementCase> {};

// Centring halves the space up to the work area's right and bottom edges and ignores its left and
// top. With 1920 x 1040 and 1400 x 800, x = (1920 - 1400) / 2 = 260 and y = (1040 - 800) / 2 =
// 120. The area (200, 40, 1720, 1000) also ends at 1920 and 1040, so it gives the same place.
TEST_P(PlaceGameWindowTable, CentresByTheWorkAreasRightAndBottom) {
    const PlacementCase& row = GetParam();
    LocalSettings settings;
    settings.win_fullscreen = row.fullscreen;
    settings.win_width = row.saved.width();
    settings.win_height = row.saved.height();
    const GameWindowPlacement placement = PlaceGameWindow(row.workArea, settings, row.gameName);
    EXPECT_EQ(placement.geometry, row.expected.geometry);
    EXPECT_EQ(placement.maximised, row.expected.maximised);
}

// A stored fullscreen flag opens the window at the minimum size, centred at (1920 - 1264) / 2 =
// 328 and (1040 - 685) / 2 = 177. The tavo row then stays normal, while the orvane row opens
// maximised over the same geometry. In the odd-margin row, (1919 - 1264) / 2 = 327.5 becomes 327
// and (1041 - 685) / 2 = 178.
INSTANTIATE_TEST_SUITE_P(
    Settings, PlaceGameWindowTable,
    testing::Values(
        PlacementCase{.name = "fullscreen_tavo_opens_normal",
                      .workArea = QRect(0, 0, 1920, 1040),
                      .fullscreen = true,
                      .saved = QSize(1600, 900),
                      .gameName = "tavo",
                      .expected = {.geometry = QRect(328, 177, 1264, 685), .maximised = false}},
        PlacementCase{.name = "fullscreen_other_game_opens_maximised",
                      .workArea = QRect(0, 0, 1920, 1040),
                      .fullscreen = true,
                      .saved = QSize(1600, 900),
                      .gameName = "orvane",
                      .expected = {.geometry = QRect(328, 177, 1264, 685), .maximised = true}},
        PlacementCase{.name = "saved_size_centred",
                      .workArea = QRect(0, 0, 1920, 1040),
                      .fullscreen = false,
                      .saved = QSize(1400, 800),
                      .gameName = "tavo",
                      .expected = {.geometry = QRect(260, 120, 1400, 800), .maximised = false}},
        PlacementCase{.name = "work_area_left_and_top_not_used",
                      .workArea = QRect(200, 40, 1720, 1000),
                      .fullscreen = false,
                      .saved = QSize(1400, 800),
                      .gameName = "tavo",
                      .expected = {.geometry = QRect(260, 120, 1400, 800), .maximised = false}},
        // Larger than the work area: it opened at (-132, -43), caption off the screen; now it
        // takes the work area (GameWindowFitTest holds the screens and scales).
        PlacementCase{.name = "larger_than_the_screen_takes_the_work_area",
                      .workArea = QRect(0, 0, 1000, 600),
                      .fullscreen = false,
                      .saved = QSize(1265, 687),
                      .gameName = "tavo",
                      .expected = {.geometry = QRect(0, 0, 1000, 600), .maximised = false}},
        // Truncation toward zero where the centred position is odd.
        PlacementCase{.name = "odd_margin_truncates",
                      .workArea = QRect(0, 0, 1919, 1041),
                      .fullscreen = false,
                      .saved = QSize(1264, 685),
                      .gameName = "tavo",
                      .expected = {.geometry = QRect(327, 178, 1264, 685), .maximised = false}}),
    vantel::test::CaseName());

// The window's outer size at close, whether it was maximised, and the width and height that must
// land in LocalSettings.
struct StoreCase {
    const char* name;
    QSize outer;
    bool maximised;
    int width;
    int height;
};

class StoreWindowStateTable : public testing::TestWithParam<StoreCase> {};

// Each dimension is raised to the minimum on its own, so 1263 x 700 is stored as 1264 x 700. The
// maximised flag goes into win_fullscreen, and the maximised row stores its outer size of 1920 x
// 1040 unchanged.
TEST_P(StoreWindowStateTable, SavesAtLeastTheMinimum) {
    const StoreCase& row = GetParam();
    LocalSettings settings;
    StoreWindowState(settings, row.outer, row.maximised);
    EXPECT_EQ(settings.win_width, row.width);
    EXPECT_EQ(settings.win_height, row.height);
    EXPECT_EQ(settings.win_fullscreen, row.maximised);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StoreWindowStateTable,
                         testing::Values(StoreCase{.name = "small_saves_minimum",
                                                   .outer = {1000, 600},
                                                   .maximised = false,
                                                   .width = 1264,
                                                   .height = 685},
                                         StoreCase{.name = "large_saves_its_size",
                                                   .outer = {1600, 900},
                                                   .maximised = false,
                                                   .width = 1600,
                                                   .height = 900},
                                         StoreCase{.name = "narrow_but_tall",
                                                   .outer = {1263, 700},
                                                   .maximised = false,
                                                   .width = 1264,
                                                   .height = 700},
                                         StoreCase{.name = "maximised",
                                                   .outer = {1920, 1040},
                                                   .maximised = true,
                                                   .width = 1920,
                                                   .height = 1040}),
                         vantel::test::CaseName());

// The previous press if there was one, the new press as a position and a time in milliseconds, and
// whether the new press completes a double click.
struct SecondClickCase {
    const char* name;
    std::optional<FramePress> previous;
    FramePress press;
    bool second;
};

class SecondClickTable : public testing::TestWithParam<SecondClickCase> {};

// Qt's own rule for a double click: sooner than the interval, within the distance on each axis.
TEST_P(SecondClickTable, SoonAndNearTheFirstPress) {
    // With 400 ms and 5 pixels, a gap of 399 ms with an offset of (5, -5) still counts. A gap of
    // 400 ms or an offset of 6 pixels does not. A missing previous press never counts, and a gap
    // of -100 ms is refused rather than taken as soon.
    EXPECT_EQ(IsSecondClick(GetParam().previous, GetParam().press, 400, 5), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, SecondClickTable,
    testing::Values(
        SecondClickCase{"first_press", std::nullopt, {{100, 10}, 1000}, false},
        SecondClickCase{"same_place_soon", FramePress{{100, 10}, 1000}, {{100, 10}, 1200}, true},
        SecondClickCase{"at_the_distance", FramePress{{100, 10}, 1000}, {{105, 5}, 1399}, true},
        SecondClickCase{"past_the_distance", FramePress{{100, 10}, 1000}, {{106, 10}, 1100},
                        false},
        SecondClickCase{"at_the_interval", FramePress{{100, 10}, 1000}, {{100, 10}, 1400}, false},
        // A clock that went back (a second source of events) is no double click.
        SecondClickCase{"earlier_than_the_first", FramePress{{100, 10}, 1000}, {{100, 10}, 900},
                        false}),
    vantel::test::CaseName());

// The time is written as yyyy-MM-dd HH:mm:ss with zero-padded fields. An empty title still leaves
// the two spaces in front.
TEST(TitleLabelText, TitleTwoSpacesAndTheLocalTime) {
    const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7));
    EXPECT_EQ(TitleLabelText("Orvane", at), "Orvane  2026-03-04 05:06:07");
    EXPECT_EQ(TitleLabelText(QString(), at), "  2026-03-04 05:06:07");
}

TEST(CaptionLayout, ButtonsAreAnchoredToTheRightAndTheBrowserFillsTheFrame) {
    // Buttons are placed from the right edge of the client width: button 5 ends at 1225 + 39 =
    // 1264 and button 0 starts 213 pixels before it. Both are 30 pixels high, the height of the
    // band above the browser.
    EXPECT_EQ(CaptionButtonRect(kCaptionButtons[0], 1264), QRect(1051, 0, 48, 30));
    EXPECT_EQ(CaptionButtonRect(kCaptionButtons[5], 1264), QRect(1225, 0, 39, 30));
    // The browser leaves 8 pixels at the left, right and bottom and 30 at the top: 1264 - 16 =
    // 1248 and 685 - 30 - 8 = 647.
    EXPECT_EQ(GameBrowserRect(QSize(1264, 685)), QRect(8, 30, 1248, 647));
}

TEST(SkinLayout, PiecesCoverTheFrameExactlyOnceAndLeaveTheInteriorToTheBrowser) {
    // Two client sizes, so a piece laid out only for the minimum would fail at 1920 x 1040.
    for (const QSize client : {QSize(1264, 685), QSize(1920, 1040)}) {
        // One counter per client pixel, indexed by y * width + x.
        QList<int> covered(client.width() * client.height(), 0);
        // The window icon (the last piece) lies on the caption band; the others tile the frame.
        for (int i = 0; i + 1 < int(std::size(kSkinPieces)); ++i) {
            // QRect bounds are inclusive, so the loops run up to right() and bottom().
            const QRect piece = SkinPieceRect(i, client);
            for (int y = piece.top(); y <= piece.bottom(); ++y)
                for (int x = piece.left(); x <= piece.right(); ++x)
                    ++covered[y * client.width() + x];
        }
        const QRect browser = GameBrowserRect(client);
        for (int y = 0; y < client.height(); ++y) {
            for (int x = 0; x < client.width(); ++x) {
                // Each frame pixel must be covered exactly once, so any gap or overlap between
                // pieces fails, and no piece may reach into the browser rectangle.
                const int expected = browser.contains(x, y) ? 0 : 1;
                ASSERT_EQ(covered[y * client.width() + x], expected)
                    << "at " << x << "," << y << " of " << client.width() << "x" << client.height();
            }
        }
    }
    // Piece 8 sits 3 pixels in from the top-left corner and is 24 pixels square, so it ends at 27,
    // inside the 30-pixel band above the browser.
    EXPECT_EQ(SkinPieceRect(8, QSize(1264, 685)), QRect(3, 3, 24, 24));
}

} // namespace
