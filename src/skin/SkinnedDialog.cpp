/*
 * Runs a dialog's one-time initialisation on its first show and swallows Enter and accept().
 */
#include "skin/SkinnedDialog.h"

#include <QKeyEvent>

namespace vantel {

void CSkinnedDialog::EnsureInitialised() {
    if (m_initialised)
        return;
    // The flag is set before the call, so a show from inside OnInitDialog does not run it again.
    m_initialised = true;
    OnInitDialog();
}

void CSkinnedDialog::setVisible(bool visible) {
    if (visible)
        EnsureInitialised();
    QDialog::setVisible(visible);
}

void CSkinnedDialog::accept() {}

void CSkinnedDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vantel
