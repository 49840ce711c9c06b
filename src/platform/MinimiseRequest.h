#pragma once
class QWidget;

namespace vantel {

// Asks the window system to minimise a top-level window, and takes the request back where the
// window system leaves the window on the screen (X11 without a window manager, tiling
// compositors): Qt counts the window as minimised at once and stops painting what it holds,
// which would otherwise stay blank on a window the player still sees.
void RequestMinimise(QWidget* window);

} // namespace vantel
