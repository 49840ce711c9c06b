// One line of the local settings file and the fields it sets.
#include "config/LocalSettings.h"

#include "CaseName.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

struct LineCase {
    const char* name;
    const char* line;
    LocalSettings expected;
};

// Builds a default LocalSettings and applies one change, so each expected value differs from the
// defaults only in what its lambda sets.
LocalSettings With(auto change) {
    LocalSettings settings;
    change(settings);
    return settings;
}

class SettingsLineTest : public ::testing::TestWithParam<LineCase> {};

// Each line is applied to fresh defaults, so any field the line does not name must stay unchanged.
TEST_P(SettingsLineTest, SetsTheFieldsItNames) {
    LocalSettings settings;
    ApplySettingsLine(QString::fromUtf8(GetParam().line), settings);
    EXPECT_EQ(settings, GetParam().expected) << GetParam().line;
}

// A field is set when the line contains its key with matching case. Its value is the line with
// every "key=" removed, so "#server_id=7" gives "#7", and a line without '=' keeps its whole text.
// Numbers are read as leading integers, and win_fullscreen=2 leaves the default. Invalid UTF-8 is
// kept as QString::fromUtf8 converts it, not refused.
const LineCase kLineCases[] = {
    {"version", "version=1.0.0.11", With([](auto& s) { s.version = "1.0.0.11"; })},
    {"blank_kept_after_equals", "version= 1.0.0.11",
     With([](auto& s) { s.version = " 1.0.0.11"; })},
    {"fullscreen_two", "win_fullscreen=2", With([](auto&) {})},
    {"fullscreen_zero", "win_fullscreen=0", With([](auto& s) { s.win_fullscreen = false; })},
    {"fullscreen_negative", "win_fullscreen=-1", With([](auto& s) { s.win_fullscreen = false; })},
    {"fullscreen_word", "win_fullscreen=yes", With([](auto& s) { s.win_fullscreen = false; })},
    {"width_text", "win_width=abc", With([](auto& s) { s.win_width = 0; })},
    {"width_with_unit", "win_width=1300px", With([](auto& s) { s.win_width = 1300; })},
    {"height_huge", "win_height=123456789012", With([](auto& s) { s.win_height = 2147483647; })},
    {"key_inside_line", "#server_id=7", With([](auto& s) { s.server_id = "#7"; })},
    {"every_occurrence_removed", "server_id=server_id=9", With([](auto& s) { s.server_id = "9"; })},
    {"other_case_ignored", "Version=1.0", With([](auto&) {})},
    {"key_as_value", "platform=version", With([](auto& s) {
         // "platform=version" holds both keys. Version takes the whole line because "version="
         // never occurs in it, and platform takes what is left after "platform=".
         s.version = "platform=version";
         s.platform = "version";
     })},
    {"empty_line", "", With([](auto&) {})},
    {"no_equals", "server_id", With([](auto& s) { s.server_id = "server_id"; })},
    {"comment", "; a comment", With([](auto&) {})},
    {"not_utf8", "server_id=\xff\xfe",
     With([](auto& s) { s.server_id = "\xEF\xBF\xBD\xEF\xBF\xBD"; })},
};

INSTANTIATE_TEST_SUITE_P(Lines, SettingsLineTest, ::testing::ValuesIn(kLineCases),
                         vantel::test::CaseName());

} // namespace
