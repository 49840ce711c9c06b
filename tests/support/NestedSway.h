#pragma once
// Tests under sway, the tiling compositor, with a runtime folder of its own, in a window of a
// private X server whose pointer (xdotool) is sway's: the tests can press and drag as a player
// does. A test executable linked with vantel_sway_test_main gets a main() that starts both
// before the application connects to sway and stops them afterwards. Sway refuses to run as root:
// a root test run starts it as the unprivileged user "nobody" (setpriv), and the test, as
// root, still reaches its sockets. Where sway cannot start, SwayMissing() says why and the
// cases skip.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace vantel::test {

// The desktop's plain colour, so that a screenshot shows what the windows painted.
inline constexpr QRgb kSwayDesktopColour = 0xff336699;
// The size of sway's one output, which fills the X screen.
inline constexpr QSize kSwayOutput{1600, 900};

// Why sway is not running (with the end of its log); empty while it runs.
QString SwayMissing();

// What sway shows, from grim; a null image when that fails.
QImage SwayScreenshot();

// Sway's tree of outputs, workspaces and windows as swaymsg prints it (JSON); empty when
// swaymsg fails.
QByteArray SwayTree();

} // namespace vantel::test
