#pragma once
// Starting another program, and the update marker file.
#include <QString>

namespace vantel {

// Starts program with exactly one argument (passed as it is, spaces included) and returns at
// once; true when the program was started.
[[nodiscard]] bool StartProgram(const QString& program, const QString& argument);
// Starts program with no argument.
[[nodiscard]] bool StartProgram(const QString& program);

// While this file exists the launcher never updates itself (a switch for administrators).
QString UpdateMarkerPath();

// The one old system on which the banner movie is never shown. None of the systems this
// launcher runs on is that system.
inline bool IsSystemWithoutBanner() {
    return false;
}

} // namespace vantel
