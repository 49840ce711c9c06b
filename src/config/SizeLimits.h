#pragma once
// The most the launcher takes in of anything it reads from outside or from disk: anything
// larger is refused before it can fill memory or the disk.
#include <cstdint>
#include <QtGlobal>

namespace vantel {

// The largest launcher a release may name, that the update downloads and that the check reads.
inline constexpr uint64_t kMaxReleaseBytes = uint64_t(256) * 1024 * 1024;

// The largest configuration document the launcher downloads and reads.
inline constexpr qint64 kMaxDownloadedConfigBytes = 1024 * 1024;

// A detached Ed25519 signature, of the configuration or of a launcher.
inline constexpr qsizetype kSignatureBytes = 64;

// The largest state file the launcher reads; a larger one is not the launcher's.
inline constexpr qint64 kMaxLauncherStateBytes = 64 * 1024;

} // namespace vantel
