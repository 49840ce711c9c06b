#pragma once
// Which mirror to ask next, and whose document to take, while several are asked at once.
// Asking one mirror after another lets a silent mirror cost its whole timeout before the next is
// even asked; asking all at once loads every mirror at every start. So the next mirror is asked
// as soon as the one asked last has failed, or has not delivered within a hedging delay.
#include <chrono>
#include <optional>
#include <span>

namespace vantel {

enum class MirrorAsk {
    NotYet,    // not asked
    Asking,    // asked, no document yet
    Failed,    // no signed, current document from it
    Delivered, // a signed, current document
};

struct MirrorSlot {
    MirrorAsk state = MirrorAsk::NotYet;
    std::chrono::milliseconds askedAt{0}; // since the fetch began; only when asked
};

struct HedgeStep {
    std::optional<int> winner; // the mirror whose document is taken: the fetch is over
    std::optional<int> ask;    // the mirror to ask now
    bool givenUp = false;      // every mirror was asked and failed
    // When to look again if no mirror finishes before; nothing: only when one finishes.
    std::optional<std::chrono::milliseconds> lookAgainAt;
};

// The next step, given each mirror in the configured order and the time since the fetch began.
// The first mirror in the order that has delivered wins, so of two documents that arrive
// together the earlier mirror's is taken. Mirrors are asked in order, one per step.
[[nodiscard]] HedgeStep NextHedgeStep(std::span<const MirrorSlot> mirrors,
                                      std::chrono::milliseconds now,
                                      std::chrono::milliseconds hedgeAfter);

} // namespace vantel
