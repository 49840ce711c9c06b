#include "update/ExecutableSwap.h"

#include "platform/Folders.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <unistd.h>

namespace vantel {

namespace {

// A path names a file when something is there, a dangling link included.
bool Exists(const QString& path) {
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

QString FolderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// A hidden probe beside running, of the shape the update's downloads have: ".<name>.XXXXXX.part".
QString DownloadFilePattern(const QString& running) {
    return QDir(FolderOf(running))
        .filePath(QLatin1Char('.') + QFileInfo(running).fileName() +
                  QStringLiteral(".XXXXXX.part"));
}

} // namespace

QString OldExecutablePath(const QString& running) {
    return running + QStringLiteral(".old");
}

SwapPaths LauncherSwapPaths() {
    const QString running = ExecutablePath();
    return {running, OldExecutablePath(running)};
}

bool InstallFolderAcceptsUpdate(const QString& running) {
    QTemporaryFile probe(DownloadFilePattern(running));
    return probe.open(); // removed again when probe goes
}

SwapResult SwapExecutable(PinnedFile& update, const SwapPaths& paths, WatchedProgram& newBuild,
                          const SwapReport& report, const SwapObserver& observe) {
    const auto step = [&](SwapStep reached) {
        if (observe)
            observe(reached);
    };
    // Only the file that was verified is installed: its path must still name it, in the
    // running executable's folder (a rename does not cross folders).
    const bool updateThere = update.isOpen() && update.isNamedBy(update.path()) &&
                             FolderOf(update.path()) == FolderOf(paths.running);

    // A ".old" left by an earlier update would block the link.
    if (Exists(paths.old))
        QFile::remove(paths.old);

    bool kept = false;
    if (Exists(paths.running)) {
        // The running name keeps its file; ".old" is a second name for it. Without it there
        // is no way back, so nothing else changes.
        if (::link(Native(paths.running).constData(), Native(paths.old).constData()) != 0)
            return SwapResult::NotMoved;
        kept = true;
        step(SwapStep::KeptOld);
    } else {
        report(ErrorCode::RunningMissing);
    }
    const auto dropOld = [&] {
        if (kept)
            QFile::remove(paths.old);
        return kept ? SwapResult::Restored : SwapResult::NotStarted;
    };

    if (!updateThere) {
        report(ErrorCode::DownloadMissing);
        return dropOld();
    }
    // One step: the running name goes from the old complete file to the new complete file.
    if (!update.makeExecutableAndFlush() ||
        std::rename(Native(update.path()).constData(), Native(paths.running).constData()) != 0) {
        QFile::remove(update.path());
        report(ErrorCode::NotPutInPlace);
        return dropOld();
    }
    update.close();
    FlushFolder(FolderOf(paths.running));
    step(SwapStep::Replaced);

    step(SwapStep::Restarting);
    if (newBuild.start(paths.running, {paths.old}))
        return SwapResult::Started;
    if (kept)
        RestoreOldExecutable(paths);
    return SwapResult::NotStarted;
}

bool RestoreOldExecutable(const SwapPaths& paths) {
    if (!QFileInfo(paths.old).isFile())
        return false;
    if (std::rename(Native(paths.old).constData(), Native(paths.running).constData()) != 0)
        return false;
    FlushFolder(FolderOf(paths.running));
    return true;
}

OldFileDeletion DeleteOldExecutable(const QString& argument, const QString& runningPath) {
    if (runningPath.isEmpty() || argument != OldExecutablePath(runningPath))
        return OldFileDeletion::NotOurs;
    if (!Exists(argument))
        return OldFileDeletion::Absent;
    return QFile::remove(argument) ? OldFileDeletion::Deleted : OldFileDeletion::Failed;
}

} // namespace vantel
