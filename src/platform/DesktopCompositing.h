#pragma once
// Whether the window system blends a window's per-pixel alpha with what lies behind it.
// Wayland compositors and X11 with a compositing manager do; bare X11 does not: there a
// translucent pixel comes out as its colour over black, and a window must take a shape to let
// the desktop show through.

#include <QObject>
#include <QTimer>

namespace vantel {

// False only on X11 when no compositing manager owns the _NET_WM_CM_S<screen> selection of
// the application's screen. Asks the X server each time (two round trips).
bool WindowSystemBlendsAlpha();

// Calls back whenever a compositing manager starts or stops while started. Only X11 can change
// its mind (a compositor may be started or killed at any time); elsewhere it never calls. It
// asks the X server once a second (the selection's owner), which costs nothing measurable.
class CompositingWatch : public QObject {
    Q_OBJECT
public:
    explicit CompositingWatch(QObject* parent = nullptr);
    // Asks once now (BlendsAlpha() holds the answer), then once a second until Stop().
    void Start();
    void Stop();
    bool BlendsAlpha() const { return m_blends; }

signals:
    void Changed(bool blendsAlpha);

private:
    void Look();

    QTimer m_look;
    bool m_blends = true;
};

} // namespace vantel
