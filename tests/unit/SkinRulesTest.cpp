/*
 * Checks the launcher's skin helpers with table-driven cases: where the back dialog is placed in a
 * work area, which image scale a device pixel ratio selects, which system commands are acted on,
 * which colours follow from the game name, which face a button draws in each state, and which
 * horizontal runs of artwork pixels make up the window's shape. Each helper is called with plain
 * values and its result compared with the row's expected value, so no window or image is involved.
 */
#include "skin/SkinRules.h"

#include "CaseName.h"
#include "config/RemoteConfig.h"

#include <gtest/gtest.h>
#include <vector>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

// workArea is a QRect built from x, y, width and height; expected is the top-left corner the
// dialog of the given size should get.
struct PositionCase {
    const char* name;
    QRect workArea;
    QSize size;
    QPoint expected;
};

class BackDialogPlacement : public testing::TestWithParam<PositionCase> {};

// The position is half of what is left when the dialog's size is taken from the work area's
// exclusive right and bottom edges (x + width, y + height), measured from zero, so the work area's
// left and top never enter the result.
TEST_P(BackDialogPlacement, CentresOnExclusiveRightAndBottomEdges) {
    const PositionCase& row = GetParam();
    EXPECT_EQ(BackDialogPosition(row.workArea, row.size), row.expected);
}

// Traced: in the second row the right edge is 60 + 1860 = 1920, so x = (1920 - 935) / 2 = 492, and
// the bottom is 1080, so y = (1080 - 555) / 2 = 262; in the third the bottom is 30 + 738 = 768, so
// y = 213 / 2 = 106; an empty dialog lands on the centre point itself.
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

struct ImageScaleCase {
    const char* name;
    double devicePixelRatio;
    int expected;
};

class SkinImageScales : public testing::TestWithParam<ImageScaleCase> {};

// Any ratio above 1.0, even 1.0001, selects the double-size artwork, and nothing larger is ever
// chosen, so 3.0 still gives 2; a ratio of exactly 1.0 or below gives 1.
TEST_P(SkinImageScales, TwiceTheSizeAboveOne) {
    EXPECT_EQ(SkinImageScale(GetParam().devicePixelRatio), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, SkinImageScales,
    testing::Values(ImageScaleCase{"unscaled", 1.0, 1}, ImageScaleCase{"just_above_one", 1.0001, 2},
                    ImageScaleCase{"laptop_at_125", 1.25, 2},
                    ImageScaleCase{"laptop_at_175", 1.75, 2}, ImageScaleCase{"double", 2.0, 2},
                    ImageScaleCase{"triple", 3.0, 2}, ImageScaleCase{"below_one", 0.5, 1}),
    CaseName{});

struct CommandCase {
    const char* name;
    int command;
    SystemCommandAction expected;
};

class SystemCommands : public testing::TestWithParam<CommandCase> {};

// Only an exact match of the whole command value is classified: the two recognised values map to
// Minimise and Restore, and anything else, including zero, gives None.
TEST_P(SystemCommands, AreComparedWhole) {
    EXPECT_EQ(ClassifySystemCommand(GetParam().command), GetParam().expected);
}

// The low-bits rows differ from the minimise and restore rows only by 0x2 and 0xF in the lowest
// bits, and that alone makes them None.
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

// defaultText is black so that, for the one matching name, LabelTextColour is seen to hand back
// its argument unchanged; every other name gets white label text and a black fore key, while the
// match gets a grey fore key.
TEST_P(GameColours, FollowTheExactGameName) {
    const GameNameCase& row = GetParam();
    const Argb32 defaultText = 0xFF000000u;
    EXPECT_EQ(IsTavoGame(row.gameName), row.isTavo);
    EXPECT_EQ(ForeKeyColour(row.gameName), row.isTavo ? 0xFF808080u : 0xFF000000u);
    EXPECT_EQ(LabelTextColour(row.gameName, defaultText), row.isTavo ? defaultText : 0xFFFFFFFFu);
}

// Only the exact, case-sensitive string tavo matches: a capital letter, a trailing blank, an extra
// letter or the empty string all fall to the other colours.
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
    bool disabledLook;
    bool pressed;
    bool hover;
    bool showAlternate;
    ButtonFace expected;
};

class FaceChoice : public testing::TestWithParam<FaceCase> {};

// The faces follow a fixed precedence: the disabled look gives Grey whatever else is set, then
// pressed beats hover, then hover beats the plain face; showAlternate picks the Alternate family
// at each of those three lower levels.
TEST_P(FaceChoice, PicksOneFacePerState) {
    const FaceCase& row = GetParam();
    EXPECT_EQ(ChooseButtonFace(row.disabledLook, row.pressed, row.hover, row.showAlternate),
              row.expected);
}

