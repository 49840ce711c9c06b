// The cache cleaner's decisions: the confirmation word, the passes a clearing runs, how keys
// and the button end the dialog, and the dialog-unit layout.
#include "gamewnd/ClearBufRules.h"

#include "CaseName.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

// A row of the passes table: the typed confirmation, the two boxes' states, and the passes
// DecideClearPasses must return, browser pass first and flash pass second, as the row names pair
// them.
struct PassCase {
    const char* name;
    QString text;
    bool browserBox;
    bool flashBox;
    ClearPasses expected;
};

class ClearPassesTable : public testing::TestWithParam<PassCase> {};

// Only the exact lowercase word yields passes, and then just the checked ones; a case change, a
// space on either side, quotes, an extra letter or empty text yield none even with both boxes
// checked.
TEST_P(ClearPassesTable, RunOnlyCheckedPassesAfterTheExactWord) {
    const PassCase& row = GetParam();
    EXPECT_EQ(DecideClearPasses(row.text, row.browserBox, row.flashBox), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, ClearPassesTable,
    testing::Values(PassCase{"browser_box_clears_the_cache", "yes", true, false, {true, false}},
                    PassCase{"flash_box_deletes_the_cookies", "yes", false, true, {false, true}},
                    PassCase{"both_boxes_both_passes", "yes", true, true, {true, true}},
                    PassCase{"no_box_no_pass", "yes", false, false, {false, false}},
                    PassCase{"capital_y_is_not_yes", "Yes", true, true, {false, false}},
                    PassCase{"leading_space_is_not_trimmed", " yes", true, true, {false, false}},
                    PassCase{"trailing_space_is_not_trimmed", "yes ", true, true, {false, false}},
                    PassCase{"quoted_yes_is_not_yes", "\"yes\"", true, true, {false, false}},
                    PassCase{"longer_word", "yess", true, true, {false, false}},
                    PassCase{"empty_text", "", true, true, {false, false}}),
    vantel::test::CaseName());

struct EndCase {
    const char* name;
    int key; // 0: the button
    QString text;
    ClearDialogEnd expected;
};

class ClearDialogEndTable : public testing::TestWithParam<EndCase> {};

// A nonzero key goes through EndForKey, zero through EndForButton. Return and keypad Enter clear
// only after the exact word and otherwise just close; Escape closes without clearing even after
// it; another key keeps the dialog open, as does the button without the exact word.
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

// letters and height measure the dialog font; units is a rectangle in dialog units, expected the
// pixel rectangle it must become.
struct UnitsCase {
    const char* name;
    int letters; // width of A-Z a-z in pixels
    int height;
    QRect units;
    QRect expected;
};

class DialogUnitsTable : public testing::TestWithParam<UnitsCase> {};

// letters spans 52 letters, so letters / 26 is twice the average width and (that + 1) / 2 halves
// it rounding up; height is the vertical base unit. Classic dialog: 240 * 6 / 4 = 360 wide, 106 *
// 13 / 8 = 172.25, rounded to 172 high.
TEST_P(DialogUnitsTable, QuarterWidthAndEighthHeightRounded) {
    const UnitsCase& row = GetParam();
    EXPECT_EQ(DialogUnitsToPixels(row.units, DialogBaseUnitsFor(row.letters, row.height)),
              row.expected);
}

// In the larger row 416 / 26 = 16 and (16 + 1) / 2 = 8, so x 34 gives 34 * 8 / 4 = 68 and y 21
// gives 21 * 19 / 8 = 49.875, rounded to 50.
INSTANTIATE_TEST_SUITE_P(
    Units, DialogUnitsTable,
    testing::Values(
        // The classic 8-point dialog font: 6 by 13 pixel base units.
        UnitsCase{"classic_font_dialog", 286, 13, {0, 0, 240, 106}, {0, 0, 360, 172}},
        UnitsCase{"classic_font_button", 286, 13, {139, 73, 50, 14}, {209, 119, 75, 23}},
        // 311 / 26 = 11, (11 + 1) / 2 = 6: the average rounds up.
        UnitsCase{"average_rounds_up", 311, 13, {4, 8, 4, 8}, {6, 13, 6, 13}},
        // Halves round away from zero: 21 * 6 / 4 = 31.5, 21 * 13 / 8 = 34.125.
        UnitsCase{"halves_round_up", 286, 13, {21, 21, 1, 1}, {32, 34, 2, 2}},
        UnitsCase{"larger_font_grows", 416, 19, {34, 21, 72, 10}, {68, 50, 144, 24}}),
    vantel::test::CaseName());

} // namespace
