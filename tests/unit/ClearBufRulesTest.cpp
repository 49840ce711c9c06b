// The cache cleaner's decisions: the confirmation word, the passes a clearing runs, how keys
// and the button end the dialog, and the dialog-unit layout.
#include "gamewnd/ClearBufRules.h"

#include "CaseName.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

// One row of the pass table: the text typed into the confirmation field, the state of the two
// check boxes, and the ClearPasses that DecideClearPasses must return for them.
struct PassCase {
    const char* name;
    QString text;
    bool browserBox;
    bool flashBox;
    ClearPasses expected;
};

class ClearPassesTable : public testing::TestWithParam<PassCase> {};

// Only the exact word yes unlocks anything, and then each box turns on one pass by itself: the
// browser box the HTTP cache, the flash box the cookies. Any other text gives no pass, whatever
// the boxes say.
TEST_P(ClearPassesTable, RunOnlyCheckedPassesAfterTheExactWord) {
    const PassCase& row = GetParam();
    EXPECT_EQ(DecideClearPasses(row.text, row.browserBox, row.flashBox), row.expected);
}

// The first four rows cross the two boxes with yes. The last six keep both boxes on, so a row with
// no passes can only come from the text: a capital letter, a blank at either end, quotes, an extra
// letter, or no text at all.
INSTANTIATE_TEST_SUITE_P(
    Passes, ClearPassesTable,
    testing::Values(PassCase{.name = "browser_box_clears_the_cache",
                             .text = "yes",
                             .browserBox = true,
                             .flashBox = false,
                             .expected = {.httpCache = true, .cookies = false}},
                    PassCase{.name = "flash_box_deletes_the_cookies",
                             .text = "yes",
                             .browserBox = false,
                             .flashBox = true,
                             .expected = {.httpCache = false, .cookies = true}},
                    PassCase{.name = "both_boxes_both_passes",
                             .text = "yes",
                             .browserBox = true,
                             .flashBox = true,
                             .expected = {.httpCache = true, .cookies = true}},
                    PassCase{.name = "no_box_no_pass",
                             .text = "yes",
                             .browserBox = false,
                             .flashBox = false,
                             .expected = {.httpCache = false, .cookies = false}},
                    PassCase{.name = "capital_y_is_not_yes",
                             .text = "Yes",
                             .browserBox = true,
                             .flashBox = true,
                             .expected = {.httpCache = false, .cookies = false}},
                    PassCase{.name = "leading_space_is_not_trimmed",
                             .text = " yes",
                             .browserBox = true,
                             .flashBox = true,
                             .expected = {.httpCache = false, .cookies = false}},
                    PassCase{.name = "trailing_space_is_not_trimmed",
                             .text = "yes ",
                             .browserBox = true,
                             .flashBox = true,
                             .expected = {.httpCache = false, .cookies = false}},
                    PassCase{.name = "quoted_yes_is_not_yes",
                             .text = "\"yes\"",
                             .browserBox = true,
                             .flashBox = true,
                             .expected = {.httpCache = false, .cookies = false}},
                    PassCase{.name = "longer_word",
                             .text = "yess",
                             .browserBox = true,
                             .flashBox = true,
                             .expected = {.httpCache = false, .cookies = false}},
                    PassCase{.name = "empty_text",
                             .text = "",
                             .browserBox = true,
                             .flashBox = true,
                             .expected = {.httpCache = false, .cookies = false}}),
    vantel::test::CaseName());

// One way of ending the cleaner dialog: a Qt key code or the button, the confirmation text at that
// moment, and the ending expected.
struct EndCase {
    const char* name;
    int key; // 0: the button
    QString text;
    ClearDialogEnd expected;
};

class ClearDialogEndTable : public testing::TestWithParam<EndCase> {};

