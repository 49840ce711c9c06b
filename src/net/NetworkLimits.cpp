/*
 * Holds the process's network limits behind a mutex: each reader gets a whole copy, even while a
 * test replaces them.
 */
#include "net/NetworkLimits.h"

#include <mutex>

namespace vantel {

namespace {
std::mutex s_limitsLock;
NetworkLimits s_limits;
} // namespace

NetworkLimits CurrentNetworkLimits() {
    std::lock_guard lock(s_limitsLock);
    return s_limits;
}

void SetNetworkLimitsForTesting(const NetworkLimits& limits) {
    std::lock_guard lock(s_limitsLock);
    s_limits = limits;
}

} // namespace vantel
