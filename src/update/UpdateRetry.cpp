/*
 * Turns failure records into back-off decisions and keeps them in the launcher state file.
 * MayRetryUpdate compares UpdateRetryDelay's wait with the time since the last failure of the same
 * version. NextFailedUpdate builds the record that RecordFailedUpdate writes.
 */
#include "update/UpdateRetry.h"

#include <algorithm>
#include <QDateTime>

namespace vantel {

std::chrono::seconds UpdateRetryDelay(int count) {
    // Doubling stops long before the shift could overflow.
    const int doublings = std::clamp(count - 1, 0, 16);
    // For count 3, doublings is 2, so the wait is 1 h × 4 = 4 h. For count 6 it would be 32 h,
    // capped to 24 h. A count of 0 or below gives 1 h.
    return std::min(kFirstUpdateRetryDelay * (int64_t(1) << doublings), kLongestUpdateRetryDelay);
}

bool MayRetryUpdate(const std::optional<FailedUpdate>& last, const QString& offered, int64_t now) {
    if (!last || last->version != offered || now < last->time)
        return true;
    return now - last->time >= UpdateRetryDelay(last->count).count();
}

FailedUpdate NextFailedUpdate(const std::optional<FailedUpdate>& last, const QString& offered,
                              UpdateFailureKind kind, int64_t now) {
    // The stored count is capped at 1000 before adding 1, so a planted or long-running record
    // cannot overflow the int.
    const int count = last && last->version == offered ? std::min(last->count, 1000) + 1 : 1;
    return {offered, kind, now, count};
}

bool UpdateAllowedNow(const QString& stateFile, const QString& offered) {
    return MayRetryUpdate(LastFailedUpdate(ReadLauncherState(stateFile)), offered,
                          QDateTime::currentSecsSinceEpoch());
}

void RecordFailedUpdate(const QString& stateFile, const QString& offered, UpdateFailureKind kind) {
    LauncherState state = ReadLauncherState(stateFile);
    SetLastFailedUpdate(state, NextFailedUpdate(LastFailedUpdate(state), offered, kind,
                                                QDateTime::currentSecsSinceEpoch()));
    // Best effort: a failure not remembered only brings the next try sooner.
    (void)WriteLauncherState(stateFile, state);
}

} // namespace vantel
