#include "launcher/VantelInfoBackDialog.h"

#include "launcher/VantelInfoForeDialog.h"
#include "skin/PngImage.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>

namespace vantel {

namespace {
constexpr int kArtworkPng = 133;
} // namespace

CVantelInfoBackDialog::CVantelInfoBackDialog(LauncherContext& context, QWidget* parent)
    : CBackDialogBase(parent), m_context(context) {}

CVantelInfoBackDialog::CVantelInfoBackDialog(LauncherContext& context, const QImage& artwork,
                                             QWidget* parent)
    : CBackDialogBase(artwork, parent), m_context(context) {}

QImage CVantelInfoBackDialog::LoadArtwork() {
    return LoadPngImage(kArtworkPng);
}

QImage CVantelInfoBackDialog::LoadArtwork(qreal devicePixelRatio) {
    return LoadPngImage(kArtworkPng, devicePixelRatio);
}

CVantelInfoForeDialog* CVantelInfoBackDialog::fore() const {
    return static_cast<CVantelInfoForeDialog*>(m_pFore);
}

void CVantelInfoBackDialog::OnInitDialog() {
    CBackDialogBase::OnInitDialog();
    // The text of the taskbar button.
    setWindowTitle(QStringLiteral("vantel"));
}

void CVantelInfoBackDialog::HideForGame() {
    m_hiddenForGame = true;
    hide();
}

int CVantelInfoBackDialog::exec() {
    const int shownResult = CBackDialogBase::exec();
    // Hiding a dialog ends its modal run; after the game hand-over it goes on out of sight.
    if (!m_hiddenForGame || m_runEnded)
        return shownResult;
    QEventLoop run;
    m_hiddenRun = &run;
    run.exec(QEventLoop::DialogExec);
    m_hiddenRun = nullptr;
    return result();
}

void CVantelInfoBackDialog::done(int result) {
    CBackDialogBase::done(result);
    m_runEnded = true;
    if (m_hiddenRun)
        m_hiddenRun->quit();
}

CForeDialogBase* CVantelInfoBackDialog::CreateForeDialog() {
    return new CVantelInfoForeDialog(this, m_context);
}

void CVantelInfoBackDialog::OnFirstFrame() {
    if (fore())
        fore()->StartLoginPage();
}

void CVantelInfoBackDialog::closeEvent(QCloseEvent* event) {
    // The window system's close (Alt+F4, the taskbar) does not end the launcher: only the exit
    // button after confirmation, the game window or the session does.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    // Hidden for the game or not, the launcher's work ends with it.
    if (fore())
        fore()->CloseWithLauncher();
    CBackDialogBase::closeEvent(event);
    // A hidden dialog accepts its close without ending the run: the launcher ends it here.
    if (event->isAccepted() && m_hiddenForGame && isHidden())
        done(QDialog::Rejected);
}

void CVantelInfoBackDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && fore() && fore()->isVisible() && isVisible()) {
        event->accept();
        return;
    }
    CBackDialogBase::keyPressEvent(event);
}

} // namespace vantel
