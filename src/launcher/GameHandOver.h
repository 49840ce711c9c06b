#pragma once
// Recognising the game server's entry address among the launcher browser's navigations, and
// the server number it names. Both rules are textual: the address is not parsed.
#include <QString>

namespace vantel {

// The shortest address that is handed over to the game window.
inline constexpr int kGameEntryMinLength = 42;

// True when address is at least kGameEntryMinLength characters long and contains
// "login.php?loginname=" or "dshbgamemain=curwin" (case-sensitive).
[[nodiscard]] bool IsGameEntryAddress(const QString& address);

// The text before the first "." with its first 8 characters removed: "12" for
// "http://s12.example.com/...". Empty when there is no "." or the text is shorter.
[[nodiscard]] QString GameServerId(const QString& address);

// The longest server number the settings file keeps.
inline constexpr int kMaxServerIdLength = 16;

// True when id may be kept as the settings file's server number: 1 to kMaxServerIdLength ASCII
// letters and digits, holding no key of the settings file (each of which the file's reader
// finds anywhere in a line, so "sversion" would be read back as the version).
[[nodiscard]] bool IsStorableServerId(const QString& id);

} // namespace vantel
