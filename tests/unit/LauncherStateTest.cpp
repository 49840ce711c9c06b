// The launcher's state text, read as text another program could have written: its entries, the
// record of a failed update and the highest release serial accepted.
#include "config/LauncherState.h"

#include "CaseName.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

// Each row parses one text and reads one key from it; value is nullopt when that key's entry was
// dropped or never present.
struct ParseCase {
    const char* name;
    QByteArray text;
    QByteArray key;
    std::optional<QString> value;
};

class LauncherStateParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LauncherStateParseTest, KeepsOnlyWellFormedEntries) {
    const ParseCase& row = GetParam();
    EXPECT_EQ(LauncherState::Parse(row.text).value(QString::fromUtf8(row.key)), row.value);
}

// A line ends at \n, with a trailing \r removed. The value runs from the first '=' to the line
// end, and a repeated key keeps its last value. Keys must be lower case, hold no space and be at
// most 64 bytes, so 65 fails. A value with a control byte, a NUL or invalid UTF-8 removes the
// whole entry, while an empty value is still present. The nul_in_value row passes length 8 so the
// NUL is not cut off when the array is built.
INSTANTIATE_TEST_SUITE_P(
    Texts, LauncherStateParseTest,
    ::testing::Values(
        ParseCase{"plain", "a.b=1\n", "a.b", QStringLiteral("1")},
        ParseCase{"carriage_return", "a.b=1\r\n", "a.b", QStringLiteral("1")},
        ParseCase{"no_final_newline", "x=1\na.b=2", "a.b", QStringLiteral("2")},
        ParseCase{"equals_in_value", "a.b=x=y\n", "a.b", QStringLiteral("x=y")},
        ParseCase{"later_line_wins", "a.b=1\na.b=2\n", "a.b", QStringLiteral("2")},
        ParseCase{"empty_value", "a.b=\n", "a.b", QString()},
        ParseCase{"no_equals", "a.b\n", "a.b", std::nullopt},
        ParseCase{"upper_case_key", "A.B=1\n", "A.B", std::nullopt},
        ParseCase{"space_in_key", "a b=1\n", "a b", std::nullopt},
        ParseCase{"long_key", QByteArray(65, 'k') + "=1\n", QByteArray(65, 'k'), std::nullopt},
        ParseCase{"control_in_value", "a.b=1\x01\n", "a.b", std::nullopt},
        ParseCase{"nul_in_value", QByteArray("a.b=1\0x\n", 8), "a.b", std::nullopt},
        ParseCase{"not_utf8", "a.b=\xff\xfe\n", "a.b", std::nullopt},
        ParseCase{"utf8_value", "a.b=\xe7\x89\x88\n", "a.b", QStringLiteral("\u7248")}),
    vantel::test::CaseName());

// Each text breaks one condition of a failure record: a known kind, a numeric time, a count of at
// least one, or the time and count keys being present at all. Any one of these makes
// LastFailedUpdate return nullopt.
TEST(LauncherState, AMalformedFailureRecordIsNoRecord) {
    for (const QByteArray& text :
         {QByteArray("update.failed.version=1\nupdate.failed.kind=nonsense\n"
                     "update.failed.time=5\nupdate.failed.count=1\n"),
          QByteArray("update.failed.version=1\nupdate.failed.kind=swap\n"
                     "update.failed.time=soon\nupdate.failed.count=1\n"),
          QByteArray("update.failed.version=1\nupdate.failed.kind=swap\n"
                     "update.failed.time=5\nupdate.failed.count=0\n"),
          QByteArray("update.failed.version=1\nupdate.failed.kind=swap\n")}) {
        EXPECT_EQ(LastFailedUpdate(LauncherState::Parse(text)), std::nullopt) << text.data();
    }
}

// Each row starts from a state file's text, offers a serial, then checks the stored serial.
struct SerialCase {
    const char* name;
    QByteArray file;                // the state file's text before
    std::optional<uint64_t> before; // the serial it holds
    uint64_t offered;               // a serial just accepted
    std::optional<uint64_t> after;
};

class HighestSerialTest : public ::testing::TestWithParam<SerialCase> {};

// The result is read back through format and a fresh Parse, so the test checks the written text
// and not only the value in memory.
TEST_P(HighestSerialTest, OnlyEverGrows) {
    LauncherState state = LauncherState::Parse(GetParam().file);
    EXPECT_EQ(HighestAcceptedSerial(state), GetParam().before);
    RaiseHighestAcceptedSerial(state, GetParam().offered);
    EXPECT_EQ(HighestAcceptedSerial(LauncherState::Parse(state.format())), GetParam().after);
}

// The serial is only ever raised: offering 3 after 7 leaves 7, and UINT64_MAX survives an offer of
// 1. A stored value that is not plain digits, such as "7x" or "+7", reads as none, so the offered
// serial is stored in its place.
INSTANTIATE_TEST_SUITE_P(
    States, HighestSerialTest,
    ::testing::Values(
        SerialCase{
            .name = "none_yet", .file = "", .before = std::nullopt, .offered = 7, .after = 7},
        SerialCase{
            .name = "raised", .file = "config.serial=7\n", .before = 7, .offered = 9, .after = 9},
        SerialCase{.name = "never_lowered",
                   .file = "config.serial=7\n",
                   .before = 7,
                   .offered = 3,
                   .after = 7},
        SerialCase{.name = "largest",
                   .file = "config.serial=18446744073709551615\n",
                   .before = UINT64_MAX,
                   .offered = 1,
                   .after = UINT64_MAX},
        SerialCase{.name = "not_a_number",
                   .file = "config.serial=7x\n",
                   .before = std::nullopt,
                   .offered = 3,
                   .after = 3},
        SerialCase{.name = "signed",
                   .file = "config.serial=+7\n",
                   .before = std::nullopt,
                   .offered = 3,
                   .after = 3}),
    vantel::test::CaseName());

} // namespace
