#pragma once
// The configuration fetch at each start: one launcher per game, then the configuration
// document from the first of three mirrors that delivers a readable one.
#include <QString>

namespace vantel {

struct RemoteConfigValues;
class SingleInstanceLock;

struct ConfigFetchOutcome {
    enum class Kind {
        SecondInstance, // another launcher of this game runs: nothing was fetched
        Fetched,        // a mirror delivered the document; its values are in the config
        Failed,         // no Documents folder, or no mirror delivered a readable document
    } kind = Kind::Failed;
    QString chosenPathDir;  // the mirror base that answered; the update comes from there
    QString offeredVersion; // the launcher version the document offers; empty when it names none
};

// Takes the single-instance lock, then fetches "vantel_cfg.xml" from CDNPathDir,
// CurServerPathDir and Server1PathDir in turn into "update_cfg.ini" in the game's data folder
// and reads it into config. A document that cannot be read counts as a failed mirror and its
// copy is removed. A read copy is removed when all six web addresses are set.
ConfigFetchOutcome FetchConfiguration(RemoteConfigValues& config, SingleInstanceLock& lock);

} // namespace vantel
