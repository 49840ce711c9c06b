#include "launcher/VantelInfoBackDialog.h"

#include "launcher/VantelInfoForeDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace vantel {

CVantelInfoBackDialog::CVantelInfoBackDialog(LauncherContext& context, QWidget* parent)
    : CBackDialogBase(parent), m_context(context) {}

CVantelInfoForeDialog* CVantelInfoBackDialog::fore() const {
    return static_cast<CVantelInfoForeDialog*>(m_pFore);
}

void CVantelInfoBackDialog::OnInitDialog() {
    CBackDialogBase::OnInitDialog();
    // The text of the taskbar button.
    setWindowTitle(QStringLiteral("vantel"));
}

CForeDialogBase* CVantelInfoBackDialog::CreateForeDialog() {
    return new CVantelInfoForeDialog(this, m_context);
}

void CVantelInfoBackDialog::closeEvent(QCloseEvent* event) {
    // The window system's close (Alt+F4, the taskbar) does not end the launcher: only the exit
    // button after confirmation, the game window or the session does.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    if (fore() && fore()->isVisible())
        fore()->CloseWithLauncher();
    CBackDialogBase::closeEvent(event);
}

void CVantelInfoBackDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && fore() && fore()->isVisible() && isVisible()) {
        event->accept();
        return;
    }
    CBackDialogBase::keyPressEvent(event);
}

} // namespace vantel
