#pragma once
// Watching the real launcher processes a test starts.
#include <functional>
#include <QString>
#include <sys/types.h>
#include <vector>

namespace vantel::test {

// Processes whose executable is the file at path (as the kernel saw it when they started).
std::vector<pid_t> ProcessesOf(const QString& path);

// Polls condition every 50 ms, processing Qt events, for at most timeoutMs.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs);

// Sends SIGTERM to pid and waits for it to go; SIGKILL after timeoutMs. True when it ended on
// SIGTERM.
bool Terminate(pid_t pid, int timeoutMs);

// The directory of the build (VANTEL_BUILD_DIR) and of the sources (VANTEL_SOURCE_DIR).
QString BuildDir();
QString SourceDir();

} // namespace vantel::test
