#include "skin/ForeDialogBase.h"

#include "skin/SkinRules.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegion>

namespace vantel {

CForeDialogBase::CForeDialogBase(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    // Nothing of the dialog's own is drawn: where no control is, the window is transparent.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    UpdateMask();
}

void CForeDialogBase::setVisible(bool visible) {
    if (visible && !m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

void CForeDialogBase::accept() {}

void CForeDialogBase::OnInitDialog() {
    m_keyColour = ForeKeyColour(m_gameName);
}

void CForeDialogBase::CoverOwner() {
    if (QWidget* owner = parentWidget())
        setGeometry(owner->frameGeometry());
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
    QDialog::showEvent(event);
    UpdateMask();
}

void CForeDialogBase::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CForeDialogBase::mousePressEvent(QMouseEvent* event) {
    PassToOwner(event);
}

void CForeDialogBase::mouseDoubleClickEvent(QMouseEvent* event) {
    PassToOwner(event);
}

void CForeDialogBase::PassToOwner(QMouseEvent* event) {
    QWidget* owner = parentWidget();
    if (!owner) {
        event->ignore();
        return;
    }
    // The background is transparent, so the press belongs to the window behind: the back
    // dialog, which starts a drag from it.
    const QPointF global = event->globalPosition();
    const QPointF local = owner->mapFromGlobal(global);
    QMouseEvent passed(event->type(), local, local, global, event->button(), event->buttons(),
                       event->modifiers(), event->pointingDevice());
    QCoreApplication::sendEvent(owner, &passed);
    event->setAccepted(passed.isAccepted());
}

void CForeDialogBase::childEvent(QChildEvent* event) {
    QDialog::childEvent(event);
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
    return QDialog::eventFilter(watched, event);
}

} // namespace vantel
