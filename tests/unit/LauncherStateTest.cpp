// The launcher's state file, read as a file another program could have written, and the
// back-off that keeps a failed update from repeating at every start.
#include "config/LauncherState.h"

#include "CaseName.h"
#include "TempHome.h"
#include "update/UpdateRetry.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace vantel;
using vantel::test::ReadFile;
using vantel::test::WriteFile;

namespace {

constexpr int64_t kHour = 3600;
constexpr int64_t kThen = 1'700'000'000;

struct ParseCase {
    const char* name;
    QByteArray text;
    QByteArray key;
    std::optional<QString> value;
};

using vantel::test::PrintTo;

class LauncherStateParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LauncherStateParseTest, KeepsOnlyWellFormedEntries) {
    const ParseCase& row = GetParam();
    EXPECT_EQ(LauncherState::Parse(row.text).value(QString::fromUtf8(row.key)), row.value);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LauncherStateParseTest,
    ::testing::Values(
        ParseCase{"Plain", "a.b=1\n", "a.b", QStringLiteral("1")},
        ParseCase{"CarriageReturn", "a.b=1\r\n", "a.b", QStringLiteral("1")},
        ParseCase{"NoFinalNewline", "x=1\na.b=2", "a.b", QStringLiteral("2")},
        ParseCase{"EqualsInValue", "a.b=x=y\n", "a.b", QStringLiteral("x=y")},
        ParseCase{"LaterLineWins", "a.b=1\na.b=2\n", "a.b", QStringLiteral("2")},
        ParseCase{"EmptyValue", "a.b=\n", "a.b", QString()},
        ParseCase{"NoEquals", "a.b\n", "a.b", std::nullopt},
        ParseCase{"UpperCaseKey", "A.B=1\n", "A.B", std::nullopt},
        ParseCase{"SpaceInKey", "a b=1\n", "a b", std::nullopt},
        ParseCase{"LongKey", QByteArray(65, 'k') + "=1\n", QByteArray(65, 'k'), std::nullopt},
        ParseCase{"ControlInValue", "a.b=1\x01\n", "a.b", std::nullopt},
        ParseCase{"NulInValue", QByteArray("a.b=1\0x\n", 8), "a.b", std::nullopt},
        ParseCase{"NotUtf8", "a.b=\xff\xfe\n", "a.b", std::nullopt},
        ParseCase{"Utf8Value", "a.b=\xe7\x89\x88\n", "a.b", QStringLiteral("\u7248")}),
    vantel::test::CaseName());

class LauncherStateFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("vantel_state.txt");
};

TEST_F(LauncherStateFileTest, KeepsKeysItDoesNotKnowAndRoundTrips) {
    ASSERT_TRUE(WriteFile(path, "serial.highest=41\n"));
    LauncherState state = ReadLauncherState(path);
    const FailedUpdate failure{QStringLiteral("1.0.0.12"), UpdateFailureKind::Rollback, kThen, 3};
    SetLastFailedUpdate(state, failure);
    ASSERT_TRUE(WriteLauncherState(path, state));

    const LauncherState again = ReadLauncherState(path);
    EXPECT_EQ(again.value(QStringLiteral("serial.highest")), QStringLiteral("41"));
    EXPECT_EQ(LastFailedUpdate(again), failure);
    EXPECT_EQ(again, state);
}

TEST_F(LauncherStateFileTest, AFileTooLargeOrMissingReadsAsEmpty) {
    EXPECT_EQ(ReadLauncherState(path), LauncherState());
    ASSERT_TRUE(WriteFile(path, "a.b=1\n" + QByteArray(kMaxLauncherStateBytes, '\n')));
    EXPECT_EQ(ReadLauncherState(path), LauncherState());
}

