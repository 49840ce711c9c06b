#pragma once
// When a failed update may be tried again: the same offer waits out a back-off (1 h, doubling
// with each failure of that version, at most 24 h); another offered version is tried at once.
#include "config/LauncherState.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <QString>

namespace vantel {

inline constexpr std::chrono::seconds kFirstUpdateRetryDelay = std::chrono::hours(1);
inline constexpr std::chrono::seconds kLongestUpdateRetryDelay = std::chrono::hours(24);

// The wait after count failures in a row of the same version.
[[nodiscard]] std::chrono::seconds UpdateRetryDelay(int count);

// True when offered may be downloaded at now (seconds since the epoch). A recorded time in the
// future (a clock set back, a planted file) never blocks the update.
[[nodiscard]] bool MayRetryUpdate(const std::optional<FailedUpdate>& last, const QString& offered,
                                  int64_t now);

// The record after offered failed at now: the count goes on when the same version failed
// before, and starts at 1 otherwise.
[[nodiscard]] FailedUpdate NextFailedUpdate(const std::optional<FailedUpdate>& last,
                                            const QString& offered, UpdateFailureKind kind,
                                            int64_t now);

// The state file's reading and writing around those rules, at stateFile.
[[nodiscard]] bool UpdateAllowedNow(const QString& stateFile, const QString& offered);
void RecordFailedUpdate(const QString& stateFile, const QString& offered, UpdateFailureKind kind);

} // namespace vantel
