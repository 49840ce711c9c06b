/*
 * Works out a doubled, capped pause with a random part, then sleeps it in steps of at most 20 ms,
 * so a raised cancel ends the wait soon after.
 */
#include "update/RetryPause.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <thread>

namespace vantel {

bool PauseBeforeRetry(int attempt, const NetworkLimits& limits, const std::atomic<int>* cancel) {
    using namespace std::chrono;
    auto cancelled = [cancel] { return cancel && cancel->load() != 0; };
    // The shift is clamped to 0..20 so a large attempt cannot overflow; attempt 1 waits about
    // backoffFirst, attempt 3 about four times it.
    const auto doubled = limits.backoffFirst * (int64_t(1) << std::clamp(attempt - 1, 0, 20));
    const milliseconds pause = std::min<milliseconds>(doubled, limits.backoffCap);
    thread_local std::mt19937 random{std::random_device{}()};
    // Uniform between half and all of the pause: a 1000 ms pause waits 500 to 1000 ms.
    std::uniform_int_distribution<int64_t> spread(pause.count() / 2, pause.count());
    const auto until = steady_clock::now() + milliseconds(spread(random));
    for (auto now = steady_clock::now(); now < until; now = steady_clock::now()) {
        if (cancelled())
            return false;
        std::this_thread::sleep_for(std::min<steady_clock::duration>(until - now, 20ms));
    }
    return !cancelled();
}

} // namespace vantel