INSTANTIATE_TEST_SUITE_P(States, FaceChoice,
                         testing::Values(FaceCase{.name = "plain_standard",
                                                  .disabledLook = false,
                                                  .pressed = false,
                                                  .hover = false,
                                                  .showAlternate = false,
                                                  .expected = ButtonFace::Standard},
                                         FaceCase{.name = "plain_alternate",
                                                  .disabledLook = false,
                                                  .pressed = false,
                                                  .hover = false,
                                                  .showAlternate = true,
                                                  .expected = ButtonFace::Alternate},
                                         FaceCase{.name = "hover_standard",
                                                  .disabledLook = false,
                                                  .pressed = false,
                                                  .hover = true,
                                                  .showAlternate = false,
                                                  .expected = ButtonFace::StandardHover},
                                         FaceCase{.name = "hover_alternate",
                                                  .disabledLook = false,
                                                  .pressed = false,
                                                  .hover = true,
                                                  .showAlternate = true,
                                                  .expected = ButtonFace::AlternateHover},
                                         FaceCase{.name = "pressed_beats_hover",
                                                  .disabledLook = false,
                                                  .pressed = true,
                                                  .hover = true,
                                                  .showAlternate = false,
                                                  .expected = ButtonFace::StandardPressed},
                                         FaceCase{.name = "pressed_alternate",
                                                  .disabledLook = false,
                                                  .pressed = true,
                                                  .hover = false,
                                                  .showAlternate = true,
                                                  .expected = ButtonFace::AlternatePressed},
                                         FaceCase{.name = "disabled_look_beats_everything",
                                                  .disabledLook = true,
                                                  .pressed = true,
                                                  .hover = true,
                                                  .showAlternate = true,
                                                  .expected = ButtonFace::Grey},
                                         FaceCase{.name = "disabled_look_at_rest",
                                                  .disabledLook = true,
                                                  .pressed = false,
                                                  .hover = false,
                                                  .showAlternate = false,
                                                  .expected = ButtonFace::Grey}),
                         CaseName{});

// pixels holds size.height() lines of pixelsPerLine entries each, so a line may carry padding
// beyond size.width(); expected lists rectangles one pixel high, row by row and left to right
// within a row.
struct ShapeCase {
    const char* name;
    QSize size;
    std::vector<Argb32> pixels; // row by row
    qsizetype pixelsPerLine;
    std::vector<QRect> expected;
};

class ShapeOfTheArtwork : public testing::TestWithParam<ShapeCase> {};

// A run is a stretch of adjacent pixels in one row that are at or above kShapeAlphaThreshold; each
// run becomes one rectangle of height 1, and runs in different rows are never joined even when
// they line up.
TEST_P(ShapeOfTheArtwork, KeepsThePixelsAtOrAboveTheThreshold) {
    const ShapeCase& row = GetParam();
    EXPECT_EQ(OpaqueRuns(row.pixels.data(), row.size, row.pixelsPerLine, kShapeAlphaThreshold),
              row.expected);
}

// kAt and kBelow differ only by one step in their top byte, so they sit on either side of the
// threshold, with kAt counted as inside; kClear and kSolid are the two extremes.
constexpr Argb32 kClear = 0x00000000u, kBelow = 0x7F102030u, kAt = 0x80102030u,
                 kSolid = 0xFF405060u;

// In padding_is_skipped the stride is 3 for a width of 2: row 0 reads entries 0 and 1 (clear,
// solid, giving QRect(1, 0, 1, 1)), entry 2 is skipped, and row 1 reads entries 3 and 4 (giving
// QRect(0, 1, 2, 1)). When pixelsPerLine is smaller than the width, as in the last row, the result
// is empty rather than a read that runs across lines.
INSTANTIATE_TEST_SUITE_P(
    Rows, ShapeOfTheArtwork,
    testing::Values(ShapeCase{.name = "threshold_itself_is_inside",
                              .size = {4, 1},
                              .pixels = {kClear, kAt, kBelow, kSolid},
                              .pixelsPerLine = 4,
                              .expected = {QRect(1, 0, 1, 1), QRect(3, 0, 1, 1)}},
                    ShapeCase{.name = "run_reaches_the_right_edge",
                              .size = {3, 1},
                              .pixels = {kBelow, kSolid, kSolid},
                              .pixelsPerLine = 3,
                              .expected = {QRect(1, 0, 2, 1)}},
                    ShapeCase{.name = "rows_are_separate_runs",
                              .size = {2, 2},
                              .pixels = {kSolid, kSolid, kSolid, kClear},
                              .pixelsPerLine = 2,
                              .expected = {QRect(0, 0, 2, 1), QRect(0, 1, 1, 1)}},
                    // Padding at the end of a row is never read as pixels of the next.
                    ShapeCase{.name = "padding_is_skipped",
                              .size = {2, 2},
                              .pixels = {kClear, kSolid, kSolid, kSolid, kSolid, kSolid},
                              .pixelsPerLine = 3,
                              .expected = {QRect(1, 0, 1, 1), QRect(0, 1, 2, 1)}},
                    ShapeCase{.name = "all_transparent_is_empty",
                              .size = {2, 1},
                              .pixels = {kClear, kBelow},
                              .pixelsPerLine = 2,
                              .expected = {}},
                    ShapeCase{.name = "short_lines_are_refused",
                              .size = {3, 1},
                              .pixels = {kSolid, kSolid, kSolid},
                              .pixelsPerLine = 2,
                              .expected = {}}),
    CaseName{});

} // namespace
