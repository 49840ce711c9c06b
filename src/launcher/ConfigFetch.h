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

// What a fetched document must satisfy besides being readable.
struct ConfigTrust {
    std::span<const UpdateKey> keys = kUpdatePublicKeys; // one of them signed it
    // No document with a lower release serial is taken, even on a new or wiped state file, so
    // that an old signed document cannot bring back an older build. Nothing: no floor but the
    // state file's.
    std::optional<uint64_t> lowestSerial = kLowestConfigSerial;
    std::optional<int64_t> now; // seconds since the epoch for expiry; nothing: the clock
};

// Takes the single-instance lock, then fetches "vantel_cfg.xml" with its signature
// "vantel_cfg.xml.sig" from the mirrors CDNPathDir, CurServerPathDir and Server1PathDir. They
// are asked in that order, the next one as soon as the one asked last has failed or has not
// delivered within the hedging delay (NetworkLimits::hedgeAfter), so several may be asked at
// once; the first signed, current document is taken (of two that arrive together, the earlier
// mirror's) and the other mirrors are left. A mirror fails when its document is unsigned, not
// signed by one of trust.keys, unreadable, older than the highest release serial accepted so far
// (kept in the launcher state file) or than trust.lowestSerial, or expired. Only a taken
// document changes config, and its serial is recorded. A copy of it is written to
// "update_cfg.ini" in the game's data folder when a web address stays empty. A raised cancel
// flag ends the downloads under way and the fetch with them, before anything is taken.
[[nodiscard]] ConfigFetchOutcome FetchConfiguration(RemoteConfigValues& config,
                                                    SingleInstanceLock& lock,
                                                    const ConfigTrust& trust = {},
                                                    const std::atomic<int>* cancel = nullptr);

// Copies what an accepted document may change (the six web addresses) from one set of values
// to another: the fetch works on a copy, and only these are taken over from it.
void TakeDownloadedAddresses(const RemoteConfigValues& fetched, RemoteConfigValues& config);

} // namespace vantel
