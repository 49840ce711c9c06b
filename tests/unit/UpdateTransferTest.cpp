// The plain rules of the update's transfer: its request address and the percentage the update
// dialog shows.
#include "update/UpdateTransfer.h"

#include "CaseName.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

// One row: the configured address, the local time to stamp and the exact request expected.
struct RequestUrlCase {
    const char* name;
    QString url;
    QDateTime now;
    QString request;
};

class UpdateRequestUrlTest : public ::testing::TestWithParam<RequestUrlCase> {};

// The whole address is lower-cased, path included, and its backslashes become slashes. It then
// gets a time stamp in the form yyyy-MM-dd HH:mm:ss, with the space encoded. For example,
// 2024-03-05 07:08:09 becomes ?time=2024-03-05%2007:08:09.
TEST_P(UpdateRequestUrlTest, LowerCasesAndStamps) {
    EXPECT_EQ(UpdateRequestUrl(GetParam().url, GetParam().now), GetParam().request);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, UpdateRequestUrlTest,
    ::testing::Values(
        RequestUrlCase{
            "plain", "http://127.0.0.1:47180/tavo/config/vantel/zh_cn/vantel",
            QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)),
            "http://127.0.0.1:47180/tavo/config/vantel/zh_cn/vantel?time=2024-03-05%2007:"
            "08:09"},
        RequestUrlCase{"whole_url_lower_cased", "HTTP://Mirror.Example:8080/Dir/Vantel.EXE",
                       QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)),
                       "http://mirror.example:8080/dir/vantel.exe?time=2023-12-31%2023:59:59"},
        RequestUrlCase{"backslashes_become_slashes", "http://h/Dir\\Vantel.EXE",
                       QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0)),
                       "http://h/dir/vantel.exe?time=2025-01-01%2000:00:00"}),
    test::CaseName());

struct PercentCase {
    const char* name;
    uint64_t received;
    uint64_t total;
    int percent;
};

class UpdatePercentTest : public ::testing::TestWithParam<PercentCase> {};

// The percentage is rounded down, so 1 of 3 gives 33 and 2 of 3 gives 66, not 67.
TEST_P(UpdatePercentTest, Truncates) {
    EXPECT_EQ(UpdatePercent(GetParam().received, GetParam().total), GetParam().percent);
}

// A total of 0 gives 0, and more received than the total stops at 100. At the top of the range the
// result is still exact: UINT64_MAX / 2 is one less than half of UINT64_MAX, so it gives 49. Yet
// it is exactly half of UINT64_MAX - 1, so it gives 50.
INSTANTIATE_TEST_SUITE_P(
    Progress, UpdatePercentTest,
    ::testing::Values(
        PercentCase{"nothing", 0, 1000, 0}, PercentCase{"one_third", 1, 3, 33},
        PercentCase{"two_thirds", 2, 3, 66}, PercentCase{"complete", 3, 3, 100},
        PercentCase{"no_total_yet", 500, 0, 0}, PercentCase{"more_than_announced", 7, 3, 100},
        // Beyond 32 bits, where received * 100 would overflow.
        PercentCase{"five_gigabytes_halfway", 2'500'000'000ull, 5'000'000'000ull, 50},
        PercentCase{"near_the_top", UINT64_MAX - 1, UINT64_MAX, 99},
        PercentCase{"half_of_the_top", UINT64_MAX / 2, UINT64_MAX, 49},
        PercentCase{"exactly_half_of_a_huge_total", UINT64_MAX / 2, UINT64_MAX - 1, 50},
        PercentCase{"one_byte_short_of_a_huge_half", UINT64_MAX / 2 - 1, UINT64_MAX - 1, 49}),
    test::CaseName());

} // namespace
