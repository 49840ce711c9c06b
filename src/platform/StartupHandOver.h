#pragma once
// The hand-over between an updating launcher and the build it starts. The new build inherits
// one end of a connected socket pair (its number in the environment) and writes one byte at
// its first start-up tick; the old build waits for that byte. The end of the connection without
// a byte means the new build is gone.
#include <chrono>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace vantel {

// The environment variable naming the inherited descriptor.
inline constexpr char kStartupConfirmVariable[] = "VANTEL_STARTUP_CONFIRM_FD";

enum class StartupOutcome {
    Confirmed, // the new build wrote its byte
    Exited,    // its end of the channel closed (it ended) before it confirmed
    TimedOut,  // neither within the bound
};

// A program started with the confirmation channel. The object never ends the program by itself.
class WatchedProgram {
public:
    WatchedProgram() = default;
    ~WatchedProgram();
    WatchedProgram(const WatchedProgram&) = delete;
    WatchedProgram& operator=(const WatchedProgram&) = delete;

    // Starts program with arguments (each passed as it is), the channel's end inherited.
    [[nodiscard]] bool start(const QString& program, const QStringList& arguments);
    bool isStarted() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // Waits at most bound for the confirmation.
    [[nodiscard]] StartupOutcome waitForConfirmation(std::chrono::milliseconds bound);

    // Ends the program: SIGTERM, then SIGKILL when it is still there after a short wait.
    void stop();

private:
    void reapIfEnded();

    pid_t m_pid = -1;
    int m_read = -1;
};

// In the new build: takes the inherited descriptor out of the environment so no program this
// process starts inherits it. Call once, early.
void TakeStartupConfirmation();

// In the new build: writes the confirmation byte and closes the descriptor (once; nothing
// when this process was not started by an update).
void ConfirmStartup();

} // namespace vantel
