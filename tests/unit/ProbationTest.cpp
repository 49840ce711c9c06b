// The probation rule of a new build, and its record in the state file as another program could
// have written it.
#include "update/Probation.h"

#include "CaseName.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

// Raw SHA-256 digests of two different texts stand as the identities of two builds, in the same
// raw form the record and the running build's digest use.
const QByteArray kNewBuild = QCryptographicHash::hash("new", QCryptographicHash::Sha256);
const QByteArray kOldBuild = QCryptographicHash::hash("old", QCryptographicHash::Sha256);

// A row pairs an optional record with the running build's digest, which is empty in the
// own_file_unreadable row.
struct StartCase {
    const char* name;
    std::optional<ProbationRecord> record;
    QByteArray own;
    ProbationStart start;
};

class ProbationStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(ProbationStartTest, CountsTheFirstStartAndTurnsBackAtTheSecond) {
    EXPECT_EQ(JudgeProbationStart(GetParam().record, GetParam().own), GetParam().start);
}

// With a matching digest, a count of 0 is the first start and any count from 1 up means started
// before. A missing record, a digest other than the record's, or an empty own digest all give
// NotOnProbation.
INSTANTIATE_TEST_SUITE_P(
    Starts, ProbationStartTest,
    ::testing::Values(
        StartCase{.name = "no_record",
                  .record = std::nullopt,
                  .own = kNewBuild,
                  .start = ProbationStart::NotOnProbation},
        StartCase{.name = "first_start_after_the_swap",
                  .record = ProbationRecord{kNewBuild, "1.0.0.12", 0},
                  .own = kNewBuild,
                  .start = ProbationStart::FirstStart},
        StartCase{.name = "started_once_without_health",
                  .record = ProbationRecord{kNewBuild, "1.0.0.12", 1},
                  .own = kNewBuild,
                  .start = ProbationStart::StartedBefore},
        StartCase{.name = "started_many_times",
                  .record = ProbationRecord{kNewBuild, "1.0.0.12", 7},
                  .own = kNewBuild,
                  .start = ProbationStart::StartedBefore},
        // The old build came back (by the old process or by hand): the record is stale.
        StartCase{.name = "another_build_runs",
                  .record = ProbationRecord{kNewBuild, "1.0.0.12", 1},
                  .own = kOldBuild,
                  .start = ProbationStart::NotOnProbation},
        StartCase{.name = "own_file_unreadable",
                  .record = ProbationRecord{kNewBuild, "1.0.0.12", 1},
                  .own = QByteArray(),
                  .start = ProbationStart::NotOnProbation}),
    vantel::test::CaseName());

// A row gives state text and the record ProbationOf must read from it, or nullopt.
struct RecordCase {
    const char* name;
    QByteArray text;
    std::optional<ProbationRecord> record;
};

class ProbationRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(ProbationRecordTest, ReadsOnlyAWholeWellFormedRecord) {
    EXPECT_EQ(ProbationOf(LauncherState::Parse(GetParam().text)), GetParam().record);
}

// The state keeps the digest as lower-case hex, 64 characters for SHA-256.
const QByteArray kDigest = kNewBuild.toHex();

// All three keys must be present. The digest must be exactly 64 lower-case hex characters, so
// upper case or 62 characters fails, and starts must not be negative.
INSTANTIATE_TEST_SUITE_P(
    Records, ProbationRecordTest,
    ::testing::Values(
        RecordCase{"whole",
                   "update.probation.sha256=" + kDigest +
                       "\nupdate.probation.version=1.0.0.12\nupdate.probation.starts=1\n",
                   ProbationRecord{kNewBuild, "1.0.0.12", 1}},
        RecordCase{"no_starts",
                   "update.probation.sha256=" + kDigest + "\nupdate.probation.version=1.0.0.12\n",
                   std::nullopt},
        RecordCase{"upper_case_digest",
                   "update.probation.sha256=" + kDigest.toUpper() +
                       "\nupdate.probation.version=1\nupdate.probation.starts=0\n",
                   std::nullopt},
        RecordCase{"short_digest",
                   "update.probation.sha256=" + kDigest.left(62) +
                       "\nupdate.probation.version=1\nupdate.probation.starts=0\n",
                   std::nullopt},
        RecordCase{"negative_starts",
                   "update.probation.sha256=" + kDigest +
                       "\nupdate.probation.version=1\nupdate.probation.starts=-1\n",
                   std::nullopt}),
    vantel::test::CaseName());

// SetProbation writes a record that survives format and Parse unchanged. ClearProbation then
// removes its keys entirely, leaving a state equal to an empty one rather than blank entries.
TEST(ProbationRecord, WrittenAndClearedThroughTheState) {
    LauncherState state;
    SetProbation(state, {kNewBuild, "1.0.0.12", 1});
    EXPECT_EQ(ProbationOf(LauncherState::Parse(state.format())),
              (ProbationRecord{kNewBuild, "1.0.0.12", 1}));
    ClearProbation(state);
    EXPECT_EQ(state, LauncherState());
}

} // namespace
