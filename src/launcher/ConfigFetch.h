#pragma once
// The configuration fetch at each start: one launcher per game, then the signed configuration
// document from the first of three mirrors that delivers an acceptable one.
#include "config/VantelRelease.h"
#include "update/UpdatePublicKey.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <QString>
#include <span>

namespace vantel {

struct RemoteConfigValues;
class SingleInstanceLock;

struct ConfigFetchOutcome {
    enum class Kind {
        SecondInstance, // another launcher of this game runs: nothing was fetched
        Fetched,        // a mirror delivered the document; its values are in the config
        Failed,         // no Documents folder, or no mirror delivered an acceptable document
        Cancelled,      // the cancel flag was raised: nothing was accepted or recorded
    } kind = Kind::Failed;
    QString chosenPathDir;  // the mirror base that answered; the update comes from there
    QString offeredVersion; // the launcher version the document offers; empty when it names none
    // The executable the document binds its offer to; nothing when it names none.
    std::optional<VantelRelease> release;
};

// Name of the document's signature beside it on every mirror.
inline constexpr char16_t kConfigSignatureName[] = u"vantel_cfg.xml.sig";

// Takes the single-instance lock, then fetches "vantel_cfg.xml" from CDNPathDir,
// CurServerPathDir and Server1PathDir in turn into "update_cfg.ini" in the game's data folder,
// with its signature "vantel_cfg.xml.sig". A mirror fails when its document is unsigned, not
// signed by one of keys, unreadable, older than the highest release serial accepted so far (kept
// in the launcher state file), or expired at now (seconds since the epoch); its copy is removed
// and the next mirror is asked. Only an accepted document changes config, and its serial is
// recorded. A read copy is removed when all six web addresses are set. A raised cancel flag
// ends the download under way and the fetch with it, before anything is accepted.
[[nodiscard]] ConfigFetchOutcome
FetchConfiguration(RemoteConfigValues& config, SingleInstanceLock& lock,
                   std::span<const UpdateKey> keys = kUpdatePublicKeys,
                   std::optional<int64_t> now = std::nullopt,
                   const std::atomic<int>* cancel = nullptr);

// Copies what an accepted document may change (the six web addresses) from one set of values
// to another: the fetch works on a copy, and only these are taken over from it.
void TakeDownloadedAddresses(const RemoteConfigValues& fetched, RemoteConfigValues& config);

} // namespace vantel
