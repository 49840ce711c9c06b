/*
 * Starts the new build with posix_spawn, the write end of a socket pair given to it as descriptor
 * 3 and that number put in its environment, then waits on the read end for one byte or for its
 * closing. The new build takes the number out of its environment early, keeps the descriptor in
 * s_confirmFd, and ConfirmStartup sends the byte once.
 */
#include "platform/StartupHandOver.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <QFile>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vantel {

namespace {

// The number the write end has in the new build.
constexpr int kChildFd = 3;

int s_confirmFd = -1;

} // namespace

WatchedProgram::~WatchedProgram() {
    if (m_read >= 0)
        ::close(m_read);
    // Reaps the program only when it has already ended; a running one is left running.
    reapIfEnded();
}

bool WatchedProgram::start(const QString& program, const QStringList& arguments) {
    // A socket pair rather than a pipe: the new build's write can then never raise SIGPIPE
    // when this process is already gone.
    int fds[2];
    if (m_pid > 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return false;
    // The child's end arrives as kChildFd without close-on-exec; dup2 onto a number that
    // differs from the original is what clears the flag.
    int writeEnd = fds[1];
    // When the pair's write end already is 3, it is moved to 4 or above so the dup2 below copies
    // it onto a different number.
    if (writeEnd == kChildFd) {
        writeEnd = ::fcntl(fds[1], F_DUPFD_CLOEXEC, kChildFd + 1);
        ::close(fds[1]);
    }

    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> argumentBytes{path};
    for (const QString& argument : arguments)
        argumentBytes.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : argumentBytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // Any inherited VANTEL_STARTUP_CONFIRM_FD is dropped, so the child sees exactly one, with the
    // value 3.
    const QByteArray prefix = QByteArray(kStartupConfirmVariable) + '=';
    QByteArray own = prefix + QByteArray::number(kChildFd);
    std::vector<char*> envp;
    for (char** entry = environ; entry && *entry; ++entry) {
        if (!QByteArray(*entry).startsWith(prefix))
            envp.push_back(*entry);
    }
    envp.push_back(own.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd, kChildFd);
    pid_t pid = -1;
    const int error =
        ::posix_spawn(&pid, path.constData(), &actions, nullptr, argv.data(), envp.data());
    // The parent's own write end is closed next, even when spawning failed: while the parent held
    // a copy, the read end would never report the child's end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(writeEnd);
    if (error != 0) {
        ::close(fds[0]);
        return false;
    }
    m_pid = pid;
    m_read = fds[0];
    return true;
}

StartupOutcome WatchedProgram::waitForConfirmation(std::chrono::milliseconds bound) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + bound;
    while (m_read >= 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Milliseconds are truncated, so 0.4 ms left counts as none and ends the wait as TimedOut.
        if (left.count() <= 0)
            return StartupOutcome::TimedOut;
        pollfd watch{m_read, POLLIN, 0};
        const int ready = ::poll(&watch, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue; // the deadline is checked above
        char byte = 0;
        const ssize_t n = ::read(m_read, &byte, 1);
        if (n < 0 && errno == EINTR)
            continue;
        // One byte confirms; a read of 0 bytes (every write end closed) or an error ends the
        // channel as Exited, and later calls return Exited at once.
        if (n == 1)
            return StartupOutcome::Confirmed;
        ::close(m_read);
        m_read = -1;
        reapIfEnded();
        return StartupOutcome::Exited;
    }
    return StartupOutcome::Exited;
}

void WatchedProgram::stop() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    // Up to 100 looks 50 ms apart, about 5 seconds, before SIGKILL and a blocking wait.
    for (int i = 0; i < 100 && m_pid > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        reapIfEnded();
    }
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

void WatchedProgram::reapIfEnded() {
    if (m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
        m_pid = -1;
}

void TakeStartupConfirmation() {
    const QByteArray value = qgetenv(kStartupConfirmVariable);
    qunsetenv(kStartupConfirmVariable);
    bool ok = false;
    const int fd = value.toInt(&ok);
    // Descriptors 0 to 2 are the standard streams, never the handed-over socket; an accepted one
    // is marked close-on-exec so programs started later do not inherit it.
    struct stat info {};
    // Only a socket handed over by the old build counts; anything else in the variable is
    // ignored.
    if (!ok || fd <= 2 || ::fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode))
        return;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    s_confirmFd = fd;
}

void ConfirmStartup() {
    if (s_confirmFd < 0)
        return;
    const char byte = 1;
    // MSG_NOSIGNAL keeps a gone old build from raising SIGPIPE; the descriptor is closed whether
    // or not the byte went out, so a second call does nothing.
    while (::send(s_confirmFd, &byte, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
    ::close(s_confirmFd);
    s_confirmFd = -1;
}

} // namespace vantel
