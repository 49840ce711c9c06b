#pragma once
// Qt's own connection to the X server, for the few questions Qt does not answer itself (the
// pointer's buttons, the compositing manager, the window manager's move). In a build without
// xcb, VANTEL_ASK_X11 stays undefined and the callers leave those questions out.
#include <QtGui/qtguiglobal.h>

#if defined(VANTEL_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define VANTEL_ASK_X11 1

namespace vantel {

// Null when the application does not run on X11.
xcb_connection_t* X11Connection();

} // namespace vantel
#endif
