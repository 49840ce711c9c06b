#include "launcher/StartupDecision.h"

namespace vantel {

// Checks run in priority order: an argument or a failed fetch wins first, then a marker or
// hand-over, and only then are versions compared.
StartupBranch DecideStartupBranch(const StartupFacts& facts) {
    if (facts.hasArgument || !facts.fetchSucceeded)
        return StartupBranch::AfterUpdate;
    if (facts.updateMarkerExists || facts.gameHandedOver)
        return StartupBranch::Normal;
    return facts.ownVersion != facts.offeredVersion && facts.releaseBound
               ? StartupBranch::SelfUpdate
               : StartupBranch::Normal;
}

} // namespace vantel
