// What the launcher does once its configuration fetch is over: go on, update itself, or run the
// first-run step.
#include "launcher/StartupDecision.h"

#include "CaseName.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

// One call's input and the branch it must give back; the facts combine the fetch outcome, the
// launcher's own version and the offered one, and the flags that can hold an update back.
struct BranchCase {
    const char* name;
    StartupFacts facts; // what is not named is false or empty
    StartupBranch expected;
};

class StartupBranchTest : public ::testing::TestWithParam<BranchCase> {};

// Only the returned branch is checked; each row's facts are passed in whole, with every field the
// row leaves out at its default.
TEST_P(StartupBranchTest, ChoosesTheBranch) {
    EXPECT_EQ(DecideStartupBranch(GetParam().facts), GetParam().expected);
}

// The rows show the order of the checks: a restart argument or a failed fetch gives AfterUpdate
// whatever the versions and the marker say; otherwise an update marker, an offer with no release
// bound to it, or a game already handed over keeps Normal; only then are the versions compared, as
// whole strings, so any difference at all, a lower number, an empty offer or a change of letter
// case, gives SelfUpdate, and equal strings give Normal.
INSTANTIATE_TEST_SUITE_P(
    Facts, StartupBranchTest,
    ::testing::Values(
        BranchCase{"same_version",
                   {.fetchSucceeded = true,
                    .ownVersion = "1.0.0.11",
                    .offeredVersion = "1.0.0.11",
                    .releaseBound = true},
                   StartupBranch::Normal},
        BranchCase{"older_offered",
                   {.fetchSucceeded = true,
                    .ownVersion = "1.0.0.11",
                    .offeredVersion = "1.0.0.10",
                    .releaseBound = true},
                   StartupBranch::SelfUpdate},
        BranchCase{"empty_offer",
                   {.fetchSucceeded = true,
                    .ownVersion = "1.0.0.11",
                    .offeredVersion = "",
                    .releaseBound = true},
                   StartupBranch::SelfUpdate},
        BranchCase{"case_differs",
                   {.fetchSucceeded = true,
                    .ownVersion = "1.0.0.1a",
                    .offeredVersion = "1.0.0.1A",
                    .releaseBound = true},
                   StartupBranch::SelfUpdate},
        // Without a release the signed document binds no file to its offer: nothing to fetch.
        BranchCase{"offer_without_release",
                   {.fetchSucceeded = true,
                    .ownVersion = "1.0.0.11",
                    .offeredVersion = "1.0.0.12",
                    .releaseBound = false},
                   StartupBranch::Normal},
        // The player reached the game while the fetch ran: no swap under the running game.
        BranchCase{"game_handed_over_during_fetch",
                   {.fetchSucceeded = true,
                    .ownVersion = "1.0.0.11",
                    .offeredVersion = "1.0.0.12",
                    .releaseBound = true,
                    .gameHandedOver = true},
                   StartupBranch::Normal},
        BranchCase{"marker_stops_update",
                   {.fetchSucceeded = true,
                    .updateMarkerExists = true,
                    .ownVersion = "1.0.0.11",
                    .offeredVersion = "2",
                    .releaseBound = true},
                   StartupBranch::Normal},
        BranchCase{"restarted_with_argument",
                   {.hasArgument = true,
                    .fetchSucceeded = true,
                    .ownVersion = "1.0.0.11",
                    .offeredVersion = "2",
                    .releaseBound = true},
                   StartupBranch::AfterUpdate},
        BranchCase{"fetch_failed",
                   {.fetchSucceeded = false, .ownVersion = "1.0.0.11", .offeredVersion = ""},
                   StartupBranch::AfterUpdate},
        BranchCase{"argument_and_fetch_failed",
                   {.hasArgument = true,
                    .fetchSucceeded = false,
                    .updateMarkerExists = true,
                    .ownVersion = "1",
                    .offeredVersion = "2"},
                   StartupBranch::AfterUpdate}),
    vantel::test::CaseName());

} // namespace
