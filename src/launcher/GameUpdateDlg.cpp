#include "launcher/GameUpdateDlg.h"

#include "config/RemoteConfig.h"
#include "skin/PngImage.h"

#include <algorithm>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

namespace vantel {

namespace {
// The progress trough inside the background image, and where the text line starts.
constexpr QPoint kBarOrigin{38, 64};
constexpr QPoint kTextOrigin{100, 23};
} // namespace

CGameUpdateDlg::CGameUpdateDlg(QWidget* launcher)
    : CSkinnedDialog(launcher), m_pLauncher(launcher) {
    // A layer of the launcher's window, over its controls (a second top-level window could not
    // be placed over the launcher on Wayland).
    if (launcher) {
        setWindowFlags(Qt::Widget);
        hide(); // a child would otherwise show with the launcher
    }
    setAttribute(Qt::WA_NoSystemBackground);
    setObjectName(QStringLiteral("updateDialog"));
    m_redrawTimer.setInterval(100);
    connect(&m_redrawTimer, &QTimer::timeout, this, [this] {
        if (isVisible() && !window()->isMinimized())
            repaint();
    });
}

CGameUpdateDlg::~CGameUpdateDlg() {
    m_redrawTimer.stop();
}

void CGameUpdateDlg::OnInitDialog() {
    CSkinnedDialog::OnInitDialog();
    m_pBackImage = LoadPngImage(180);
    m_pBarImage = LoadPngImage(182);
    FollowLauncher();
    m_redrawTimer.start();
}

void CGameUpdateDlg::FollowLauncher() {
    if (!m_pLauncher)
        return;
    // A layer of the launcher: its offset is in the launcher's own coordinates, which move with
    // the window.
    setGeometry(QRect(kUpdateDialogOffset, LogicalSize(m_pBackImage)));
    raise();
}

void CGameUpdateDlg::paintEvent(QPaintEvent*) {
    if (m_progress)
        m_percent = std::clamp(m_progress(), 0, 100);
    const int shown = m_percent;
    QPainter painter(this);
    // Over the panel it lies on, not instead of it.
    painter.drawImage(0, 0, m_pBackImage);

    // The bar is squeezed, not cut: at half the percentage its whole artwork fills half the
    // trough.
    const QSize bar = LogicalSize(m_pBarImage);
    const int fill = shown * bar.width() / 100;
    if (fill > 0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(kBarOrigin, QSize(fill, bar.height())), m_pBarImage);
    }

    QFont font;
    font.setFamilies({QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("WenQuanYi Zen Hei")});
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QString text =
        RemoteConfig.UpdatingText + QString::number(shown) + QStringLiteral("/100)");
    painter.drawText(QRect(kTextOrigin, QSize(width() - kTextOrigin.x(), 20)),
                     Qt::AlignLeft | Qt::AlignTop, text);
}

void CGameUpdateDlg::closeEvent(QCloseEvent* event) {
    // The player cannot close the layer; only the launcher closes it.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    m_redrawTimer.stop();
    CSkinnedDialog::closeEvent(event);
}

void CGameUpdateDlg::keyPressEvent(QKeyEvent* event) {
    // Escape does not cancel the update (nor Enter confirm it: the base swallows it).
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CSkinnedDialog::keyPressEvent(event);
}

bool CGameUpdateDlg::event(QEvent* event) {
    // Alt+F4 reaches a frameless tool window only as a shortcut override; swallow it.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F4 && (key->modifiers() & Qt::AltModifier)) {
            event->accept();
            return true;
        }
    }
    return CSkinnedDialog::event(event);
}

} // namespace vantel
