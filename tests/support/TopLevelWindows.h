#pragma once
// The launcher's panel is one window however many layers it has; tests count what the window
// system would see.

namespace vantel::test {

// The application's top-level windows that are shown.
int VisibleTopLevelWindows();

} // namespace vantel::test
