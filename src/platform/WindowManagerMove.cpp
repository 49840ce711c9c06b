/*
 * Asks an X window manager, through Qt's xcb connection, to start a move as if the drag began at
 * the press. The request is sent only when the manager lists _NET_WM_MOVERESIZE in _NET_SUPPORTED,
 * and builds without xcb always answer false.
 */
#include "platform/WindowManagerMove.h"
#include "platform/X11Connection.h"

#include <cstdlib>
#include <cstring>
#include <QGuiApplication>
#include <QWindow>

namespace vantel {

#ifdef VANTEL_ASK_X11
namespace {

// Interns name, creating the atom if the server lacks it; a failed request gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Whether the running window manager lists atom in _NET_SUPPORTED.
bool Supported(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t atom) {
    const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
    // Reads at most 4096 atoms of the root's list (the length is in 32-bit units); a longer list
    // is cut there.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The value's length is in bytes, so it is divided by four to count atoms.
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count && !found; ++i)
            found = atoms[i] == atom;
    }
    std::free(reply);
    return found;
}

} // namespace
#endif

bool StartMoveFromPress(QWindow* window, QPoint pressPoint) {
#ifdef VANTEL_ASK_X11
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t moveResize = Atom(connection, "_NET_WM_MOVERESIZE");
    if (!screen || moveResize == XCB_ATOM_NONE || !Supported(connection, screen->root, moveResize))
        return false;
    // The X server's pixels: Qt's coordinates times the scale (one screen at the origin).
    const QPoint at = (QPointF(pressPoint) * window->devicePixelRatio()).toPoint();
    constexpr uint32_t kMove = 8;          // _NET_WM_MOVERESIZE_MOVE
    constexpr uint32_t kLeftButton = 1;    // the button that drags
    constexpr uint32_t kApplication = 1;   // source indication: a normal application
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof(message));
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = moveResize;
    message.data.data32[0] = uint32_t(at.x());
    message.data.data32[1] = uint32_t(at.y());
    message.data.data32[2] = kMove;
    message.data.data32[3] = kLeftButton;
    message.data.data32[4] = kApplication;
    // The press gave this window the pointer; the window manager can only take it once it is
    // let go.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    // The message goes to the root window with both substructure masks, as EWMH asks for client
    // messages meant for the window manager.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // Flushed here so the request reaches the server now rather than with Qt's next write.
    xcb_flush(connection);
    return true;
#else
    (void)window;
    (void)pressPoint;
    return false;
#endif
}

// True only for Qt's platform named exactly wayland.
bool MoveStartsWherePointerIs() {
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

} // namespace vantel
