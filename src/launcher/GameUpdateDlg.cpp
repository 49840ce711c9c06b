#include "launcher/GameUpdateDlg.h"

#include "config/RemoteConfig.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "skin/PngImage.h"
#include "update/PartialDownload.h"
#include "update/SignedUpdate.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <system_error>

namespace vantel {

std::atomic<int> UpdateDownloaded{0};
std::mutex UpdateProgressLock;

namespace {
// The progress trough inside the background image, and where the text line starts.
constexpr QPoint kBarOrigin{38, 64};
constexpr QPoint kTextOrigin{100, 23};
} // namespace

CGameUpdateDlg::CGameUpdateDlg(QWidget* launcher) : QDialog(launcher), m_pLauncher(launcher) {
    // A layer of the launcher's window, over its controls (a second top-level window could not
    // be placed over the launcher on Wayland).
    if (launcher) {
        setWindowFlags(Qt::Widget);
        hide(); // a child would otherwise show with the launcher
    }
    setAttribute(Qt::WA_NoSystemBackground);
    setObjectName(QStringLiteral("updateDialog"));
    UpdateCancelRequested = 0;
    m_redrawTimer.setInterval(100);
    connect(&m_redrawTimer, &QTimer::timeout, this, [this] {
        if (isVisible() && !window()->isMinimized())
            repaint();
    });
}

CGameUpdateDlg::~CGameUpdateDlg() {
    m_redrawTimer.stop();
    StopWorker();
    UpdateCancelRequested = 0;
}

void CGameUpdateDlg::OnInitDialog() {
    if (m_initialised)
        return;
    m_initialised = true;
    m_pBackImage = LoadPngImage(180);
    m_pBarImage = LoadPngImage(182);
    FollowLauncher();
    m_redrawTimer.start();
}

void CGameUpdateDlg::showEvent(QShowEvent* event) {
    OnInitDialog();
    QDialog::showEvent(event);
}

void CGameUpdateDlg::FollowLauncher() {
    if (!m_pLauncher)
        return;
    // A layer of the launcher: its offset is in the launcher's own coordinates, which move with
    // the window.
    setGeometry(QRect(kUpdateDialogOffset, m_pBackImage.size()));
    raise();
}

int CGameUpdateDlg::percent() const {
    std::lock_guard lock(UpdateProgressLock);
    return m_percent;
}

void CGameUpdateDlg::OnTransferProgress(uint64_t total, uint64_t received, void* context) {
    if (!context)
        return;
    auto* dialog = static_cast<CGameUpdateDlg*>(context);
    const int value = UpdatePercent(received, total);
    std::lock_guard lock(UpdateProgressLock);
    dialog->m_percent = value;
}

void CGameUpdateDlg::paintEvent(QPaintEvent*) {
    const int shown = percent();
    QPainter painter(this);
    // Over the panel it lies on, not instead of it.
    painter.drawImage(0, 0, m_pBackImage);

    // The bar is squeezed, not cut: at half the percentage its whole artwork fills half the
    // trough.
    const int fill = shown * m_pBarImage.width() / 100;
    if (fill > 0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(kBarOrigin, QSize(fill, m_pBarImage.height())), m_pBarImage);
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

void CGameUpdateDlg::StartUpdateDownload() {
    if (m_thread.joinable())
        return;
    if (!OpenUpdateSession(m_progress, RemoteConfig.GameName)) {
        ShowErrorBox(this, RemoteConfig.MessageName, QStringLiteral("err10008"));
        return;
    }
    m_progress.onProgress = &CGameUpdateDlg::OnTransferProgress;
    try {
        m_workerRunning = true;
        m_thread = std::thread(&CGameUpdateDlg::UpdateThreadProc, this, m_baseUrl, m_release);
    } catch (const std::system_error&) {
        m_workerRunning = false;
        ShowErrorBox(this, RemoteConfig.MessageName, QStringLiteral("err10009"));
    }
}

void CGameUpdateDlg::UpdateThreadProc(QString baseUrl, VantelRelease release) {
    struct Finished {
        std::atomic<bool>& running;
        ~Finished() { running = false; }
    } finished{m_workerRunning};
    // The download goes straight beside the running executable: the verified file is the one
    // renamed into place, and no copy is ever read back from a folder others may write to. Its
    // name follows the release, so a download cut off earlier goes on where it stopped.
    const auto target = PrepareReleaseDownload(ExecutablePath(), release.sha256);
    if (!target)
        return;

    switch (DownloadSignedUpdate(this, m_progress, baseUrl, *target, release, m_verified)) {
    case UpdateDownloadResult::Complete:
        UpdateDownloaded = 1;
        if (QObject* launcher = parent())
            QCoreApplication::postEvent(launcher, new QEvent(QEvent::Type(WM_UPDATE_DOWNLOADED)));
        break;
    case UpdateDownloadResult::BadSignature:
        // Boxes belong to the user-interface thread.
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit signatureRefused();
                ShowErrorBox(this, RemoteConfig.MessageName, QString::fromUtf16(kErrBadSignature));
            },
            Qt::QueuedConnection);
        break;
    case UpdateDownloadResult::Failed:
    case UpdateDownloadResult::Cancelled:
        // What arrived stays for the next start to resume while the same release is offered.
        // The dialog stays with its last percentage; closing the launcher ends it.
        break;
    }
}

PinnedFile CGameUpdateDlg::takeVerifiedUpdate() {
    if (!UpdateDownloaded.load())
        return {};
    return std::move(m_verified);
}

void CGameUpdateDlg::StopWorker() {
    if (!m_thread.joinable())
        return;
    // The transfer polls the flag between reads and wakes from its back-off, so the join is
    // prompt; nothing is posted after a cancel.
    UpdateCancelRequested = 1;
    m_thread.join();
}

void CGameUpdateDlg::closeEvent(QCloseEvent* event) {
    // The player cannot close the dialog; only the launcher closing it cancels the update.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    StopWorker();
    m_redrawTimer.stop();
    QDialog::closeEvent(event);
}

void CGameUpdateDlg::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape neither confirm nor cancel the update.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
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
    return QDialog::event(event);
}

} // namespace vantel
