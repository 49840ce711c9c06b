#pragma once
// The front half of a skinned panel: a layer inside the back dialog's window, covering it
// exactly, that holds every control. One window, because a Wayland client cannot place a second
// top-level window over the first. The fore dialog paints nothing itself, so the back
// dialog's artwork shows wherever no control is, and its shape is the union of its visible
// child controls: presses anywhere else reach the back dialog, which drags the panel. A press
// that does arrive on the bare background is handed on to the back dialog too.
//
// The shape follows the controls' rectangles, not their colours: pixels inside a control
// that happen to have the key colour stay visible and take clicks. The key colour is kept
// for the controls that want to know what their transparent surroundings stand for.
//
// A derived dialog adds its controls at absolute positions in OnInitDialog() after calling
// the base; OnInitDialog() runs once, just before the first show.
#include "skin/SkinnedDialog.h"

#include <QRgb>
#include <QString>

namespace vantel {

class CForeDialogBase : public CSkinnedDialog {
    Q_OBJECT
public:
    // owner is the back dialog, whose window this layer lies in.
    explicit CForeDialogBase(QWidget* owner);

    // Moves and sizes this layer onto the owner's whole area, raises it and shows it.
    void CoverOwner();

    // The colour treated as transparent, set by OnInitDialog(); 0 before it.
    QRgb keyColour() const { return m_keyColour; }

protected:
    // Sets m_keyColour from the game name as it stands now.
    void OnInitDialog() override;
    // The game whose colours the panel uses; a derived dialog sets it before the first show.
    void SetGameName(const QString& gameName) { m_gameName = gameName; }
    // Makes the layer's shape the union of the visible child controls.
    void UpdateMask();

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QRgb m_keyColour = 0;

private:
    QString m_gameName;
};

} // namespace vantel