// Return and keypad Enter clear and close only with exactly yes, and otherwise just close. Escape
// closes even with yes. Other keys, such as Y while typing, leave the dialog open. The button
// clears and closes with yes but, unlike Enter, stays open on any other text, as the row with a
// trailing blank shows.
TEST_P(ClearDialogEndTable, EnterAndTheButtonClearOnlyAfterYes) {
    const EndCase& row = GetParam();
    EXPECT_EQ(row.key ? EndForKey(row.key, row.text) : EndForButton(row.text), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ClearDialogEndTable,
    testing::Values(
        EndCase{"return_with_yes_clears", Qt::Key_Return, "yes", ClearDialogEnd::ClearThenClose},
        EndCase{"keypad_enter_with_yes_clears", Qt::Key_Enter, "yes",
                ClearDialogEnd::ClearThenClose},
        EndCase{"return_with_no_only_closes", Qt::Key_Return, "no", ClearDialogEnd::Close},
        EndCase{"return_with_capital_yes_only_closes", Qt::Key_Return, "Yes",
                ClearDialogEnd::Close},
        EndCase{"escape_with_yes_only_closes", Qt::Key_Escape, "yes", ClearDialogEnd::Close},
        EndCase{"typing_stays", Qt::Key_Y, "ye", ClearDialogEnd::Stay},
        EndCase{"button_with_yes_clears", 0, "yes", ClearDialogEnd::ClearThenClose},
        EndCase{"button_without_yes_stays", 0, "yes ", ClearDialogEnd::Stay}),
    vantel::test::CaseName());

// One conversion: the font measurements that give the base units, a rectangle in dialog units, and
// the pixel rectangle expected.
struct UnitsCase {
    const char* name;
    int letters; // width of A-Z a-z in pixels
    int height;
    QRect units;
    QRect expected;
};

class DialogUnitsTable : public testing::TestWithParam<UnitsCase> {};

// The rows fit this rule. The horizontal base unit is (letters / 26 + 1) / 2 in integer division,
// and the vertical one is the height. x and width scale by base / 4, y and height by height / 8,
// each rounded to the nearest pixel. For 286 and 13 the base unit is 6, so a width of 240 is 240 *
// 6 / 4 = 360 and a height of 106 is 106 * 13 / 8 = 172.25, which gives 172.
TEST_P(DialogUnitsTable, QuarterWidthAndEighthHeightRounded) {
    const UnitsCase& row = GetParam();
    EXPECT_EQ(DialogUnitsToPixels(row.units, DialogBaseUnitsFor(row.letters, row.height)),
              row.expected);
}

// The button row: 139 * 6 / 4 = 208.5 gives 209, 73 * 13 / 8 = 118.625 gives 119, and 14 * 13 / 8
// = 22.75 gives 23. The width is converted on its own, not as right minus left. In the halves row
// a right edge at 22 units would be 33 pixels, one past x = 32, yet the width is 2. For 416 and 19
// the base unit is (16 + 1) / 2 = 8, and 21 * 19 / 8 = 49.875 gives 50.
INSTANTIATE_TEST_SUITE_P(
    Units, DialogUnitsTable,
    testing::Values(
        // The classic 8-point dialog font: 6 by 13 pixel base units.
        UnitsCase{.name = "classic_font_dialog",
                  .letters = 286,
                  .height = 13,
                  .units = {0, 0, 240, 106},
                  .expected = {0, 0, 360, 172}},
        UnitsCase{.name = "classic_font_button",
                  .letters = 286,
                  .height = 13,
                  .units = {139, 73, 50, 14},
                  .expected = {209, 119, 75, 23}},
        // 311 / 26 = 11, (11 + 1) / 2 = 6: the average rounds up.
        UnitsCase{.name = "average_rounds_up",
                  .letters = 311,
                  .height = 13,
                  .units = {4, 8, 4, 8},
                  .expected = {6, 13, 6, 13}},
        // Halves round away from zero: 21 * 6 / 4 = 31.5, 21 * 13 / 8 = 34.125.
        UnitsCase{.name = "halves_round_up",
                  .letters = 286,
                  .height = 13,
                  .units = {21, 21, 1, 1},
                  .expected = {32, 34, 2, 2}},
        UnitsCase{.name = "larger_font_grows",
                  .letters = 416,
                  .height = 19,
                  .units = {34, 21, 72, 10},
                  .expected = {68, 50, 144, 24}}),
    vantel::test::CaseName());

} // namespace
