/*
 * Helpers for tests that watch and end real processes: they find processes through /proc, poll a
 * condition while Qt events keep flowing, and terminate with SIGTERM, then SIGKILL.
 */
#include "ProcessTools.h"

#include <csignal>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <sys/wait.h>

namespace vantel::test {

std::vector<pid_t> ProcessesOf(const QString& path) {
    std::vector<pid_t> pids;
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        // Skips /proc entries whose names are not numbers.
        if (!isPid)
            continue;
        QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        // The kernel appends " (deleted)" to the link when the executable was removed or replaced,
        // and stripping it lets such processes still match.
        exe.remove(QStringLiteral(" (deleted)"));
        if (exe == wanted)
            pids.push_back(pid);
    }
    return pids;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // The condition is checked before the deadline, so one that already holds returns true at
    // once, even with a timeout of 0.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(50);
    }
    return true;
}

static bool Alive(pid_t pid) {
    // Reap it when it is our own child; otherwise ask the kernel whether it still exists.
    int status = 0;
    // An exited child that has not been reaped still answers kill(pid, 0), so without this step a
    // finished child would look alive.
    if (::waitpid(pid, &status, WNOHANG) == pid)
        return false;
    return ::kill(pid, 0) == 0;
}

bool Terminate(pid_t pid, int timeoutMs) {
    ::kill(pid, SIGTERM);
    if (WaitFor([pid] { return !Alive(pid); }, timeoutMs))
        return true;
    ::kill(pid, SIGKILL);
    // Reports false even when SIGKILL ends it; only an exit within the first timeout counts.
    WaitFor([pid] { return !Alive(pid); }, 5000);
    return false;
}

QString BuildDir() {
    return qEnvironmentVariable("VANTEL_BUILD_DIR");
}

QString SourceDir() {
    return qEnvironmentVariable("VANTEL_SOURCE_DIR");
}

} // namespace vantel::test
