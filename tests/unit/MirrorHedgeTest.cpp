// Which mirror is asked next and whose document is taken while several are asked at once.
#include "launcher/MirrorHedge.h"

#include "CaseName.h"

#include <array>
#include <gtest/gtest.h>

using namespace vantel;
using namespace std::chrono_literals;

namespace {

using vantel::test::PrintTo;

// How long the mirror asked last may stay silent before the next mirror is asked.
constexpr auto kHedge = 2000ms;

// A slot records a mirror's ask state and when it was asked. kNotYet, the default slot, is a
// mirror not yet asked.
MirrorSlot Asked(std::chrono::milliseconds at, MirrorAsk state = MirrorAsk::Asking) {
    return {state, at};
}
const MirrorSlot kNotYet{};

// The expected steps.
HedgeStep Ask(int mirror) {
    // Each helper sets one field of a default HedgeStep. kWaitForOne sets none, meaning no ask, no
    // winner, no give-up and no time to look again.
    HedgeStep step;
    step.ask = mirror;
    return step;
}
HedgeStep Take(int mirror) {
    HedgeStep step;
    step.winner = mirror;
    return step;
}
HedgeStep LookAgainAt(std::chrono::milliseconds at) {
    HedgeStep step;
    step.lookAgainAt = at;
    return step;
}
HedgeStep GiveUp() {
    HedgeStep step;
    step.givenUp = true;
    return step;
}
const HedgeStep kWaitForOne{};

struct HedgeCase {
    const char* name;
    std::array<MirrorSlot, 3> mirrors;
    std::chrono::milliseconds now;
    HedgeStep step;
};

class HedgeTest : public ::testing::TestWithParam<HedgeCase> {};

// The four fields are compared one by one, so a step must leave every field except its own at the
// default.
TEST_P(HedgeTest, AsksTheNextMirrorOnFailureOrDelayAndTakesTheFirstInOrder) {
    const HedgeCase& row = GetParam();
    const HedgeStep step = NextHedgeStep(row.mirrors, row.now, kHedge);
    EXPECT_EQ(step.winner, row.step.winner);
    EXPECT_EQ(step.ask, row.step.ask);
    EXPECT_EQ(step.givenUp, row.step.givenUp);
    EXPECT_EQ(step.lookAgainAt, row.step.lookAgainAt);
}

// The next mirror is asked at once when the one asked last fails, or once kHedge has passed since
// it was asked. With the second asked at 2000ms, the step at 3000ms is to look again at 4000ms.
// The winner is the lowest-index mirror that delivered, even if a later one delivered first. With
// all mirrors asked and one still asking, nothing is done; when all have failed, the step gives
// up.
INSTANTIATE_TEST_SUITE_P(
    Steps, HedgeTest,
    ::testing::Values(
        HedgeCase{"starts_with_the_first", {kNotYet, kNotYet, kNotYet}, 0ms, Ask(0)},
        HedgeCase{"waits_for_the_first_until_the_delay",
                  {Asked(0ms), kNotYet, kNotYet},
                  1999ms,
                  LookAgainAt(2000ms)},
        HedgeCase{"a_silent_first_gets_company_at_the_delay",
                  {Asked(0ms), kNotYet, kNotYet},
                  2000ms,
                  Ask(1)},
        HedgeCase{"a_refusing_first_is_followed_at_once",
                  {Asked(0ms, MirrorAsk::Failed), kNotYet, kNotYet},
                  3ms,
                  Ask(1)},
        // The delay counts from the mirror asked last, not from the start.
        HedgeCase{"the_third_waits_for_the_seconds_delay",
                  {Asked(0ms), Asked(2000ms), kNotYet},
                  3000ms,
                  LookAgainAt(4000ms)},
        HedgeCase{"a_failed_second_brings_the_third_while_the_first_is_asked",
                  {Asked(0ms), Asked(2000ms, MirrorAsk::Failed), kNotYet},
                  2100ms,
                  Ask(2)},
        HedgeCase{"a_late_first_that_delivers_wins",
                  {Asked(0ms, MirrorAsk::Delivered), Asked(2000ms), Asked(4000ms)},
                  4500ms,
                  Take(0)},
        HedgeCase{"a_later_mirror_that_delivers_first_wins",
                  {Asked(0ms), Asked(2000ms, MirrorAsk::Delivered), kNotYet},
                  2100ms,
                  Take(1)},
        HedgeCase{"of_two_documents_together_the_earlier_mirrors",
                  {Asked(0ms), Asked(2000ms, MirrorAsk::Delivered),
                   Asked(2010ms, MirrorAsk::Delivered)},
                  2100ms,
                  Take(1)},
        HedgeCase{"all_asked_one_still_asking_waits_for_it",
                  {Asked(0ms), Asked(2000ms, MirrorAsk::Failed), Asked(2001ms, MirrorAsk::Failed)},
                  9000ms,
                  kWaitForOne},
        HedgeCase{"all_failed_gives_up",
                  {Asked(0ms, MirrorAsk::Failed), Asked(1ms, MirrorAsk::Failed),
                   Asked(2ms, MirrorAsk::Failed)},
                  3ms,
                  GiveUp()}),
    test::CaseName());

} // namespace
