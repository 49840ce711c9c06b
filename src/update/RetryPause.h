#pragma once
// The wait between two tries of an update request (the file or its signature): it doubles with
// every try up to a cap, with a random part so that many launchers do not return in step.
#include "net/NetworkLimits.h"

#include <atomic>

namespace vantel {

// Waits before try attempt + 1, polling cancel (none: never raised). False when cancelled
// before or during the wait.
[[nodiscard]] bool PauseBeforeRetry(int attempt, const NetworkLimits& limits,
                                    const std::atomic<int>* cancel);

} // namespace vantel
