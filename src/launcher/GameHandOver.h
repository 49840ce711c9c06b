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

} // namespace vantel
