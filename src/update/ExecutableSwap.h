#pragma once
// Replacing the running launcher by the downloaded one without a moment in which its path is
// empty, the hand-over to the new build, the way back when the new build does not come up, and
// removing the old file afterwards.
#include "config/ErrorCodes.h"
#include "platform/PinnedFile.h"
#include "platform/StartupHandOver.h"

#include <chrono>
#include <functional>
#include <optional>
#include <QString>

namespace vantel {

struct SwapPaths {
    QString running; // the running executable
    QString old;     // where the running executable is kept: running + ".old"
};

// Where an update keeps the executable it replaces: its path with ".old" appended. The new build
// is started with exactly this path as its argument.
[[nodiscard]] QString OldExecutablePath(const QString& running);

// The paths of this launcher: the running executable and its ".old" name.
SwapPaths LauncherSwapPaths();

// True when the folder of running can take the new file (a temporary made and removed there).
[[nodiscard]] bool InstallFolderAcceptsUpdate(const QString& running);

enum class SwapResult {
    Started,    // the new launcher is in place and was started
    Installed,  // in place, not started (InstallExecutable)
    NotMoved,   // the running launcher could not be kept as ".old": no file changed
    Restored,   // the new launcher could not be put in place; the running one is still there
    NotStarted, // in place but not started (the running launcher is back when possible)
};

// The steps of a swap, in order, for an observer.
enum class SwapStep {
    KeptOld,    // the running file is kept under its ".old" name as well
    Replaced,   // the new file has the running file's name, and the folder is flushed
    Restarting, // the new build is about to be started
};

using SwapReport = std::function<void(ErrorCode code)>;
using SwapObserver = std::function<void(SwapStep)>;

// Installs update (a verified file beside the running executable) in place of the running one:
// the running file is kept under the ".old" name (a hard link, or a copy in a folder without
// hard links), then the new file is renamed over the running name, so that name always holds a
// complete launcher. report receives ErrorCode::RunningMissing, NotPutInPlace (".old" could not
// be kept, or the new file could not be put in place) and DownloadMissing. Installed when the
// new file has the name.
[[nodiscard]] SwapResult InstallExecutable(PinnedFile& update, const SwapPaths& paths,
                                           const SwapReport& report,
                                           const SwapObserver& observe = {});

// InstallExecutable, then the new build started in newBuild with the ".old" path as its only
// argument; when it cannot be started, the old build goes back under the name.
[[nodiscard]] SwapResult SwapExecutable(PinnedFile& update, const SwapPaths& paths,
                                        WatchedProgram& newBuild, const SwapReport& report,
                                        const SwapObserver& observe = {});

// How long the old build waits for the new one to confirm that it came up.
inline constexpr std::chrono::seconds kNewBuildConfirmBound{30};

// Puts the old build back under the running name (".old" renamed over it) and flushes the
// folder. False when there is no ".old" to put back.
[[nodiscard]] bool RestoreOldExecutable(const SwapPaths& paths);

enum class OldFileDeletion {
    NotOurs, // the argument is not exactly runningPath + ".old": nothing was touched
    Absent,  // it is, but no such file exists
    Deleted,
    Failed, // it exists and could not be removed
};

// The start of a restarted launcher: removes the file its argument names, but only when that
// is exactly the running executable's path plus ".old".
[[nodiscard]] OldFileDeletion DeleteOldExecutable(const QString& argument,
                                                  const QString& runningPath);

} // namespace vantel
