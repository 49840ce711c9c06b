// The back-off that keeps a failed update from repeating at every start.
#include "update/UpdateRetry.h"

#include "CaseName.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

// One hour in seconds; every time in these rows is a count of seconds.
constexpr int64_t kHour = 3600;
// A fixed moment at which each failure built by Failed happened, so that each row's now is read as
// an offset from it.
constexpr int64_t kThen = 1'700'000'000;

// One row: the last failure on record, the version now offered, the current time and whether a
// retry is expected to be allowed.
struct RetryCase {
    const char* name;
    // std::nullopt stands for no failure on record at all.
    std::optional<FailedUpdate> last;
    const char* offered;
    int64_t now;
    bool allowed;
};

// Each RetryCase row runs as its own test, named after its name field.
class UpdateRetryTest : public ::testing::TestWithParam<RetryCase> {};

TEST_P(UpdateRetryTest, WaitsOutTheBackOffOfTheSameOffer) {
    const RetryCase& row = GetParam();
    // The offered version is passed as a QString built from UTF-8, so the versions compare as
    // text.
    EXPECT_EQ(MayRetryUpdate(row.last, QString::fromUtf8(row.offered), row.now), row.allowed);
}

// Every record built here has the same failure kind, Signature, so in these rows only the version,
// the time and the count can change the verdict.
FailedUpdate Failed(int count, const char* version = "1.0.0.12") {
    return {QString::fromUtf8(version), UpdateFailureKind::Signature, kThen, count};
}

// The rows pin the wait after the same version fails n times at 2^(n-1) hours, capped at 24. One
// failure waits 1 hour, two wait 2, and five wait 16, so one second short of 16 hours is refused.
// Six would wait 32 hours but stop at 24, and 1000 failures also wait exactly 24, so the wait must
// not overflow for a large count. The wait ends exactly at failure time plus wait. A different
// version, no record, or a clock earlier than the failure is allowed at once.
INSTANTIATE_TEST_SUITE_P(Rows, UpdateRetryTest,
                         ::testing::Values(RetryCase{.name = "nothing_failed",
                                                     .last = std::nullopt,
                                                     .offered = "1.0.0.12",
                                                     .now = kThen,
                                                     .allowed = true},
                                           RetryCase{.name = "another_version_at_once",
                                                     .last = Failed(1, "1.0.0.12"),
                                                     .offered = "1.0.0.13",
                                                     .now = kThen,
                                                     .allowed = true},
                                           RetryCase{.name = "same_version_at_once",
                                                     .last = Failed(1),
                                                     .offered = "1.0.0.12",
                                                     .now = kThen,
                                                     .allowed = false},
                                           RetryCase{.name = "just_before_an_hour",
                                                     .last = Failed(1),
                                                     .offered = "1.0.0.12",
                                                     .now = kThen + kHour - 1,
                                                     .allowed = false},
                                           RetryCase{.name = "after_an_hour",
                                                     .last = Failed(1),
                                                     .offered = "1.0.0.12",
                                                     .now = kThen + kHour,
                                                     .allowed = true},
                                           RetryCase{.name = "second_failure_waits_two",
                                                     .last = Failed(2),
                                                     .offered = "1.0.0.12",
                                                     .now = kThen + 2 * kHour - 1,
                                                     .allowed = false},
                                           RetryCase{.name = "second_failure_after_two",
                                                     .last = Failed(2),
                                                     .offered = "1.0.0.12",
                                                     .now = kThen + 2 * kHour,
                                                     .allowed = true},
                                           RetryCase{.name = "fifth_waits_sixteen",
                                                     .last = Failed(5),
                                                     .offered = "1.0.0.12",
                                                     .now = kThen + 16 * kHour - 1,
                                                     .allowed = false},
                                           RetryCase{.name = "sixth_capped_at_a_day",
                                                     .last = Failed(6),
                                                     .offered = "1.0.0.12",
                                                     .now = kThen + 24 * kHour,
                                                     .allowed = true},
                                           RetryCase{.name = "many_capped_at_a_day",
                                                     .last = Failed(1000),
                                                     .offered = "1.0.0.12",
                                                     .now = kThen + 24 * kHour,
                                                     .allowed = true},
                                           RetryCase{.name = "many_still_wait_a_day",
                                                     .last = Failed(1000),
                                                     .offered = "1.0.0.12",
                                                     .now = kThen + 24 * kHour - 1,
                                                     .allowed = false},
                                           RetryCase{.name = "time_in_the_future",
                                                     .last = Failed(1),
                                                     .offered = "1.0.0.12",
                                                     .now = kThen - 1,
                                                     .allowed = true}),
                         vantel::test::CaseName());

// NextFailedUpdate starts a record at count 1. It raises the count for the same version and takes
// that call's kind and time. A different version starts again at 1.
TEST(UpdateRetry, CountsFailuresOfTheSameVersionOnly) {
    const auto first = NextFailedUpdate(std::nullopt, "1.0.0.12", UpdateFailureKind::Swap, kThen);
    // The extra parentheses keep the commas of the brace list from splitting the macro's
    // arguments.
    EXPECT_EQ(first, (FailedUpdate{"1.0.0.12", UpdateFailureKind::Swap, kThen, 1}));
    const auto second = NextFailedUpdate(first, "1.0.0.12", UpdateFailureKind::Rollback, kThen + 9);
    EXPECT_EQ(second, (FailedUpdate{"1.0.0.12", UpdateFailureKind::Rollback, kThen + 9, 2}));
    // The time given here is earlier than the stored one, yet the count still resets. Only the
    // version decides whether failures add up.
    EXPECT_EQ(NextFailedUpdate(second, "1.0.0.13", UpdateFailureKind::Folder, kThen).count, 1);
}

} // namespace
