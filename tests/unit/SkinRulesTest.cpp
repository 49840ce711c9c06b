#include "skin/SkinRules.h"

#include "CaseName.h"
#include "config/RemoteConfig.h"

#include <gtest/gtest.h>
#include <vector>

using namespace vantel;
using namespace vantel::test;

namespace {

struct PositionCase {
    const char* name;
    QRect workArea;
    QSize size;
    QPoint expected;
};

class BackDialogPlacement : public testing::TestWithParam<PositionCase> {};

TEST_P(BackDialogPlacement, CentresOnExclusiveRightAndBottomEdges) {
    const PositionCase& row = GetParam();
    EXPECT_EQ(BackDialogPosition(row.workArea, row.size), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    WorkAreas, BackDialogPlacement,
    testing::Values(
        PositionCase{"full_hd_work_area", {0, 0, 1920, 1040}, {935, 555}, {492, 242}},
        // Only the right and bottom edges count: a taskbar on the left shifts nothing.
        PositionCase{"left_taskbar_is_ignored", {60, 0, 1860, 1080}, {935, 555}, {492, 262}},
        PositionCase{"centred_between_zero_and_bottom_below_top_taskbar",
                     {0, 30, 1024, 738},
                     {935, 555},
                     {44, 106}},
        // -135 / 2 is -67 when truncated toward zero (flooring would give -68).
        PositionCase{
            "negative_half_truncates_toward_zero", {0, 0, 800, 600}, {935, 555}, {-67, 22}},
        PositionCase{"empty_image_sits_at_the_centre", {0, 0, 1366, 728}, {0, 0}, {683, 364}}),
    CaseName{});

struct CommandCase {
    const char* name;
    int command;
    SystemCommandAction expected;
};

class SystemCommands : public testing::TestWithParam<CommandCase> {};

TEST_P(SystemCommands, AreComparedWhole) {
    EXPECT_EQ(ClassifySystemCommand(GetParam().command), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SystemCommands,
    testing::Values(CommandCase{"minimise", 0xF020, SystemCommandAction::Minimise},
                    CommandCase{"restore", 0xF120, SystemCommandAction::Restore},
                    CommandCase{"restore_with_low_bits_set", 0xF122, SystemCommandAction::None},
                    CommandCase{"minimise_with_low_bits_set", 0xF02F, SystemCommandAction::None},
                    CommandCase{"drag_by_caption", 0xF012, SystemCommandAction::None},
                    CommandCase{"close", 0xF060, SystemCommandAction::None},
                    CommandCase{"zero", 0, SystemCommandAction::None}),
    CaseName{});

struct GameNameCase {
    const char* name;
    QString gameName;
    bool isTavo;
};

class GameColours : public testing::TestWithParam<GameNameCase> {};

TEST_P(GameColours, FollowTheExactGameName) {
    const GameNameCase& row = GetParam();
    const Argb32 defaultText = 0xFF000000u;
    EXPECT_EQ(IsTavoGame(row.gameName), row.isTavo);
    EXPECT_EQ(ForeKeyColour(row.gameName), row.isTavo ? 0xFF808080u : 0xFF000000u);
    EXPECT_EQ(LabelTextColour(row.gameName, defaultText), row.isTavo ? defaultText : 0xFFFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Names, GameColours,
                         testing::Values(GameNameCase{"tavo", "tavo", true},
                                         GameNameCase{"capitalised", "Tavo", false},
                                         GameNameCase{"trailing_blank", "tavo ", false},
                                         GameNameCase{"longer", "tavox", false},
                                         GameNameCase{"empty", "", false},
                                         GameNameCase{"another_game", "orvane", false}),
                         CaseName{});

struct FaceCase {
    const char* name;
    bool disabledLook, pressed, hover, showAlternate;
    ButtonFace expected;
};

class FaceChoice : public testing::TestWithParam<FaceCase> {};

TEST_P(FaceChoice, PicksOneFacePerState) {
    const FaceCase& row = GetParam();
    EXPECT_EQ(ChooseButtonFace(row.disabledLook, row.pressed, row.hover, row.showAlternate),
              row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    States, FaceChoice,
    testing::Values(
        FaceCase{"plain_standard", false, false, false, false, ButtonFace::Standard},
        FaceCase{"plain_alternate", false, false, false, true, ButtonFace::Alternate},
        FaceCase{"hover_standard", false, false, true, false, ButtonFace::StandardHover},
        FaceCase{"hover_alternate", false, false, true, true, ButtonFace::AlternateHover},
        FaceCase{"pressed_beats_hover", false, true, true, false, ButtonFace::StandardPressed},
        FaceCase{"pressed_alternate", false, true, false, true, ButtonFace::AlternatePressed},
        FaceCase{"disabled_look_beats_everything", true, true, true, true, ButtonFace::Grey},
        FaceCase{"disabled_look_at_rest", true, false, false, false, ButtonFace::Grey}),
    CaseName{});

struct ShapeCase {
    const char* name;
    QSize size;
    std::vector<Argb32> pixels; // row by row
    qsizetype pixelsPerLine;
    std::vector<QRect> expected;
};

class ShapeOfTheArtwork : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeOfTheArtwork, KeepsThePixelsAtOrAboveTheThreshold) {
    const ShapeCase& row = GetParam();
    EXPECT_EQ(OpaqueRuns(row.pixels.data(), row.size, row.pixelsPerLine, kShapeAlphaThreshold),
              row.expected);
}

constexpr Argb32 kClear = 0x00000000u, kBelow = 0x7F102030u, kAt = 0x80102030u,
                 kSolid = 0xFF405060u;

INSTANTIATE_TEST_SUITE_P(
    Rows, ShapeOfTheArtwork,
    testing::Values(
        ShapeCase{"threshold_itself_is_inside",
                  {4, 1},
                  {kClear, kAt, kBelow, kSolid},
                  4,
                  {QRect(1, 0, 1, 1), QRect(3, 0, 1, 1)}},
        ShapeCase{
            "run_reaches_the_right_edge", {3, 1}, {kBelow, kSolid, kSolid}, 3, {QRect(1, 0, 2, 1)}},
        ShapeCase{"rows_are_separate_runs",
                  {2, 2},
                  {kSolid, kSolid, kSolid, kClear},
                  2,
                  {QRect(0, 0, 2, 1), QRect(0, 1, 1, 1)}},
        // Padding at the end of a row is never read as pixels of the next.
        ShapeCase{"padding_is_skipped",
                  {2, 2},
                  {kClear, kSolid, kSolid, kSolid, kSolid, kSolid},
                  3,
                  {QRect(1, 0, 1, 1), QRect(0, 1, 2, 1)}},
        ShapeCase{"all_transparent_is_empty", {2, 1}, {kClear, kBelow}, 2, {}},
        ShapeCase{"short_lines_are_refused", {3, 1}, {kSolid, kSolid, kSolid}, 2, {}}),
    CaseName{});

} // namespace
