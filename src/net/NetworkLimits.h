#pragma once
// The bounds on every network wait of the launcher's downloads.
#include <chrono>

namespace vantel {

struct NetworkLimits {
    // One connection attempt; refused or failed connects are tried again up to connectAttempts.
    std::chrono::milliseconds connect{2000};
    int connectAttempts = 5;
    // Once connected, a configuration download waits this long for the first byte of the
    // answer: a far edge or a congested line answers late and is still used.
    std::chrono::milliseconds firstByte{10000};
    // Once its bytes flow, a configuration download that brings fewer than minRate bytes per
    // second over the last minRateTime ends (the next mirror is tried): three mirrors that each
    // send a byte now and then are all given up within 10 s.
    long minRate = 1024;
    std::chrono::seconds minRateTime{2};
    // The same for the update and its signature: a slow stretch there restarts a long download,
    // so it is given longer. Closing stays prompt, since cancellation is polled while waiting.
    std::chrono::seconds updateMinRateTime{15};
    // A mirror that has not delivered its configuration within this time gets company: the next
    // mirror is asked too, and the first signed, current document is taken.
    std::chrono::milliseconds hedgeAfter{2000};
    // Everything one configuration download may take, connection retries included.
    std::chrono::milliseconds downloadTotal{15000};
    // Everything one attempt of the update transfer may take.
    std::chrono::milliseconds updateAttemptTotal{std::chrono::minutes(10)};
    // The update transfer is repeated at most this often, with growing pauses between.
    int updateAttempts = 5;
    std::chrono::milliseconds backoffFirst{200};
    std::chrono::milliseconds backoffCap{3000};
};

// The limits in force; the production values unless a test replaced them.
NetworkLimits CurrentNetworkLimits();

// Replaces the limits (tests only, so that failure cases end quickly).
void SetNetworkLimitsForTesting(const NetworkLimits& limits);

} // namespace vantel
