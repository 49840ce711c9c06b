#pragma once
// A new build is on probation from its swap until its health point (the panel shown with the
// login page loaded, or the game window shown). The state file says which build that is, so
// the way back does not depend on the old process still being there: a build that starts twice
// in a row without reaching its health point puts the old build back and starts it.
#include "config/LauncherState.h"
#include "update/ExecutableSwap.h"

#include <QByteArray>
#include <QString>

namespace vantel {

enum class ProbationStart {
    NotOnProbation, // no build is on probation, or another one is (that record is stale)
    FirstStart,     // this build's first start since its swap: counted, and it goes on
    StartedBefore,  // it started before and never reached its health point: the way back
};

// What a start of the build whose SHA-256 is ownSha256 means under record.
[[nodiscard]] ProbationStart JudgeProbationStart(const std::optional<ProbationRecord>& record,
                                                 const QByteArray& ownSha256);

// Records the build with sha256, offered as version, as on probation in stateFile.
void BeginProbation(const QString& stateFile, const QByteArray& sha256, const QString& version);

enum class StartUnderProbation {
    GoOn,     // this build runs (on probation or not)
    WentBack, // the old build is back under the name and was started: this process ends
};

// The start of a build: judges the record in stateFile against the running file. A first start
// is counted; a repeated one puts ".old" back under the running name, records the failed update
// (Rollback), starts the old build and returns WentBack. onProbation learns whether this build
// is the one on probation. Without ".old" there is nothing to go back to: the record goes.
[[nodiscard]] StartUnderProbation StartBuild(const SwapPaths& paths, const QString& stateFile,
                                             bool& onProbation);

// The health point of the build on probation: the record goes. False when the record names
// another build (nothing changed then) or could not be cleared.
[[nodiscard]] bool EndProbation(const QString& running, const QString& stateFile);

// The health point of this build (the panel shown with its login page loaded, or the game
// window shown): a build on probation ends it, and when this build was swapped in (on
// probation, or started by the swap with the ".old" path as its whole argument) the old
// build's file goes. NotOurs when there was nothing to remove.
[[nodiscard]] OldFileDeletion AtHealthPoint(const QString& running, const QString& stateFile,
                                            bool onProbation, const QString& argument);

} // namespace vantel
