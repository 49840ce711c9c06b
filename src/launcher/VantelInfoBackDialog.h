#pragma once
// The launcher panel's back half: the artwork, the window text, and the dialog the
// application runs modally.
#include "skin/BackDialogBase.h"

class QEventLoop;

namespace vantel {

class CVantelInfoForeDialog;
struct LauncherContext;

class CVantelInfoBackDialog : public CBackDialogBase {
    Q_OBJECT
public:
    // context: what the application gives the launcher; it outlives the dialog.
    explicit CVantelInfoBackDialog(LauncherContext& context, QWidget* parent = nullptr);
    // The same with the panel's artwork decoded beforehand (LoadArtwork).
    CVantelInfoBackDialog(LauncherContext& context, const QImage& artwork,
                          QWidget* parent = nullptr);

    // The panel's artwork (PNG 133), decoded for SkinPixelRatio(): 935 x 555, or 1870 x 1110 on
    // a scaled screen.
    static QImage LoadArtwork();
    // The same for a screen of the given device pixel ratio; safe on any thread, and before
    // the application object exists.
    static QImage LoadArtwork(qreal devicePixelRatio);

    CVantelInfoForeDialog* fore() const;

    // The game hand-over: the launcher is hidden for the rest of the run, and the run goes on
    // until the launcher is closed (by the game window or the session).
    void HideForGame();
    bool hiddenForGame() const { return m_hiddenForGame; }

    // The modal run, which a hidden dialog would otherwise end.
    int exec() override;
    void done(int result) override;

protected:
    void OnInitDialog() override;
    CForeDialogBase* CreateForeDialog() override;
    // The panel is on the screen: the login page starts.
    void OnFirstFrame() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    LauncherContext& m_context;
    bool m_hiddenForGame = false;
    bool m_runEnded = false;
    QEventLoop* m_hiddenRun = nullptr; // the run's loop while the launcher is hidden
};

} // namespace vantel
