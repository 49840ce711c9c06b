#pragma once
// Whether the window system blends a window's per-pixel alpha with what lies behind it.
// Wayland compositors and X11 with a compositing manager do; bare X11 does not: there a
// translucent pixel comes out as its colour over black, and a window must take a shape to let
// the desktop show through.

namespace vantel {

// False only on X11 when no compositing manager owns the _NET_WM_CM_S<screen> selection of
// the application's screen. Asks the X server each time (two round trips).
bool WindowSystemBlendsAlpha();

} // namespace vantel