TEST_F(LauncherStateFileTest, AMalformedFailureRecordIsNoRecord) {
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

struct RetryCase {
    const char* name;
    std::optional<FailedUpdate> last;
    const char* offered;
    int64_t now;
    bool allowed;
};

class UpdateRetryTest : public ::testing::TestWithParam<RetryCase> {};

TEST_P(UpdateRetryTest, WaitsOutTheBackOffOfTheSameOffer) {
    const RetryCase& row = GetParam();
    EXPECT_EQ(MayRetryUpdate(row.last, QString::fromUtf8(row.offered), row.now), row.allowed);
}

FailedUpdate Failed(int count, const char* version = "1.0.0.12") {
    return {QString::fromUtf8(version), UpdateFailureKind::Signature, kThen, count};
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UpdateRetryTest,
    ::testing::Values(
        RetryCase{"NothingFailed", std::nullopt, "1.0.0.12", kThen, true},
        RetryCase{"AnotherVersionAtOnce", Failed(1, "1.0.0.12"), "1.0.0.13", kThen, true},
        RetryCase{"SameVersionAtOnce", Failed(1), "1.0.0.12", kThen, false},
        RetryCase{"JustBeforeAnHour", Failed(1), "1.0.0.12", kThen + kHour - 1, false},
        RetryCase{"AfterAnHour", Failed(1), "1.0.0.12", kThen + kHour, true},
        RetryCase{"SecondFailureWaitsTwo", Failed(2), "1.0.0.12", kThen + 2 * kHour - 1, false},
        RetryCase{"SecondFailureAfterTwo", Failed(2), "1.0.0.12", kThen + 2 * kHour, true},
        RetryCase{"FifthWaitsSixteen", Failed(5), "1.0.0.12", kThen + 16 * kHour - 1, false},
        RetryCase{"SixthCappedAtADay", Failed(6), "1.0.0.12", kThen + 24 * kHour, true},
        RetryCase{"ManyCappedAtADay", Failed(1000), "1.0.0.12", kThen + 24 * kHour, true},
        RetryCase{"ManyStillWaitADay", Failed(1000), "1.0.0.12", kThen + 24 * kHour - 1, false},
        RetryCase{"TimeInTheFuture", Failed(1), "1.0.0.12", kThen - 1, true}),
    vantel::test::CaseName());

TEST(UpdateRetry, CountsFailuresOfTheSameVersionOnly) {
    const auto first = NextFailedUpdate(std::nullopt, "1.0.0.12", UpdateFailureKind::Swap, kThen);
    EXPECT_EQ(first, (FailedUpdate{"1.0.0.12", UpdateFailureKind::Swap, kThen, 1}));
    const auto second = NextFailedUpdate(first, "1.0.0.12", UpdateFailureKind::Rollback, kThen + 9);
    EXPECT_EQ(second, (FailedUpdate{"1.0.0.12", UpdateFailureKind::Rollback, kThen + 9, 2}));
    EXPECT_EQ(NextFailedUpdate(second, "1.0.0.13", UpdateFailureKind::Folder, kThen).count, 1);
}

} // namespace

namespace {

struct SerialCase {
    const char* name;
    QByteArray file;                // the state file's text before
    std::optional<uint64_t> before; // the serial it holds
    uint64_t offered;               // a serial just accepted
    std::optional<uint64_t> after;
};

class HighestSerialTest : public ::testing::TestWithParam<SerialCase> {};

TEST_P(HighestSerialTest, OnlyEverGrows) {
    vantel::LauncherState state = vantel::LauncherState::Parse(GetParam().file);
    EXPECT_EQ(vantel::HighestAcceptedSerial(state), GetParam().before);
    vantel::RaiseHighestAcceptedSerial(state, GetParam().offered);
    EXPECT_EQ(vantel::HighestAcceptedSerial(vantel::LauncherState::Parse(state.format())),
              GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    States, HighestSerialTest,
    ::testing::Values(SerialCase{"none_yet", "", std::nullopt, 7, 7},
                      SerialCase{"raised", "config.serial=7\n", 7, 9, 9},
                      SerialCase{"never_lowered", "config.serial=7\n", 7, 3, 7},
                      SerialCase{"largest", "config.serial=18446744073709551615\n", UINT64_MAX, 1,
                                 UINT64_MAX},
                      SerialCase{"not_a_number", "config.serial=7x\n", std::nullopt, 3, 3},
                      SerialCase{"signed", "config.serial=+7\n", std::nullopt, 3, 3}),
    vantel::test::CaseName());

} // namespace
