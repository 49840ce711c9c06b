#include "platform/PointerButtons.h"

#include <cstdlib>
#include <QGuiApplication>

#if defined(VANTEL_HAVE_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#define VANTEL_ASK_X11 1
#endif

namespace vantel {

std::optional<bool> PrimaryButtonHeld() {
#ifdef VANTEL_ASK_X11
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return std::nullopt;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
    if (!reply)
        return std::nullopt;
    const bool held = (reply->mask & XCB_BUTTON_MASK_1) != 0;
    std::free(reply);
    return held;
#else
    return std::nullopt;
#endif
}

} // namespace vantel
