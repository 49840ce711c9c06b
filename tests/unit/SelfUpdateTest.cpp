// What follows the end of a self-update's download: whether the verified launcher is swapped
// in now or at the end of the run, what is remembered for the back-off, and which box the
// player sees (none over the game).
#include "update/SelfUpdate.h"

#include "CaseName.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

using vantel::test::PrintTo;
using Next = DownloadEndDecision::Next;

// One row of the table: the download result and whether the game is running go in, and all three
// parts of the decision are expected back. record and tell default to empty, so a row that names
// neither expects nothing remembered for the back-off and no box shown to the player.
struct EndCase {
    const char* name;
    UpdateDownloadResult result;
    bool inGame;
    Next next;
    std::optional<UpdateFailureKind> record = std::nullopt;
    std::optional<ErrorCode> tell = std::nullopt;
};

class DownloadEndTest : public ::testing::TestWithParam<EndCase> {};

// Each part of the decision is checked on its own, so a failing row points at exactly the field
// that differs; an empty optional compares equal only to another empty one.
TEST_P(DownloadEndTest, DecidesWhatFollows) {
    const EndCase& row = GetParam();
    const DownloadEndDecision decision = DecideDownloadEnd(row.result, row.inGame);
    EXPECT_EQ(decision.next, row.next);
    EXPECT_EQ(decision.record, row.record);
    EXPECT_EQ(decision.tell, row.tell);
}

// The rows set out the rule: a complete download installs at once at the panel and waits for the
// exit in the game; every failure stops and is recorded, but its box appears only when inGame is
// false; an unavailable signature counts as a download failure, not a signature one;
// AlreadyRunning stops with nothing recorded or told, and Cancelled gives Nothing rather than
// Stop.
INSTANTIATE_TEST_SUITE_P(
    Ends, DownloadEndTest,
    ::testing::Values(
        EndCase{.name = "complete_at_the_panel",
                .result = UpdateDownloadResult::Complete,
                .inGame = false,
                .next = Next::Install},
        EndCase{.name = "complete_in_the_game_waits",
                .result = UpdateDownloadResult::Complete,
                .inGame = true,
                .next = Next::WaitForExit},
        EndCase{.name = "failed_is_told_and_remembered",
                .result = UpdateDownloadResult::Failed,
                .inGame = false,
                .next = Next::Stop,
                .record = UpdateFailureKind::Download,
                .tell = ErrorCode::UpdateNotDownloaded},
        EndCase{.name = "failed_in_the_game_only_remembered",
                .result = UpdateDownloadResult::Failed,
                .inGame = true,
                .next = Next::Stop,
                .record = UpdateFailureKind::Download},
        EndCase{.name = "signature_unavailable_is_a_failed_download",
                .result = UpdateDownloadResult::SignatureUnavailable,
                .inGame = false,
                .next = Next::Stop,
                .record = UpdateFailureKind::Download,
                .tell = ErrorCode::UpdateNotDownloaded},
        EndCase{.name = "bad_signature_is_told_and_remembered",
                .result = UpdateDownloadResult::BadSignature,
                .inGame = false,
                .next = Next::Stop,
                .record = UpdateFailureKind::Signature,
                .tell = ErrorCode::BadSignature},
        EndCase{.name = "bad_signature_in_the_game_only_remembered",
                .result = UpdateDownloadResult::BadSignature,
                .inGame = true,
                .next = Next::Stop,
                .record = UpdateFailureKind::Signature},
        EndCase{.name = "already_that_release",
                .result = UpdateDownloadResult::AlreadyRunning,
                .inGame = false,
                .next = Next::Stop},
        EndCase{.name = "cancelled_while_closing",
                .result = UpdateDownloadResult::Cancelled,
                .inGame = false,
                .next = Next::Nothing}),
    vantel::test::CaseName());

} // namespace
