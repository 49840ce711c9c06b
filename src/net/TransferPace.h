#pragma once
// When a transfer that is connected but not moving is given up: a server gets a generous wait
// for the first byte of its answer (a far edge or a congested line answers late, and is not
// dead), and once bytes flow they must keep flowing at a minimum rate, measured over a sliding
// window (a server that sends a byte now and then is no better than a silent one).
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

namespace vantel {

class TransferPace {
public:
    using Clock = std::chrono::steady_clock;

    enum class Verdict {
        Going,
        NoFirstByte, // connected, and no byte of the answer within the first-byte bound
        TooSlow,     // fewer than minRate bytes per second over the last window
    };

    // minRate <= 0 or an empty window turns the rate rule off.
    TransferPace(std::chrono::milliseconds firstByteBound, long minRate,
                 std::chrono::milliseconds window);

    // The connection is made (or made again for a redirect): the wait for the first byte of the
    // answer starts now, and the rate is measured afresh once it comes.
    void connected(Clock::time_point now);
    // received bytes of the answer (head or body) have arrived in all, by now.
    void received(Clock::time_point now, uint64_t total);
    // Whether the transfer may go on, as seen at now; before connected() it always may.
    [[nodiscard]] Verdict verdict(Clock::time_point now);

private:
    std::chrono::milliseconds m_firstByteBound;
    long m_minRate;
    std::chrono::milliseconds m_window;
    std::optional<Clock::time_point> m_waitingSince;
    bool m_flowing = false;
    uint64_t m_total = 0;
    uint64_t m_atConnect = 0;
    // (time, bytes so far), oldest first; the first one at or before the window's start is
    // kept as the measure of what the window brought.
    std::deque<std::pair<Clock::time_point, uint64_t>> m_samples;
};

} // namespace vantel
