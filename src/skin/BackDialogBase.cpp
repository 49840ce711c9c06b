#include "skin/BackDialogBase.h"

#include "skin/ForeDialogBase.h"
#include "skin/PngImage.h"
#include "skin/SkinRules.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace vantel {

namespace {

constexpr int kBackgroundPng = 133;

} // namespace

CBackDialogBase::CBackDialogBase(QWidget* parent)
    : CBackDialogBase(LoadPngImage(kBackgroundPng), parent) {}

CBackDialogBase::CBackDialogBase(const QImage& background, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint),
      m_pBackground(background.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {
    // Per-pixel alpha: whatever the content leaves transparent shows the desktop.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
}

CBackDialogBase::~CBackDialogBase() {
    delete m_pFore;
    m_pFore = nullptr;
}

void CBackDialogBase::setVisible(bool visible) {
    if (visible && !m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

void CBackDialogBase::accept() {}

void CBackDialogBase::OnInitDialog() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect();
    const QSize size = m_pBackground.size();
    setGeometry(QRect(BackDialogPosition(work, size), size));
}

void CBackDialogBase::PaintLayered() {
    const QSize size = m_pBackground.size();
    if (size.isEmpty())
        return;
    // The background already holds premultiplied pixels of the window's size, which is exactly
    // the content a transparent surface with the image drawn over it would hold: share it.
    m_layered = m_pBackground.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    update();
    if (m_pFore)
        m_pFore->CoverOwner();
}

void CBackDialogBase::paintEvent(QPaintEvent*) {
    if (m_layered.isNull())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, m_layered);
}

void CBackDialogBase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_firstShow) {
        m_firstShow = false;
        PaintLayered();
        m_pFore = CreateForeDialog();
        if (m_pFore)
            m_pFore->CoverOwner();
    }
    if (m_pFore && !isMinimized())
        ShowFore();
    // The window system maps this dialog after the fore dialog it has just shown; put the fore
    // back on top once that has happened.
    QTimer::singleShot(0, this, [this] { RaiseFore(); });
}

bool CBackDialogBase::event(QEvent* event) {
    // A window manager raises the window the player clicks; the fore dialog must stay above.
    if (event->type() == QEvent::WindowActivate)
        RaiseFore();
    return QDialog::event(event);
}

void CBackDialogBase::RaiseFore() {
    if (m_pFore && m_pFore->isVisible())
        m_pFore->raise();
}

void CBackDialogBase::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    HideFore();
}

void CBackDialogBase::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (m_pFore && m_pFore->isVisible())
        m_pFore->CoverOwner();
}

void CBackDialogBase::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (m_pFore && m_pFore->isVisible())
        m_pFore->CoverOwner();
}

void CBackDialogBase::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Minimising or restoring by the window system (taskbar, keyboard) takes the fore
    // dialog along, just as the window-menu commands do.
    if (isMinimized())
        HideFore();
    else if (isVisible())
        ShowFore();
}

bool CBackDialogBase::SystemCommand(int command) {
    switch (ClassifySystemCommand(command)) {
    case SystemCommandAction::Minimise:
        HideFore();
        setWindowState(windowState() | Qt::WindowMinimized);
        return true;
    case SystemCommandAction::Restore:
        ShowFore();
        setWindowState(windowState() & ~Qt::WindowMinimized);
        return true;
    case SystemCommandAction::None:
        break;
    }
    return false;
}

void CBackDialogBase::HideFore() {
    if (m_pFore && m_pFore->isVisible())
        m_pFore->hide();
}

void CBackDialogBase::ShowFore() {
    if (m_pFore && !m_pFore->isVisible())
        m_pFore->CoverOwner();
}

void CBackDialogBase::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CBackDialogBase::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    event->accept();
    QWindow* window = windowHandle();
    if (window && window->startSystemMove())
        return;
    // No window manager to move us: follow the pointer until the button is released.
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    grabMouse();
}

void CBackDialogBase::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) {
        QDialog::mouseMoveEvent(event);
        return;
    }
    event->accept();
    move(event->globalPosition().toPoint() - m_dragOffset);
}

void CBackDialogBase::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging) {
        QDialog::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    m_dragging = false;
    releaseMouse();
}

void CBackDialogBase::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second click of a double click is not a new drag.
    event->accept();
}

} // namespace vantel
