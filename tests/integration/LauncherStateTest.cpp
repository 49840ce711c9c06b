// The launcher's state file on disk: what it keeps across a write, and what it refuses to read.
#include "config/LauncherState.h"

#include "TempHome.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace vantel;
using vantel::test::ReadFile;
using vantel::test::WriteFile;

namespace {

// A fixed value for FailedUpdate's third field, so the round trip compares exact numbers.
constexpr int64_t kThen = 1'700'000'000;

class LauncherStateFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("vantel_state.txt");
};

TEST_F(LauncherStateFileTest, KeepsKeysItDoesNotKnowAndRoundTrips) {
    ASSERT_TRUE(WriteFile(path, "serial.highest=41\n"));
    // The read picks up a key this test never sets through the API; the write below must carry it
    // over beside the failed update.
    LauncherState state = ReadLauncherState(path);
    const FailedUpdate failure{QStringLiteral("1.0.0.12"), UpdateFailureKind::Rollback, kThen, 3};
    SetLastFailedUpdate(state, failure);
    ASSERT_TRUE(WriteLauncherState(path, state));

    const LauncherState again = ReadLauncherState(path);
    EXPECT_EQ(again.value(QStringLiteral("serial.highest")), QStringLiteral("41"));
    EXPECT_EQ(LastFailedUpdate(again), failure);
    // Whole-state equality: nothing read back differs from what was written, not only the two
    // fields checked above.
    EXPECT_EQ(again, state);
}

TEST_F(LauncherStateFileTest, ReplacesALinkInsteadOfWritingThroughIt) {
    const QString victim = dir.filePath("precious.txt");
    ASSERT_TRUE(WriteFile(victim, "the player's own file"));
    ASSERT_TRUE(QFile::link(victim, path));
    LauncherState state;
    RaiseHighestAcceptedSerial(state, 7);

    ASSERT_TRUE(WriteLauncherState(path, state));

    EXPECT_EQ(ReadFile(victim), "the player's own file");
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(HighestAcceptedSerial(ReadLauncherState(path)), 7u);
}

TEST_F(LauncherStateFileTest, AFileTooLargeOrMissingReadsAsEmpty) {
    EXPECT_EQ(ReadLauncherState(path), LauncherState());
    // A valid first line followed by kMaxLauncherStateBytes newlines puts the file 6 bytes over
    // the limit; the size alone makes the whole file read as empty, the valid line included.
    ASSERT_TRUE(WriteFile(path, "a.b=1\n" + QByteArray(kMaxLauncherStateBytes, '\n')));
    EXPECT_EQ(ReadLauncherState(path), LauncherState());
}

} // namespace
