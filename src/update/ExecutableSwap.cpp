#include "update/ExecutableSwap.h"

#include "platform/FileMode.h"
#include "platform/Folders.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <sys/stat.h>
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

// Copies the running file to a temporary beside it, flushes it and renames it to ".old": for
// folders without second names (FAT, some network folders), where link() fails.
bool CopyToOld(const SwapPaths& paths) {
    const int from = ::open(Native(paths.running).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (from < 0)
        return false;
    QByteArray temporary = Native(paths.old) + ".XXXXXX";
    const int to = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (to < 0) {
        ::close(from);
        return false;
    }
    char buffer[64 * 1024];
    bool copied = true;
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            copied = got == 0;
            break;
        }
        for (ssize_t done = 0; copied && done < got;) {
            const ssize_t put = ::write(to, buffer + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            copied = put > 0;
            done += copied ? put : 0;
        }
        if (!copied)
            break;
    }
    // Best effort: such folders often have no modes; their files all carry the mount's.
    (void)::fchmod(to, kExecutableMode);
    copied = copied && ::fsync(to) == 0;
    copied = ::close(to) == 0 && copied;
    ::close(from);
    if (!copied || std::rename(temporary.constData(), Native(paths.old).constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

// Keeps the running file under the ".old" name: a second name for it where the folder has
// them, else a copy. Either way the running name is never without a complete launcher.
bool KeepOld(const SwapPaths& paths) {
    if (::link(Native(paths.running).constData(), Native(paths.old).constData()) == 0)
        return true;
    switch (errno) {
    case EPERM:   // FAT and its kind: no hard links at all
    case EMLINK:  // too many names already
    case ENOTSUP: // some network folders
    case ENOSYS:
        return CopyToOld(paths);
    default:
        return false;
    }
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

SwapResult InstallExecutable(PinnedFile& update, const SwapPaths& paths, const SwapReport& report,
                             const SwapObserver& observe) {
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
        // The running name keeps its file; ".old" is a second name for it, or a copy where the
        // folder has no second names. Without it there is no way back, so nothing else
        // changes.
        if (!KeepOld(paths)) {
            report(ErrorCode::NotPutInPlace);
            return SwapResult::NotMoved;
        }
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
    // Best effort: without the flush the rename may not survive a power cut, which leaves the
    // old build, still whole, under the name.
    (void)FlushFolder(FolderOf(paths.running));
    step(SwapStep::Replaced);
    return SwapResult::Installed;
}

SwapResult SwapExecutable(PinnedFile& update, const SwapPaths& paths, WatchedProgram& newBuild,
                          const SwapReport& report, const SwapObserver& observe) {
    const SwapResult installed = InstallExecutable(update, paths, report, observe);
    if (installed != SwapResult::Installed)
        return installed;
    if (observe)
        observe(SwapStep::Restarting);
    if (newBuild.start(paths.running, {paths.old}))
        return SwapResult::Started;
    // Best effort: when the old build cannot go back, the name still holds the new one, whole.
    (void)RestoreOldExecutable(paths);
    return SwapResult::NotStarted;
}

bool RestoreOldExecutable(const SwapPaths& paths) {
    if (!QFileInfo(paths.old).isFile())
        return false;
    if (std::rename(Native(paths.old).constData(), Native(paths.running).constData()) != 0)
        return false;
    (void)FlushFolder(FolderOf(paths.running)); // best effort, as after the swap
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
