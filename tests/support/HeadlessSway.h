#pragma once
// Tests under sway, the tiling compositor: its headless back end with a runtime folder of its
// own. A test executable linked with vantel_sway_test_main gets a main() that starts sway
// before the application connects to it and stops it afterwards. Sway refuses to run as root:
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
// The size of sway's one output.
inline constexpr QSize kSwayOutput{1600, 900};

// Why sway is not running (with the end of its log); empty while it runs.
QString SwayMissing();

// What sway shows, from grim; a null image when that fails.
QImage SwayScreenshot();

// Sway's tree of outputs, workspaces and windows as swaymsg prints it (JSON); empty when
// swaymsg fails.
QByteArray SwayTree();

} // namespace vantel::test
