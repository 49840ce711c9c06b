#pragma once
// What the launcher does once its configuration fetch is over.
#include <QString>

namespace vantel {

enum class StartupBranch {
    Normal,      // nothing more: the player goes on with the launcher
    SelfUpdate,  // another version is offered: download it and swap
    AfterUpdate, // restarted by an update, or the fetch failed: first-run step, old file removed
};

struct StartupFacts {
    bool hasArgument = false;    // started with a command-line argument
    bool fetchSucceeded = false; // the configuration came from a mirror
    bool updateMarkerExists = false;
    QString ownVersion;     // the built-in document's version
    QString offeredVersion; // the downloaded document's version (empty when none)
    // The signed document names the offered executable's size and SHA-256 (VantelRelease).
    bool releaseBound = false;
    // The player went on to the game while the fetch ran: the launcher is out of sight.
    bool gameHandedOver = false;
};

// Any difference between the versions counts, an older or an empty offer included: the mirror
// decides which build players run. An offer the signed document does not bind to one file is
// not taken: there would be nothing to check the download against, and a mirror could offer a
// build whose version never matches, so that the launcher updated itself at every start.
// Once the game has been handed over, the swap and restart would pull the launcher from under
// the running game: the offer waits for the next start.
[[nodiscard]] StartupBranch DecideStartupBranch(const StartupFacts& facts);

} // namespace vantel
