#pragma once
// Tests under a real Wayland compositor: weston's headless back end with a runtime folder of
// its own. A test executable linked with vantel_wayland_test_main gets a main() that starts
// weston before the application connects to it, runs every case on the "wayland" platform
// (every case fails in its set-up when weston cannot start) and stops weston afterwards.
#include <QImage>
#include <QSize>

namespace vantel::test {

// The desktop's plain colour, so that a screenshot shows what the windows painted.
inline constexpr QRgb kWestonDesktopColour = 0xff336699;
// The size of weston's one output.
inline constexpr QSize kWestonOutput{1600, 900};

// Under weston in an X window (vantel_nested_wayland_test_main): the strip of the X screen
// below weston's output. weston's X back end moves its own pointer by how far the X pointer
// moved since it last entered weston's window; the X pointer starts inside that window, and
// if weston misses that first entry, its pointer is off by where the X pointer started. A
// pointer that rests in this strip and comes back in puts weston's pointer where it is.
inline constexpr int kPointerRestHeight = 100;

// What the compositor shows, from its own screenshot client; a null image when that fails.
QImage WestonScreenshot();

} // namespace vantel::test
