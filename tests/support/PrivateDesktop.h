#pragma once
// A desktop of the test's own: Xvfb on a free display of the given size, with openbox on it
// or bare.
#include <QSize>
#include <QtGlobal>

namespace vantel::test {

enum class WindowManager { Openbox, None };

// Starts Xvfb on a free display of the given size, waits until it takes clients and points
// DISPLAY at it (without an event loop, before any Qt application). Its pid, or 0.
qint64 StartXServer(QSize screen);

// A test program's main: starts the private desktop before the Qt application (it waits
// without an event loop), runs the tests on it (QT_QPA_PLATFORM xcb, and DISPLAY for the
// programs they start), and ends it. Without Xvfb or openbox every test fails in its set-up,
// which asks for the xcb platform.
int RunTestsOnPrivateDesktop(int argc, char** argv, QSize screen,
                             WindowManager windowManager = WindowManager::Openbox);

} // namespace vantel::test
