// Whether a signed configuration's release may be used: never one older than a release already
// accepted, nor one that has expired.
#include "config/VantelRelease.h"

#include "CaseName.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

VantelRelease MakeRelease(uint64_t serial, uint64_t size, std::optional<int64_t> expires = {}) {
    return {serial, size, QByteArray::fromHex(QByteArray(64, 'b')), expires};
}

struct VerdictCase {
    const char* name;
    std::optional<VantelRelease> release;
    std::optional<uint64_t> highest;
    ReleaseVerdict verdict;
};

class ReleaseVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(ReleaseVerdictTest, RefusesOlderAndExpiredDocuments) {
    constexpr int64_t kNow = 1000;
    EXPECT_EQ(JudgeRelease(GetParam().release, GetParam().highest, kNow), GetParam().verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Releases, ReleaseVerdictTest,
    ::testing::Values(
        VerdictCase{"first_release", MakeRelease(5, 1), std::nullopt, ReleaseVerdict::Accepted},
        VerdictCase{"higher_serial", MakeRelease(6, 1), 5, ReleaseVerdict::Accepted},
        VerdictCase{"equal_serial", MakeRelease(5, 1), 5, ReleaseVerdict::Accepted},
        VerdictCase{"lower_serial", MakeRelease(4, 1), 5, ReleaseVerdict::Older},
        VerdictCase{"no_release_before_any", std::nullopt, std::nullopt, ReleaseVerdict::Accepted},
        VerdictCase{"no_release_after_one", std::nullopt, 5, ReleaseVerdict::Older},
        VerdictCase{"expires_now", MakeRelease(5, 1, 1000), 5, ReleaseVerdict::Accepted},
        VerdictCase{"expired", MakeRelease(5, 1, 999), 5, ReleaseVerdict::Expired},
        // Older wins over expired: either way refused, and the reason that lasts is named.
        VerdictCase{"lower_and_expired", MakeRelease(4, 1, 999), 5, ReleaseVerdict::Older}),
    vantel::test::CaseName());

} // namespace
