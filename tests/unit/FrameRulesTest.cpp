// The game window frame's rules: hit zones, the resize clamp, where the window opens, what a
// close stores, and the caption layout.
#include "gamewnd/FrameRules.h"

#include "CaseName.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

const QRect kWindow(100, 50, 1264, 685); // L 100, T 50, R 1364, B 735

struct HitCase {
    const char* name;
    QPoint point;
    bool maximised;
    FrameZone expected;
};

class FrameHitTestTable : public testing::TestWithParam<HitCase> {};

TEST_P(FrameHitTestTable, FirstMatchingRuleWins) {
    const HitCase& row = GetParam();
    EXPECT_EQ(FrameHitTest(kWindow, row.point, row.maximised), row.expected);
}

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

TEST(ResizeEdges, CornersDragTwoEdgesAndTheRestNone) {
    EXPECT_EQ(ResizeEdges(FrameZone::TopLeft), Qt::TopEdge | Qt::LeftEdge);
    EXPECT_EQ(ResizeEdges(FrameZone::Bottom), Qt::Edges(Qt::BottomEdge));
    EXPECT_EQ(ResizeEdges(FrameZone::Caption), Qt::Edges());
    EXPECT_EQ(ResizeEdges(FrameZone::Default), Qt::Edges());
}

struct ClampCase {
    const char* name;
    QRect proposed;
    Qt::Edges dragged;
    QRect expected;
};

class ClampResizeTable : public testing::TestWithParam<ClampCase> {};

TEST_P(ClampResizeTable, HoldsTheDraggedEdgesAtTheMinimum) {
    const ClampCase& row = GetParam();
    EXPECT_EQ(ClampResize(row.proposed, row.dragged), row.expected);
}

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

struct PlacementCase {
    const char* name;
    QRect workArea;
    bool fullscreen;
    QSize saved;
    QString gameName;
    GameWindowPlacement expected;
};

class PlaceGameWindowTable : public testing::TestWithParam<PlacementCase> {};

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

INSTANTIATE_TEST_SUITE_P(Settings, PlaceGameWindowTable,
                         testing::Values(PlacementCase{"fullscreen_tavo_opens_normal",
                                                       QRect(0, 0, 1920, 1040),
                                                       true,
                                                       QSize(1600, 900),
                                                       "tavo",
                                                       {QRect(328, 177, 1264, 685), false}},
                                         PlacementCase{"fullscreen_other_game_opens_maximised",
                                                       QRect(0, 0, 1920, 1040),
                                                       true,
                                                       QSize(1600, 900),
                                                       "orvane",
                                                       {QRect(328, 177, 1264, 685), true}},
                                         PlacementCase{"saved_size_centred",
                                                       QRect(0, 0, 1920, 1040),
                                                       false,
                                                       QSize(1400, 800),
                                                       "tavo",
                                                       {QRect(260, 120, 1400, 800), false}},
                                         PlacementCase{"work_area_left_and_top_not_used",
                                                       QRect(200, 40, 1720, 1000),
                                                       false,
                                                       QSize(1400, 800),
                                                       "tavo",
                                                       {QRect(260, 120, 1400, 800), false}},
                                         PlacementCase{
                                             "larger_than_the_screen_truncates_toward_zero",
                                             QRect(0, 0, 1000, 600),
                                             false,
                                             QSize(1265, 687),
                                             "tavo",
                                             {QRect(-132, -43, 1265, 687), false}}),
                         vantel::test::CaseName());

struct StoreCase {
    const char* name;
    QSize outer;
    bool maximised;
    int width, height;
};

class StoreWindowStateTable : public testing::TestWithParam<StoreCase> {};

TEST_P(StoreWindowStateTable, SavesAtLeastTheMinimum) {
    const StoreCase& row = GetParam();
    LocalSettings settings;
    StoreWindowState(settings, row.outer, row.maximised);
    EXPECT_EQ(settings.win_width, row.width);
    EXPECT_EQ(settings.win_height, row.height);
    EXPECT_EQ(settings.win_fullscreen, row.maximised);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, StoreWindowStateTable,
    testing::Values(StoreCase{"small_saves_minimum", {1000, 600}, false, 1264, 685},
                    StoreCase{"large_saves_its_size", {1600, 900}, false, 1600, 900},
                    StoreCase{"narrow_but_tall", {1263, 700}, false, 1264, 700},
                    StoreCase{"maximised", {1920, 1040}, true, 1920, 1040}),
    vantel::test::CaseName());

TEST(TitleLabelText, TitleTwoSpacesAndTheLocalTime) {
    const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7));
    EXPECT_EQ(TitleLabelText("Orvane", at), "Orvane  2026-03-04 05:06:07");
    EXPECT_EQ(TitleLabelText(QString(), at), "  2026-03-04 05:06:07");
}

TEST(CaptionLayout, ButtonsAreAnchoredToTheRightAndTheBrowserFillsTheFrame) {
    EXPECT_EQ(CaptionButtonRect(kCaptionButtons[0], 1264), QRect(1051, 0, 48, 30));
    EXPECT_EQ(CaptionButtonRect(kCaptionButtons[5], 1264), QRect(1225, 0, 39, 30));
    EXPECT_EQ(GameBrowserRect(QSize(1264, 685)), QRect(8, 30, 1248, 647));
}

} // namespace
