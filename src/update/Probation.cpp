#include "update/Probation.h"

#include "platform/Process.h"
#include "update/ReleaseIdentity.h"
#include "update/UpdateRetry.h"

namespace vantel {

ProbationStart JudgeProbationStart(const std::optional<ProbationRecord>& record,
                                   const QByteArray& ownSha256) {
    if (!record || ownSha256.isEmpty() || record->sha256 != ownSha256)
        return ProbationStart::NotOnProbation;
    return record->starts == 0 ? ProbationStart::FirstStart : ProbationStart::StartedBefore;
}

void BeginProbation(const QString& stateFile, const QByteArray& sha256, const QString& version) {
    if (stateFile.isEmpty())
        return;
    LauncherState state = ReadLauncherState(stateFile);
    SetProbation(state, {sha256, version, 0});
    // Best effort: without the record only the old process can take the new build back.
    (void)WriteLauncherState(stateFile, state);
}

StartUnderProbation StartBuild(const SwapPaths& paths, const QString& stateFile,
                               bool& onProbation) {
    onProbation = false;
    if (stateFile.isEmpty())
        return StartUnderProbation::GoOn;
    LauncherState state = ReadLauncherState(stateFile);
    const auto record = ProbationOf(state);
    if (!record)
        return StartUnderProbation::GoOn;
    // The file is read only while a build is on probation.
    switch (JudgeProbationStart(record, FileSha256(paths.running))) {
    case ProbationStart::NotOnProbation:
        // Another build is named (the old one came back, or the file was replaced): the
        // record is stale.
        ClearProbation(state);
        (void)WriteLauncherState(stateFile, state); // best effort: judged stale again next time
        return StartUnderProbation::GoOn;
    case ProbationStart::FirstStart:
        onProbation = true;
        SetProbation(state, {record->sha256, record->version, record->starts + 1});
        // Best effort: a start not counted only delays the way back by one start.
        (void)WriteLauncherState(stateFile, state);
        return StartUnderProbation::GoOn;
    case ProbationStart::StartedBefore:
        break;
    }
    ClearProbation(state);
    (void)WriteLauncherState(stateFile, state); // best effort: a stale record is cleared later
    if (!RestoreOldExecutable(paths))
        return StartUnderProbation::GoOn; // nothing to go back to: this build is all there is
    RecordFailedUpdate(stateFile, record->version, UpdateFailureKind::Rollback);
    // Best effort: when the old build cannot be started, it is under its name for the
    // player's next start.
    (void)StartProgram(paths.running);
    return StartUnderProbation::WentBack;
}

bool EndProbation(const QString& running, const QString& stateFile) {
    if (stateFile.isEmpty())
        return false;
    LauncherState state = ReadLauncherState(stateFile);
    const auto record = ProbationOf(state);
    if (!record || record->sha256 != FileSha256(running))
        return false;
    ClearProbation(state);
    // A record left behind would take this healthy build back at its next start.
    return WriteLauncherState(stateFile, state);
}

OldFileDeletion AtHealthPoint(const QString& running, const QString& stateFile, bool onProbation,
                              const QString& argument) {
    const QString old = OldExecutablePath(running);
    const bool endedProbation = onProbation && EndProbation(running, stateFile);
    if (!endedProbation && argument != old)
        return OldFileDeletion::NotOurs;
    // Only a file named exactly like this build's ".old" is ever removed.
    return DeleteOldExecutable(old, running);
}

} // namespace vantel
