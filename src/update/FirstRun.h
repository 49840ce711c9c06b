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

// The launcher's icon as the icon theme knows it: the entries' Icon= value, and the file name
// (plus ".png") in every size folder of hicolor.
inline constexpr char16_t kIconName[] = u"vantel";

// The icon's sizes, each drawn for its size (:/icon/vantel-<size>.png).
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 96, 128, 256};

// The entry's name when the configuration gives the game no title.
inline constexpr char16_t kFallbackEntryName[] = u"Vantel";

// True on the first run of a version: the version the settings file recorded differs from the
// launcher's own (exact comparison of the texts; an empty recorded version differs).
[[nodiscard]] bool WantsShortcuts(const QString& recordedVersion, const QString& ownVersion);

// Where entries go: the desktop, and the player's own applications folder (menus, docks and
// the compositor's window icons read it).
enum class ShortcutFolder { Desktop, Applications };

// The folder's path; nothing when the system has none.
std::optional<QString> ShortcutFolderPath(ShortcutFolder folder);

// Whether the folder holds a "vantel.desktop".
[[nodiscard]] bool ShortcutExists(ShortcutFolder folder);

// Writes "vantel.desktop" into the folder, pointing at the running executable and named title,
// replacing one that is there. The file is replaced in one step. The applications folder is
// made when missing; the desktop is not (a session without one has no use for the entry).
// False, silently, when the folder is missing or not writable.
[[nodiscard]] bool CreateShortcut(ShortcutFolder folder, const QString& title);

// The desktop entry that starts executable, shown as title (the fallback name when empty).
QByteArray DesktopEntryFor(const QString& executable, const QString& title);

// Writes the icon in every size of kIconSizes into the player's hicolor folder, replacing what
// is there. False when a size could not be written; the others are written all the same.
[[nodiscard]] bool InstallIcon();

// A program path as one argument of an Exec key: quoted, with the characters the desktop entry
// rules reserve escaped, so any path (spaces, quotes, '%', '$', '\') starts that exact file.
QString DesktopExecArgument(const QString& program);

enum class PinResult { Pinned, NotSupported };

// Pins a desktop entry to the taskbar. No desktop offers this to programs, so the real pin
// reports NotSupported and does nothing.
PinResult PinToTaskbar(const QString& entryPath);

// Replaces the pin (tests); an empty function restores the real one.
void SetTaskbarPinner(std::function<PinResult(const QString& entryPath)> pinner);

// The first-run step: with a new version, the icon written anew, a desktop entry on the
// desktop (unless the launcher runs from the desktop folder itself or one exists already),
// the entry in the player's applications folder written anew, and that entry pinned. Both
// entries are named title, the game's.
void FirstRunAfterUpdate(const QString& recordedVersion, const QString& ownVersion,
                         const QString& title);

} // namespace vantel
