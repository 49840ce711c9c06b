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

// What the compositor shows, from its own screenshot client; a null image when that fails.
QImage WestonScreenshot();

} // namespace vantel::test
