#pragma once
// A desktop of the test's own: Xvfb on a free display of the given size, openbox on it.
#include <QSize>

namespace vantel::test {

// A test program's main: starts the private desktop before the Qt application (it waits
// without an event loop), runs the tests on it (QT_QPA_PLATFORM xcb), and ends it. Without
// Xvfb or openbox every test fails in its set-up, which asks for the xcb platform.
int RunTestsOnPrivateDesktop(int argc, char** argv, QSize screen);

} // namespace vantel::test
