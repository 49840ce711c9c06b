#pragma once
// Replacing the running launcher by the downloaded one, and removing the old file afterwards.
#include <functional>
#include <QString>

namespace vantel {

struct SwapPaths {
    QString downloaded; // the verified new launcher in the game's data folder
    QString running;    // the running executable
    QString old;        // where the running executable is moved: running + ".old"
};

// The paths of this launcher: the download in gameDataFolder, the running executable and its
// ".old" name.
SwapPaths LauncherSwapPaths(const QString& gameDataFolder);

enum class SwapResult {
    Started,    // the new launcher is in place and was started
    NotMoved,   // the running launcher could not be moved aside: no file changed
    Restored,   // the new launcher could not be put in place; the running one is back
    NotStarted, // in place but not started, or the running launcher could not be put back
};

// Moves running to old, puts the downloaded file in its place and starts it with the old path
// as its only argument. report receives the error codes "err10003" (running file missing),
// "err10004" (copy failed) and "err10005" (download missing). When the new file cannot be put
// in place, the running launcher is moved back, so the player is never left without one.
SwapResult SwapExecutable(const SwapPaths& paths,
                          const std::function<void(const QString& code)>& report);

enum class OldFileDeletion {
    NotOurs, // the argument is not exactly runningPath + ".old": nothing was touched
    Absent,  // it is, but no such file exists
    Deleted,
    Failed, // it exists and could not be removed
};

// The start of a restarted launcher: removes the file its argument names, but only when that
// is exactly the running executable's path plus ".old".
OldFileDeletion DeleteOldExecutable(const QString& argument, const QString& runningPath);

} // namespace vantel
