/*
 * Waits for a run's process group to empty, reaping exited children as it goes, and kills the
 * group if it lingers.
 */
#include "ProcessGroup.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <thread>

namespace vantel::bench::startup {

void EndProcessGroup(pid_t group) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point killAt = Clock::now() + std::chrono::seconds(3);
    const Clock::time_point giveUpAt = killAt + std::chrono::seconds(5);
    bool killed = false;
    for (;;) {
        // Reaps every exited child without blocking, since an unreaped zombie still counts as a
        // group member for the test below.
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        // Signal 0 only tests; ESRCH means no process of the group is left.
        if (kill(-group, 0) != 0 && errno == ESRCH)
            return;
        const Clock::time_point now = Clock::now();
        if (now >= giveUpAt) {
            std::fprintf(stderr, "warning: processes of group %d are still running\n",
                         static_cast<int>(group));
            return;
        }
        // SIGKILL goes out once; the loop then keeps polling until giveUpAt.
        if (!killed && now >= killAt) {
            kill(-group, SIGKILL);
            killed = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace vantel::bench::startup
