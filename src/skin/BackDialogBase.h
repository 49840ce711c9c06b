#pragma once
// The back half of a skinned panel and its one window: a frameless, fixed-size, translucent
// top-level dialog whose content is one image with per-pixel alpha. The fore dialog, which
// holds the controls, is a layer inside this window, created before the window first shows so
// the whole panel appears at once. Where the window system cannot blend alpha (X11 without a
// compositor) the window takes the shape of the image's solid pixels instead.
//
// A derived dialog implements CreateForeDialog() and may add to OnInitDialog() (calling the
// base first), which runs once, just before the first show. The application runs it with
// exec(); Escape and closing end it with reject(), Enter never closes it.
#include "platform/DesktopCompositing.h"
#include "skin/SkinnedDialog.h"

#include <QImage>
#include <QPoint>

namespace vantel {

class CForeDialogBase;

class CBackDialogBase : public CSkinnedDialog {
    Q_OBJECT
public:
    // Shows PNG 133.
    explicit CBackDialogBase(QWidget* parent = nullptr);
    // Deletes the fore dialog.
    ~CBackDialogBase() override;

    // Window-menu command entry point: kScMinimize minimises the panel's window, kScRestore
    // restores it. Any other value, including one with its low four bits set, does nothing.
    // Returns whether the command was one of the two.
    bool SystemCommand(int command);

    CForeDialogBase* foreDialog() const { return m_pFore; }
    // True while the window is cut to the artwork's shape (no alpha blending available).
    bool isShaped() const { return m_shaped; }

    void setVisible(bool visible) override;

protected:
    // Shows the given background instead of PNG 133.
    CBackDialogBase(const QImage& background, QWidget* parent);

    // Runs once, just before the first show: places the dialog, image-sized, at
    // BackDialogPosition() of the primary screen's work area. A derived dialog adds to it
    // after calling the base (the launcher sets its window text there).
    void OnInitDialog() override;
    // Returns a new, not yet shown fore dialog whose parent is this dialog, or null for a
    // panel that is artwork only. Called once per panel, just before the first show.
    virtual CForeDialogBase* CreateForeDialog() = 0;
    // Composes the window content once; every later paint is one copy of it.
    void PaintLayered();
    // Runs once, after the window's first frame is on the screen (queued behind the paint that
    // drew it): work the player need not wait for to see the panel starts here.
    virtual void OnFirstFrame() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    QImage m_pBackground;
    CForeDialogBase* m_pFore = nullptr; // owned
    // Cleared by the first show: the content and the fore dialog are made once per panel.
    bool m_firstShow = true;

private:
    // Cuts the window to the artwork where the desktop cannot blend it, and lifts the cut
    // where it can.
    void FitShapeToDesktop(bool blendsAlpha);

    QImage m_layered;
    bool m_shaped = false;
    bool m_framePainted = false;
    // A compositor started or stopped while the panel shows: the shape follows it.
    CompositingWatch m_compositing;
    bool m_dragging = false; // moving by hand, without the window manager
    QPoint m_dragOffset;     // pointer position relative to the window's top-left corner
};

} // namespace vantel
