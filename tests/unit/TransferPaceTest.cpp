// When a connected transfer is given up: the wait for the first byte of the answer has a bound
// of its own, and the minimum rate counts only once bytes flow.
#include "net/TransferPace.h"

#include "CaseName.h"

#include <gtest/gtest.h>
#include <vector>

using namespace vantel;
using namespace std::chrono_literals;

namespace {

using vantel::test::PrintTo;

// What happens at a time (ms after the start): the connection is made (again, for a redirect),
// or the answer's bytes so far reach a total.
struct PaceEvent {
    int ms;
    bool connect;
    uint64_t total = 0;
};

PaceEvent Connect(int ms) {
    return {ms, true};
}

PaceEvent Bytes(int ms, uint64_t total) {
    return {ms, false, total};
}

// total bytes added in steps of step bytes every everyMs, from fromMs to toMs.
std::vector<PaceEvent> Flow(int fromMs, int toMs, int everyMs, uint64_t step, uint64_t before = 0) {
    std::vector<PaceEvent> events;
    for (int ms = fromMs; ms <= toMs; ms += everyMs)
        events.push_back(Bytes(ms, before += step));
    return events;
}

// first, then what follows.
std::vector<PaceEvent> Then(std::vector<PaceEvent> first, const std::vector<PaceEvent>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

struct PaceCase {
    const char* name;
    std::vector<PaceEvent> events;
    int endsAtMs; // when the pace first says anything but Going; the last tick when it never does
    TransferPace::Verdict verdict;
};

class TransferPaceTest : public ::testing::TestWithParam<PaceCase> {};

// The launcher's bounds: 10 s for the first byte, then 1024 bytes per second over 2 s. The pace
// is asked every 50 ms, as a transfer asks it.
TEST_P(TransferPaceTest, EndsOnlyASilentOrCrawlingTransfer) {
    const PaceCase& row = GetParam();
    TransferPace pace(10s, 1024, 2s);
    const auto start = TransferPace::Clock::now();
    auto next = row.events.begin();
    constexpr int kLastTick = 12000;
    int ms = 0;
    TransferPace::Verdict verdict = TransferPace::Verdict::Going;
    for (; ms <= kLastTick; ms += 50) {
        const auto now = start + std::chrono::milliseconds(ms);
        for (; next != row.events.end() && next->ms <= ms; ++next) {
            const auto at = start + std::chrono::milliseconds(next->ms);
            if (next->connect)
                pace.connected(at);
            else
                pace.received(at, next->total);
        }
        verdict = pace.verdict(now);
        if (verdict != TransferPace::Verdict::Going)
            break;
    }
    EXPECT_EQ(verdict, row.verdict);
    EXPECT_EQ(std::min(ms, kLastTick), row.endsAtMs);
}

using Verdict = TransferPace::Verdict;

INSTANTIATE_TEST_SUITE_P(
    Transfers, TransferPaceTest,
    ::testing::Values(
        // A far edge: the answer comes after 3 s, then flows at 5 KiB/s.
        PaceCase{"late_first_byte_then_steady", Then({Connect(0)}, Flow(3000, 12000, 100, 512)),
                 12000, Verdict::Going},
        PaceCase{"first_byte_just_within_the_bound",
                 Then({Connect(0)}, Flow(9950, 12000, 100, 512)), 12000, Verdict::Going},
        PaceCase{"silent", {Connect(0)}, 10050, Verdict::NoFirstByte},
        // The wait starts when the connection is made, not when the transfer is asked for.
        PaceCase{"slow_connection_then_silent", {Connect(1500)}, 11550, Verdict::NoFirstByte},
        PaceCase{"head_then_silence", {Connect(0), Bytes(100, 200)}, 2100, Verdict::TooSlow},
        // A byte every 100 ms: 10 bytes a second, far below the rate.
        PaceCase{"trickle_after_the_head",
                 Then({Connect(0), Bytes(0, 200)}, Flow(100, 12000, 100, 1, 200)), 2000,
                 Verdict::TooSlow},
        // Just above the rate all along, in small pieces.
        PaceCase{"steady_just_above_the_rate", Then({Connect(0)}, Flow(0, 12000, 100, 104)), 12000,
                 Verdict::Going},
        // Fast, then nothing: the window forgets what came before it.
        PaceCase{"fast_then_stalled", Then({Connect(0)}, Flow(0, 3000, 100, 10000)), 5000,
                 Verdict::TooSlow},
        // A redirect: the next answer gets a whole wait for its first byte.
        PaceCase{"redirect_restarts_the_wait",
                 {Connect(0), Bytes(500, 300), Connect(600)},
                 10650,
                 Verdict::NoFirstByte}),
    vantel::test::CaseName());

TEST(TransferPace, WithoutARateOnlyTheFirstByteCounts) {
    TransferPace pace(10s, 0, 2s);
    const auto start = TransferPace::Clock::now();
    pace.connected(start);
    pace.received(start + 100ms, 200);
    EXPECT_EQ(pace.verdict(start + 60s), TransferPace::Verdict::Going);
}

} // namespace
