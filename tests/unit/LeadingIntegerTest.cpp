// The leading integer of a text, read as the C library reads it: the configuration's edges and
// the settings file's sizes are read this way.
#include "config/LeadingInteger.h"

#include "CaseName.h"

#include <gtest/gtest.h>
#include <QString>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

// The text is converted from UTF-8 to QString before parsing, and expected is the int
// ParseLeadingInteger must return.
struct IntegerCase {
    const char* name;
    const char* text;
    int expected;
};

class LeadingIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(LeadingIntegerTest, ReadsLikeTheCLibrary) {
    EXPECT_EQ(ParseLeadingInteger(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// Leading blanks and tabs are skipped, and one sign is allowed directly before the digits; a blank
// after the sign or a second sign gives 0. Only decimal is read, so "0x10" stops after the 0.
// Values out of range saturate at the int limits.
INSTANTIATE_TEST_SUITE_P(
    Texts, LeadingIntegerTest,
    ::testing::Values(IntegerCase{"digits", "1300", 1300},
                      IntegerCase{"digits_then_a_unit", "1300px", 1300},
                      IntegerCase{"letters", "abc", 0}, IntegerCase{"empty", "", 0},
                      IntegerCase{"leading_blanks", "  \t42", 42}, IntegerCase{"minus", "-7", -7},
                      IntegerCase{"plus", "+8", 8}, IntegerCase{"blank_after_the_sign", "- 8", 0},
                      IntegerCase{"two_signs", "--8", 0},
                      IntegerCase{"hexadecimal_prefix", "0x10", 0},
                      IntegerCase{"too_large", "99999999999", 2147483647},
                      IntegerCase{"too_small", "-99999999999", -2147483647 - 1},
                      IntegerCase{"one_past_the_largest", "2147483648", 2147483647},
                      IntegerCase{"smallest", "-2147483648", -2147483647 - 1}),
    vantel::test::CaseName());

} // namespace
