#pragma once
// Keeps sway's title bar off a window that draws its own caption. Sway tiles every window that
// does not ask for a fixed size and draws its own title bar above each tiled one, whatever the
// window says of its decorations. So a window shown at its own size is asked to float, where
// sway draws nothing around a window that asks for no decoration mode (as Qt's frameless
// windows do) and the window keeps its size, moves and resizes; a maximised one stays tiled,
// filling its tile as a maximised window would, and is asked to go without sway's border.
// Sway names its IPC socket to its clients in SWAYSOCK; elsewhere (X11, other compositors)
// this does nothing.

class QWidget;

namespace vantel {

// Call after each show, as sway tiles a window anew whenever it reappears. Once the window has
// appeared in sway's tree (sway adds it with its first picture), asks sway as above. The
// window is found by this process's id and its title, looked for from the event loop for a few
// seconds; a window that floats already is left alone.
void KeepSwayTitleBarOff(QWidget* window, bool maximised);

} // namespace vantel
