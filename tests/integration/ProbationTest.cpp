// A new build's starts under probation, on real files: the start counted, the way back to the
// old build at the second start without a health point (the old build really started), and the
// record's end at the health point.
#include "update/Probation.h"

#include "CaseName.h"
#include "ProcessTools.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

using namespace vantel;
using namespace vantel::test;

namespace {

// Tests the probation rules on real files in a temporary directory. Each StartCase optionally
// writes a probation record and a ".old" build, then calls StartBuild. It then checks the verdict,
// the on-probation flag, the state file read back from disk, and which build sits under the
// running name. ProbationEnd and HealthPointTest cover EndProbation and AtHealthPoint, which clear
// the record and decide whether ".old" is deleted. kNewBuild is the running build's bytes, and its
// SHA-256 is the digest a record for this build holds.
const QByteArray kNewBuild = "#!/bin/sh\necho new\n";

// Which digest goes into the record before the start: no record at all, the digest of kNewBuild,
// or the digest of unrelated bytes, so the record names some other build.
enum class Recorded { Nothing, ThisBuild, AnotherBuild };

// One row per start scenario. The first four fields set up the files, and the last three are what
// StartBuild and the files must show afterwards.
struct StartCase {
    const char* name;
    Recorded recorded;
    int starts;   // the record's starts so far
    bool oldKept; // ".old" is there
    StartUnderProbation expected;
    bool onProbation;
    bool wentBack; // the old build is under the name again, and was started
};

class ProbationStartFileTest : public ::testing::TestWithParam<StartCase> {
protected:
    // Runs before each row and writes only the new build, as an executable script that just
    // echoes. The old build is written by the test body, and only for rows that keep it.
    void SetUp() override {
        paths = {dir.filePath("vantel"), dir.filePath("vantel.old")};
        state = dir.filePath("vantel_state.txt");
        // The old build's script writes this file when run, so its existence proves the old build
        // was really started, not just put back under the name.
        marker = dir.filePath("old-build-started");
        // The old build leaves a mark when it is started.
        oldBuild = "#!/bin/sh\necho started > '" + marker.toUtf8() + "'\n";
        ASSERT_TRUE(WriteFile(paths.running, kNewBuild));
        QFile::setPermissions(paths.running, QFile::permissions(paths.running) | QFile::ExeOwner);
    }

    // Each row gets a fresh directory, so no state, ".old" or marker carries over between rows.
    QTemporaryDir dir;
    SwapPaths paths;
    QString state, marker;
    QByteArray oldBuild;
};

TEST_P(ProbationStartFileTest, CountsOrTurnsBack) {
    const StartCase& row = GetParam();
    // Only rows with oldKept get an executable ".old". This is how the second-start row with
    // nothing to go back to finds no build to return to.
    if (row.oldKept) {
        ASSERT_TRUE(WriteFile(paths.old, oldBuild));
        QFile::setPermissions(paths.old, QFile::permissions(paths.old) | QFile::ExeOwner);
    }
    // For Recorded::Nothing no state file is written at all. The version stored here is the one
    // the rollback failure must name later.
    if (row.recorded != Recorded::Nothing) {
        const QByteArray digest = QCryptographicHash::hash(
            row.recorded == Recorded::ThisBuild ? kNewBuild : QByteArray("another"),
            QCryptographicHash::Sha256);
        LauncherState recorded;
        SetProbation(recorded, {digest, QStringLiteral("1.0.0.12"), row.starts});
        ASSERT_TRUE(WriteLauncherState(state, recorded));
    }

    // Starts false, so a row expecting true also catches a StartBuild that never sets the flag.
    bool onProbation = false;
    EXPECT_EQ(StartBuild(paths, state, onProbation), row.expected);
    EXPECT_EQ(onProbation, row.onProbation);

    // The state is read back from disk. Either the record shows one more start, or no record
    // remains. For example, first_start_counted writes starts 0 and must read 1.
    const LauncherState after = ReadLauncherState(state);
    if (row.onProbation)
        EXPECT_EQ(ProbationOf(after)->starts, row.starts + 1) << "the start is counted";
    else
        EXPECT_FALSE(ProbationOf(after).has_value()) << "no record is left";
    if (row.wentBack) {
        EXPECT_EQ(ReadFile(paths.running), oldBuild);
        EXPECT_FALSE(QFile::exists(paths.old));
        EXPECT_TRUE(WaitFor([&] { return QFile::exists(marker); }, 10000))
            << "the old build was not started";
        const auto failure = LastFailedUpdate(after);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind, UpdateFailureKind::Rollback);
        EXPECT_EQ(failure->version, QStringLiteral("1.0.0.12"));
    } else {
        EXPECT_EQ(ReadFile(paths.running), kNewBuild);
        EXPECT_EQ(QFile::exists(paths.old), row.oldKept) << "'.old' is kept for now";
        EXPECT_FALSE(QFile::exists(marker));
    }
}

