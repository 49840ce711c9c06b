#pragma once
// The first run of a newly installed or updated launcher: desktop entries that lead the
// player back to it, and the taskbar pin.
#include <functional>
#include <optional>
#include <QByteArray>
#include <QString>

namespace vantel {

// The desktop entry's file name, the same in every folder.
inline constexpr char16_t kShortcutFileName[] = u"vantel.desktop";

// True on the first run of a version: the version the settings file recorded differs from the
// launcher's own (exact comparison of the texts; an empty recorded version differs).
[[nodiscard]] bool WantsShortcuts(const QString& recordedVersion, const QString& ownVersion);

enum class ShortcutFolder { Desktop, CommonPrograms };

// The folder's path; nothing when the system has none.
std::optional<QString> ShortcutFolderPath(ShortcutFolder folder);

// Whether the folder holds a "vantel.desktop".
[[nodiscard]] bool ShortcutExists(ShortcutFolder folder);

// Writes "vantel.desktop" into the folder, pointing at the running executable, replacing one
// that is there. The file is replaced in one step. False, silently, when the folder is missing
// or not writable.
[[nodiscard]] bool CreateShortcut(ShortcutFolder folder);

// The desktop entry that starts executable.
QByteArray DesktopEntryFor(const QString& executable);

// A program path as one argument of an Exec key: quoted, with the characters the desktop entry
// rules reserve escaped, so any path (spaces, quotes, '%', '$', '\') starts that exact file.
QString DesktopExecArgument(const QString& program);

enum class PinResult { Pinned, NotSupported };

// Pins a desktop entry to the taskbar. No desktop offers this to programs, so the real pin
// reports NotSupported and does nothing.
PinResult PinToTaskbar(const QString& entryPath);

// Replaces the pin (tests); an empty function restores the real one.
void SetTaskbarPinner(std::function<PinResult(const QString& entryPath)> pinner);

// The first-run step: with a new version, a desktop entry on the desktop (unless the launcher
// runs from the desktop folder itself or one exists already), the entry in the system's
// applications folder written anew, and that entry pinned.
void FirstRunAfterUpdate(const QString& recordedVersion, const QString& ownVersion);

} // namespace vantel
