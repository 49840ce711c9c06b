/*
 * Asks the X server for the pointer's state over the shared connection; a build without
 * VANTEL_ASK_X11 always answers nothing.
 */
#include "platform/PointerButtons.h"
#include "platform/X11Connection.h"

#include <cstdlib>
#include <QGuiApplication>

namespace vantel {

std::optional<bool> PrimaryButtonHeld() {
#ifdef VANTEL_ASK_X11
    xcb_connection_t* connection = X11Connection();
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
