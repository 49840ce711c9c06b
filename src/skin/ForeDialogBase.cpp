#include "skin/ForeDialogBase.h"

#include "skin/SkinRules.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegion>

namespace vantel {

CForeDialogBase::CForeDialogBase(QWidget* owner) : CSkinnedDialog(owner) {
    // A layer of the owner's window, not a window of its own (a dialog is made a window by its
    // constructor; this takes it back before anything native exists).
    if (owner)
        setWindowFlags(Qt::Widget);
    // Nothing of the dialog's own is drawn: where no control is, the back's artwork shows.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    UpdateMask();
}

void CForeDialogBase::OnInitDialog() {
    m_keyColour = ForeKeyColour(m_gameName);
}

void CForeDialogBase::CoverOwner() {
    if (QWidget* owner = parentWidget())
        setGeometry(owner->rect());
    show();
    raise();
}

void CForeDialogBase::UpdateMask() {
    QRegion shape;
    for (QObject* object : children()) {
        if (!object->isWidgetType())
            continue;
        auto* child = static_cast<QWidget*>(object);
        if (child->isWindow() || !child->isVisibleTo(this))
            continue;
        const QRegion own = child->mask();
        shape += own.isEmpty() ? QRegion(child->geometry()) : own.translated(child->pos());
    }
    // An empty region would remove the shape and make the whole window solid; a pixel outside
    // the window keeps it all transparent instead.
    if (shape.isEmpty())
        shape = QRegion(-1, -1, 1, 1);
    if (mask() != shape)
        setMask(shape);
}

void CForeDialogBase::paintEvent(QPaintEvent*) {}

void CForeDialogBase::showEvent(QShowEvent* event) {
    CSkinnedDialog::showEvent(event);
    UpdateMask();
}

// The background is transparent, so a press on it belongs to the back dialog behind, which
// starts a drag from it: ignored, the press goes on to the owner in its own coordinates.
void CForeDialogBase::mousePressEvent(QMouseEvent* event) {
    event->ignore();
}

void CForeDialogBase::mouseDoubleClickEvent(QMouseEvent* event) {
    event->ignore();
}

void CForeDialogBase::childEvent(QChildEvent* event) {
    CSkinnedDialog::childEvent(event);
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
    else if (event->removed())
        UpdateMask();
}

bool CForeDialogBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched->parent() == this) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            UpdateMask();
            break;
        default:
            break;
        }
    }
    return CSkinnedDialog::eventFilter(watched, event);
}

} // namespace vantel
