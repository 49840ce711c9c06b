#pragma once
// The pointer's buttons as the window system holds them now. While the window manager runs a
// move or resize it takes the pointer, and the window hears of no release: this is how it
// learns that the player let go.
#include <optional>

namespace vantel {

// Whether the primary (left) button is held now; nothing where the window system cannot be
// asked (Wayland, offscreen).
std::optional<bool> PrimaryButtonHeld();

} // namespace vantel
