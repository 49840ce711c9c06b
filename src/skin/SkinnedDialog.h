#pragma once
// What every skinned dialog of the launcher shares: OnInitDialog() runs once, just before the
// first show, and neither Enter nor accept() ever closes the dialog.
#include <QDialog>

namespace vantel {

class CSkinnedDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    void setVisible(bool visible) override;
    // Enter and accept() never close the dialog.
    void accept() override;

protected:
    // Runs once, just before the first show; a derived dialog calls its base's first.
    virtual void OnInitDialog() {}
    // Runs OnInitDialog() now unless it has run: for a show that must follow from it.
    void EnsureInitialised();

    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_initialised = false;
};

} // namespace vantel
