#include "launcher/MirrorHedge.h"

namespace vantel {

// One pass finds the first Delivered mirror as winner, or else notes whether any is still Asking
// and where the first NotYet sits, then decides from the mirror just before it.
HedgeStep NextHedgeStep(std::span<const MirrorSlot> mirrors, std::chrono::milliseconds now,
                        std::chrono::milliseconds hedgeAfter) {
    HedgeStep step;
    int next = -1;
    bool anyAsking = false;
    for (int i = 0; i < int(mirrors.size()); ++i) {
        const MirrorAsk state = mirrors[size_t(i)].state;
        if (state == MirrorAsk::Delivered) {
            step.winner = i;
            return step;
        }
        anyAsking = anyAsking || state == MirrorAsk::Asking;
        if (state == MirrorAsk::NotYet && next < 0)
            next = i;
    }
    if (next < 0) {
        // No mirror is left to ask: give up only once none is still Asking.
        step.givenUp = !anyAsking;
        return step;
    }
    // Mirrors are asked in order, so the one asked last sits just before the next.
    if (next == 0) {
        step.ask = next;
        return step;
    }
    const MirrorSlot& last = mirrors[size_t(next - 1)];
    // Example: last asked at 200 ms with a 1500 ms hedge, the next is asked from 1700 ms, or at
    // once if that mirror Failed.
    const auto hedgeAt = last.askedAt + hedgeAfter;
    if (last.state == MirrorAsk::Failed || now >= hedgeAt)
        step.ask = next;
    else
        step.lookAgainAt = hedgeAt;
    return step;
}

} // namespace vantel
