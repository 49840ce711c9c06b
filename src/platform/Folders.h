#pragma once
// The user's and the system's folders the launcher reads and writes.
#include <optional>
#include <QString>

namespace vantel {

// The user's Documents folder, created when missing; nothing when it cannot be had.
std::optional<QString> DocumentsFolder();

// The user's Desktop folder as the desktop reports it; nothing when there is none.
std::optional<QString> DesktopFolder();

// The folder of desktop entries shared by all users: "applications" under the first entry of
// XDG_DATA_DIRS (by default /usr/local/share/applications). Writing there needs rights the
// player usually lacks; callers fail silently then.
std::optional<QString> SystemApplicationsFolder();

// Full path of the running executable.
QString ExecutablePath();

// The running executable's file name without its extension ("vantel"), the name the launcher
// shows on untitled message boxes and sends as its HTTP agent.
QString ApplicationName();

} // namespace vantel
