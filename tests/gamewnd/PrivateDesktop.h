#pragma once
// A desktop of the test's own: Xvfb on a free display of the given size, openbox on it.
// Started before any Qt application exists (it waits without an event loop) and sets
// DISPLAY for it.
#include <QSize>
#include <QtGlobal>

namespace vantel::test {

struct PrivateDesktop {
    qint64 xvfb = 0;
    qint64 openbox = 0;
};

// False when Xvfb or openbox did not come up in time.
bool StartPrivateDesktop(PrivateDesktop& desktop, QSize screen);

// Ends what StartPrivateDesktop started.
void StopPrivateDesktop(PrivateDesktop& desktop);

} // namespace vantel::test
