#pragma once
// The one permission mask the launcher gives files that are meant to be started: its own
// executable after an update and the desktop entries that lead back to it.
#include <QFileDevice>
#include <sys/types.h>

namespace vantel {

// rwxr-xr-x.
inline constexpr mode_t kExecutableMode = 0755;

// A mode's nine permission bits in Qt's terms (for QSaveFile and QFile).
QFileDevice::Permissions QtPermissions(mode_t mode);

} // namespace vantel
