#pragma once
// The user's and the system's folders the launcher reads and writes.
#include <optional>
#include <QString>

namespace vantel {

// The user's Documents folder, created when missing; nothing when it cannot be had.
std::optional<QString> DocumentsFolder();

// The user's Desktop folder as the desktop reports it; nothing when there is none.
std::optional<QString> DesktopFolder();

// The player's own folder of desktop entries, the one menus and docks read first:
// $XDG_DATA_HOME/applications (by default ~/.local/share/applications).
std::optional<QString> UserApplicationsFolder();

// The player's own copy of the default icon theme, where an entry's Icon= name is looked up
// first: $XDG_DATA_HOME/icons/hicolor.
std::optional<QString> UserHicolorIconsFolder();

// Full path of the running executable.
QString ExecutablePath();

// The running executable's file name without its extension ("vantel"), the name the launcher
// shows on untitled message boxes and sends as its HTTP agent.
QString ApplicationName();

} // namespace vantel
