#pragma once
// The launcher panel's back half: the artwork, the window text, and the dialog the
// application runs modally.
#include "skin/BackDialogBase.h"

namespace vantel {

class CVantelInfoForeDialog;
struct LauncherContext;

class CVantelInfoBackDialog : public CBackDialogBase {
    Q_OBJECT
public:
    // context: what the application gives the launcher; it outlives the dialog.
    explicit CVantelInfoBackDialog(LauncherContext& context, QWidget* parent = nullptr);

    CVantelInfoForeDialog* fore() const;

protected:
    void OnInitDialog() override;
    CForeDialogBase* CreateForeDialog() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    LauncherContext& m_context;
};

} // namespace vantel
