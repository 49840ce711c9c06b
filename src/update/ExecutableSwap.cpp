#include "update/ExecutableSwap.h"

#include "platform/Folders.h"
#include "platform/Process.h"
#include "update/SignedUpdate.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace vantel {

namespace {

constexpr QFile::Permissions kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther;

// A path names a file when something is there, a dangling link included.
bool Exists(const QString& path) {
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// Copies source to target, never replacing a file already at target. The copy is written under
// a temporary name beside target and given its name only when complete, so target is either
// absent or the whole executable.
bool CopyWithoutReplacing(const QString& source, const QString& target) {
    if (Exists(target))
        return false;
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    QTemporaryFile copy(target + QStringLiteral(".XXXXXX.part"));
    if (!copy.open())
        return false;
    char buffer[64 * 1024];
    for (qint64 n; (n = input.read(buffer, sizeof buffer)) > 0;) {
        if (copy.write(buffer, n) != n)
            return false;
    }
    if (input.error() != QFileDevice::NoError || !copy.flush() || !copy.setPermissions(kExecutable))
        return false;
#ifdef Q_OS_UNIX
    // On disk before it gets its name: a crash must not leave an empty file there.
    if (::fsync(copy.handle()) != 0)
        return false;
#endif
    copy.close();
    // QFile::rename refuses an existing target, so a file that appeared meanwhile stays.
    if (!copy.rename(target))
        return false;
    copy.setAutoRemove(false);
    return true;
}

} // namespace

SwapPaths LauncherSwapPaths(const QString& gameDataFolder) {
    const QString running = ExecutablePath();
    return {gameDataFolder + QString::fromUtf16(kUpdateFileName), running,
            running + QStringLiteral(".old")};
}

SwapResult SwapExecutable(const SwapPaths& paths,
                          const std::function<void(const QString& code)>& report) {
    // A ".old" left by an earlier update would block the move.
    if (Exists(paths.old))
        QFile::remove(paths.old);

    bool moved = false;
    if (Exists(paths.running)) {
        // Without the move there is no room for the new file: stop with every file as it is.
        if (!QFile::rename(paths.running, paths.old))
            return SwapResult::NotMoved;
        moved = true;
    } else {
        report(QStringLiteral("err10003"));
    }

    // The running launcher goes back to its name when the new one cannot take it.
    const auto putBack = [&] {
        return moved && QFile::rename(paths.old, paths.running) ? SwapResult::Restored
                                                                : SwapResult::NotStarted;
    };
    if (!Exists(paths.downloaded)) {
        report(QStringLiteral("err10005"));
        return putBack();
    }
    const bool copied = CopyWithoutReplacing(paths.downloaded, paths.running);
    QFile::remove(paths.downloaded);
    if (!copied) {
        report(QStringLiteral("err10004"));
        return putBack();
    }
    return StartProgram(paths.running, paths.old) ? SwapResult::Started : SwapResult::NotStarted;
}

OldFileDeletion DeleteOldExecutable(const QString& argument, const QString& runningPath) {
    if (runningPath.isEmpty() || argument != runningPath + QStringLiteral(".old"))
        return OldFileDeletion::NotOurs;
    if (!Exists(argument))
        return OldFileDeletion::Absent;
    return QFile::remove(argument) ? OldFileDeletion::Deleted : OldFileDeletion::Failed;
}

} // namespace vantel
