#pragma once
// The release a signed configuration document offers: a serial that only ever grows (so an
// older signed document cannot be replayed), and the size and SHA-256 of the executable it
// offers (so the document is bound to one file).
#include "config/SizeLimits.h"

#include <cstdint>
#include <optional>
#include <QByteArray>
#include <QString>

namespace vantel {

struct VantelRelease {
    uint64_t serial = 0;
    uint64_t size = 0;              // bytes of the offered executable
    QByteArray sha256;              // its SHA-256, 32 raw bytes
    std::optional<int64_t> expires; // seconds since the epoch; none: never

    bool operator==(const VantelRelease&) const = default;
};

// The release from the attribute values of <VantelRelease serial size sha256 [expires]>.
// serial, size and expires are plain decimal digits (no sign, no blanks, within 64 bits; size
// at least 1 and at most kMaxReleaseBytes), sha256 64 lower-case hexadecimal digits. Nothing
// when any of them breaks the rule.
[[nodiscard]] std::optional<VantelRelease>
ParseVantelRelease(const QString& serial, const QString& size, const QString& sha256,
                   const std::optional<QString>& expires);

enum class ReleaseVerdict {
    Accepted,
    Older,   // a lower serial than one accepted before, or no serial once one was accepted
    Expired, // past its expiry time
};

// Whether a signed document carrying release (nothing when it has none) may be used, given the
// highest serial accepted so far and the time now (seconds since the epoch). An equal serial is
// accepted: every start fetches the same document again.
[[nodiscard]] ReleaseVerdict JudgeRelease(const std::optional<VantelRelease>& release,
                                          std::optional<uint64_t> highestAccepted, int64_t now);

} // namespace vantel
