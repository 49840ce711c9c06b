#include "platform/DesktopCompositing.h"
#include "platform/X11Connection.h"

#include <cstdlib>
#include <QByteArray>
#include <QGuiApplication>

namespace vantel {

#ifdef VANTEL_ASK_X11
namespace {

// A compositing manager announces itself by owning the selection _NET_WM_CM_S<n> of the screen
// it composites (the freedesktop window-manager hints).
bool CompositingManagerRuns(xcb_connection_t* connection) {
    int display = 0;
    int screen = 0;
    char* host = nullptr;
    // The screen Qt connected to: the one the DISPLAY name selects.
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    std::free(host);
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, quint16(name.size()), name.constData()),
        nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false; // nobody ever made the name, so nobody owns it
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
}

} // namespace
#endif

bool WindowSystemBlendsAlpha() {
#ifdef VANTEL_ASK_X11
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (xcb_connection_t* connection = X11Connection())
            return CompositingManagerRuns(connection);
    }
#endif
    return true;
}

CompositingWatch::CompositingWatch(QObject* parent) : QObject(parent) {
    constexpr int kLookEveryMs = 1000;
    m_look.setInterval(kLookEveryMs);
    m_look.setTimerType(Qt::CoarseTimer);
    connect(&m_look, &QTimer::timeout, this, &CompositingWatch::Look);
}

void CompositingWatch::Start() {
    m_blends = WindowSystemBlendsAlpha();
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        m_look.start();
}

void CompositingWatch::Stop() {
    m_look.stop();
}

void CompositingWatch::Look() {
    const bool blends = WindowSystemBlendsAlpha();
    if (blends == m_blends)
        return;
    m_blends = blends;
    emit Changed(blends);
}

} // namespace vantel
