#pragma once
// The launcher panel's back half: the artwork, the window text, and the dialog the
// application runs modally.
#include "skin/BackDialogBase.h"

namespace vantel {

class CVantelInfoForeDialog;

class CVantelInfoBackDialog : public CBackDialogBase {
    Q_OBJECT
public:
    explicit CVantelInfoBackDialog(QWidget* parent = nullptr);

    CVantelInfoForeDialog* fore() const;

protected:
    void OnInitDialog() override;
    CForeDialogBase* CreateForeDialog() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace vantel
