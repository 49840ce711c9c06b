/*
 * Returns Qt's own xcb connection, or null without an application or off X11.
 */
#include "platform/X11Connection.h"

#ifdef VANTEL_ASK_X11
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

namespace vantel {

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace vantel
#endif
