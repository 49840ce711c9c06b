// The one reader of decimal numbers from outside: response headers, signed documents and the
// state file all go through it.
#include "config/Decimal.h"

#include "CaseName.h"

#include <gtest/gtest.h>
#include <QString>

using namespace vantel;

namespace {

// A text and the value it must read as; std::nullopt marks a text that must be refused.
struct DecimalCase {
    const char* name;
    QString text;
    std::optional<uint64_t> value;
};

using vantel::test::PrintTo;

class DecimalTest : public ::testing::TestWithParam<DecimalCase> {};

// Each row runs through both overloads, and they must agree. Only ASCII 0-9 count as digits, and
// leading zeros are accepted. The value must fit uint64_t: 20 digits reach UINT64_MAX, while one
// more than that, or 21 digits, is refused rather than wrapped.
TEST_P(DecimalTest, ReadsPlainDigitsWithin64Bits) {
    const DecimalCase& row = GetParam();
    EXPECT_EQ(ParseDecimal(QStringView(row.text)), row.value);
    // toStdString keeps the embedded NUL and turns the fullwidth digit into its multi-byte UTF-8
    // form, so the byte overload meets both of those rows as well.
    EXPECT_EQ(ParseDecimal(row.text.toStdString()), row.value) << "the bytes of a header";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalTest,
    ::testing::Values(DecimalCase{"digits", "1700000000", 1700000000u},
                      DecimalCase{"zero", "0", 0u}, DecimalCase{"leading_zeros", "007", 7u},
                      DecimalCase{"largest", "18446744073709551615", UINT64_MAX},
                      DecimalCase{"one_past_largest", "18446744073709551616", std::nullopt},
                      DecimalCase{"twenty_one_digits", "100000000000000000000", std::nullopt},
                      DecimalCase{"empty", "", std::nullopt},
                      DecimalCase{"sign", "+5", std::nullopt},
                      DecimalCase{"minus", "-5", std::nullopt},
                      DecimalCase{"blank_before", " 5", std::nullopt},
                      DecimalCase{"blank_after", "5 ", std::nullopt},
                      DecimalCase{"hexadecimal", "0x10", std::nullopt},
                      DecimalCase{"fullwidth_digit", QString::fromUtf8("１"), std::nullopt},
                      DecimalCase{"nul_inside", QString("5") + QChar(0) + "5", std::nullopt}),
    test::CaseName());

} // namespace