// Traced: a matching record at starts 0 gives GoOn and becomes starts 1. A matching record at
// starts 1 with ".old" gives WentBack. Without ".old" it gives GoOn but the record is dropped. A
// record whose digest names another build is dropped as stale, even at starts 1.
INSTANTIATE_TEST_SUITE_P(Starts, ProbationStartFileTest,
                         ::testing::Values(StartCase{.name = "no_record",
                                                     .recorded = Recorded::Nothing,
                                                     .starts = 0,
                                                     .oldKept = true,
                                                     .expected = StartUnderProbation::GoOn,
                                                     .onProbation = false,
                                                     .wentBack = false},
                                           StartCase{.name = "first_start_counted",
                                                     .recorded = Recorded::ThisBuild,
                                                     .starts = 0,
                                                     .oldKept = true,
                                                     .expected = StartUnderProbation::GoOn,
                                                     .onProbation = true,
                                                     .wentBack = false},
                                           StartCase{.name = "second_start_goes_back",
                                                     .recorded = Recorded::ThisBuild,
                                                     .starts = 1,
                                                     .oldKept = true,
                                                     .expected = StartUnderProbation::WentBack,
                                                     .onProbation = false,
                                                     .wentBack = true},
                                           StartCase{
                                               .name = "second_start_with_nothing_to_go_back_to",
                                               .recorded = Recorded::ThisBuild,
                                               .starts = 1,
                                               .oldKept = false,
                                               .expected = StartUnderProbation::GoOn,
                                               .onProbation = false,
                                               .wentBack = false},
                                           StartCase{.name = "record_of_another_build_is_stale",
                                                     .recorded = Recorded::AnotherBuild,
                                                     .starts = 1,
                                                     .oldKept = true,
                                                     .expected = StartUnderProbation::GoOn,
                                                     .onProbation = false,
                                                     .wentBack = false}),
                         vantel::test::CaseName());

// EndProbation clears a record only when its digest matches the running file's bytes. With another
// build's digest it returns false and the record survives. With kNewBuild's digest it returns true
// and nothing remains.
TEST(ProbationEnd, TheHealthPointClearsOnlyTheRecordOfThisBuild) {
    QTemporaryDir dir;
    const QString running = dir.filePath("vantel");
    const QString state = dir.filePath("vantel_state.txt");
    ASSERT_TRUE(WriteFile(running, kNewBuild));

    BeginProbation(state, QCryptographicHash::hash("another", QCryptographicHash::Sha256), "2");
    EXPECT_FALSE(EndProbation(running, state));
    EXPECT_TRUE(ProbationOf(ReadLauncherState(state)).has_value());

    BeginProbation(state, QCryptographicHash::hash(kNewBuild, QCryptographicHash::Sha256), "2");
    EXPECT_TRUE(EndProbation(running, state));
    EXPECT_FALSE(ProbationOf(ReadLauncherState(state)).has_value());
}

// How the launcher was started. BySwap passes the ".old" path as the argument, WithAnotherArgument
// passes an unrelated argument, and the other two pass an empty string. Only OnProbation also
// begins a record.
enum class Started { ByThePlayer, BySwap, OnProbation, WithAnotherArgument };

struct HealthCase {
    const char* name;
    Started started;
    OldFileDeletion deletion;
};

class HealthPointTest : public ::testing::TestWithParam<HealthCase> {};

// ".old" is deleted only when the start follows an update: either the argument is the ".old" path,
// or the launcher is on probation. Otherwise the result is NotOurs and the file stays. In every
// row no record remains after the health point.
TEST_P(HealthPointTest, TheOldBuildGoesOnlyAfterAnUpdate) {
    const HealthCase& row = GetParam();
    QTemporaryDir dir;
    const QString running = dir.filePath("vantel");
    const QString state = dir.filePath("vantel_state.txt");
    ASSERT_TRUE(WriteFile(running, kNewBuild));
    ASSERT_TRUE(WriteFile(running + ".old", "old build"));
    // The same flag both goes to AtHealthPoint and decides whether a matching record is written,
    // so the two always agree in this test.
    const bool onProbation = row.started == Started::OnProbation;
    if (onProbation)
        BeginProbation(state, QCryptographicHash::hash(kNewBuild, QCryptographicHash::Sha256), "2");
    const QString argument = row.started == Started::BySwap ? running + ".old"
                             : row.started == Started::WithAnotherArgument
                                 ? QStringLiteral("-style fusion")
                                 : QString();

    EXPECT_EQ(AtHealthPoint(running, state, onProbation, argument), row.deletion);
    EXPECT_EQ(QFile::exists(running + ".old"), row.deletion != OldFileDeletion::Deleted);
    EXPECT_FALSE(ProbationOf(ReadLauncherState(state)).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Starts, HealthPointTest,
    ::testing::Values(
        HealthCase{"started_by_the_player", Started::ByThePlayer, OldFileDeletion::NotOurs},
        HealthCase{"started_by_the_swap", Started::BySwap, OldFileDeletion::Deleted},
        HealthCase{"on_probation", Started::OnProbation, OldFileDeletion::Deleted},
        HealthCase{"another_argument", Started::WithAnotherArgument, OldFileDeletion::NotOurs}),
    vantel::test::CaseName());

} // namespace
