#include "skin/BackDialogBase.h"

#include "platform/DesktopCompositing.h"
#include "platform/MinimiseRequest.h"
#include "platform/StartupTrace.h"
#include "skin/AlphaShape.h"
#include "skin/ForeDialogBase.h"
#include "skin/PngImage.h"
#include "skin/SkinRules.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWindow>

namespace vantel {

namespace {

constexpr int kBackgroundPng = 133;

// The image as a shaped window shows it: every pixel it keeps at full strength, since nothing
// behind the window would be blended in.
QImage Solid(const QImage& image) {
    QImage solid = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < solid.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(solid.scanLine(y));
        for (int x = 0; x < solid.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    return solid.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

CBackDialogBase::CBackDialogBase(QWidget* parent)
    : CBackDialogBase(LoadPngImage(kBackgroundPng), parent) {}

CBackDialogBase::CBackDialogBase(const QImage& background, QWidget* parent)
    : CSkinnedDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                                 Qt::WindowMinimizeButtonHint),
      m_pBackground(background.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {
    // Per-pixel alpha: whatever the content leaves transparent shows the desktop.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(&m_compositing, &CompositingWatch::Changed, this,
            [this](bool blendsAlpha) { FitShapeToDesktop(blendsAlpha); });
}

CBackDialogBase::~CBackDialogBase() {
    delete m_pFore;
    m_pFore = nullptr;
}

void CBackDialogBase::setVisible(bool visible) {
    // The panel is placed before its content and its fore layer are made.
    if (visible)
        EnsureInitialised();
    // The content and the fore layer with its controls exist before the window does: its
    // first frame is the whole panel. A fore layer that will hold web views asks for their
    // kind of surface here too, so that the window is made only once.
    if (visible && m_firstShow) {
        m_firstShow = false;
        PaintLayered();
        m_pFore = CreateForeDialog();
        if (m_pFore)
            m_pFore->CoverOwner();
    }
    if (visible && !isVisible()) {
        m_compositing.Start();
        FitShapeToDesktop(m_compositing.BlendsAlpha());
    }
    CSkinnedDialog::setVisible(visible);
}

void CBackDialogBase::showEvent(QShowEvent* event) {
    CSkinnedDialog::showEvent(event);
    // Back from a minimise, during which a compositor may have come or gone (a show asked for
    // here has just looked, in setVisible).
    if (event->spontaneous()) {
        m_compositing.Start();
        FitShapeToDesktop(m_compositing.BlendsAlpha());
    }
}

void CBackDialogBase::hideEvent(QHideEvent* event) {
    CSkinnedDialog::hideEvent(event);
    m_compositing.Stop();
}

void CBackDialogBase::OnInitDialog() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect();
    const QSize size = LogicalSize(m_pBackground);
    setGeometry(QRect(BackDialogPosition(work, size), size));
    // The artwork's size, whatever the window manager would like.
    setFixedSize(size);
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

void CBackDialogBase::FitShapeToDesktop(bool blendsAlpha) {
    const bool shaped = !m_pBackground.isNull() && !blendsAlpha;
    if (shaped == m_shaped)
        return;
    m_shaped = shaped;
    if (shaped)
        setMask(AlphaShape(m_pBackground));
    else
        clearMask();
    if (!m_layered.isNull())
        m_layered = shaped ? Solid(m_pBackground) : m_pBackground;
    update();
}

void CBackDialogBase::paintEvent(QPaintEvent*) {
    if (m_layered.isNull())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, m_layered);
    if (!m_framePainted) {
        m_framePainted = true;
        // Queued: the frame is flushed to the window when this paint returns, and only then is
        // it on the screen (through OpenGL that first flush is the longer part).
        QMetaObject::invokeMethod(
            this,
            [this] {
                TraceStartup("panel painted");
                OnFirstFrame();
            },
            Qt::QueuedConnection);
    }
}

void CBackDialogBase::resizeEvent(QResizeEvent* event) {
    CSkinnedDialog::resizeEvent(event);
    if (m_pFore && m_pFore->isVisible())
        m_pFore->CoverOwner();
}

bool CBackDialogBase::SystemCommand(int command) {
    // The fore dialog is a layer of this window: it goes and comes back with it.
    switch (ClassifySystemCommand(command)) {
    case SystemCommandAction::Minimise:
        RequestMinimise(this);
        return true;
    case SystemCommandAction::Restore:
        setWindowState(windowState() & ~Qt::WindowMinimized);
        return true;
    case SystemCommandAction::None:
        break;
    }
    return false;
}

void CBackDialogBase::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        CSkinnedDialog::mousePressEvent(event);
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
        CSkinnedDialog::mouseMoveEvent(event);
        return;
    }
    event->accept();
    move(event->globalPosition().toPoint() - m_dragOffset);
}

void CBackDialogBase::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging) {
        CSkinnedDialog::mouseReleaseEvent(event);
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
