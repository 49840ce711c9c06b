#pragma once
// The launcher panel's front half: the login page, the seven image buttons and the banner, and
// the launcher's working state: the configuration it read, the update dialog, and timer 1,
// whose first tick runs the start-up sequence.
#include "config/VantelRelease.h"
#include "skin/ForeDialogBase.h"
#include "update/SelfUpdate.h"
#include "web/Explorer.h"
#include "web/Shockwaveflash1.h"

#include <memory>
#include <optional>
#include <QString>

class QUrl;

namespace vantel {

class CGameUpdateDlg;
class ConfigFetchWorker;
struct ConfigFetchOutcome;
struct RemoteConfigValues;
class CGdipButton;
class CVantelInfoBackDialog;
struct LauncherContext;

class CVantelInfoForeDialog : public CForeDialogBase, public SelfUpdateHost {
    Q_OBJECT
public:
    // Makes the update dialog object and reads the built-in configuration, then the local
    // settings (whose path depends on it).
    CVantelInfoForeDialog(CVantelInfoBackDialog* back, LauncherContext& context);
    ~CVantelInfoForeDialog() override;

    // Ends this dialog as part of closing the whole launcher (the back dialog's close).
    void CloseWithLauncher();
    // Makes the login page's browser and starts its load; once only. The panel's first frame
    // calls it, so the player sees the panel before the web engine starts.
    void StartLoginPage();

    // The start-up sequence has run to its end: the configuration fetch is over and the
    // branch it leads to has been taken.
    bool startupSequenceDone() const { return m_startupDone; }

    // Null until the login page has been started.
    CExplorer* browser() const { return m_browser; }
    CGdipButton* button(int controlId) const;
    CGameUpdateDlg* updateDialog() const { return m_pUpdateDlg; }
    // The self-update once the start-up sequence has begun one; null before.
    const SelfUpdate* selfUpdate() const { return m_selfUpdate.get(); }
    // Null until the login page has loaded (or took too long).
    CShockwaveflash1* flash() const { return m_flash; }
    QString offeredVersion() const { return m_offeredVersion; }
    QString chosenPathDir() const { return m_chosenPathDir; }
    int startupTimer() const { return m_nTimer; }

protected:
    void OnInitDialog() override;
    void timerEvent(QTimerEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void OnTimer();
    // The fetch runs on its own thread; its end, back on this thread, takes the branch.
    void StartConfigurationFetch();
    void OnConfigurationFetched(const ConfigFetchOutcome& outcome,
                                const RemoteConfigValues& fetched);
    // Tells the player about a fetch that found nothing; false then.
    bool TakeFetchOutcome(const ConfigFetchOutcome& outcome, const RemoteConfigValues& fetched);
    void OnUpdateDownloaded();
    void StartSelfUpdate();
    // A numbered error box over the panel.
    void ShowError(ErrorCode code);
    // What the self-update asks of the panel.
    void showUpdateError(ErrorCode code) override;
    void updateDownloaded() override;
    void updateStopped() override;
    bool playerInGame() const override;
    void leaveForNewBuild() override;
    void closeLauncher() override;
    void OnButton(int controlId);
    // What waits for the login page's load: the banner and the application's own; once only.
    void AfterLoginPage();
    // Makes the banner's view and plays its movie.
    void StartBanner();
    void WriteBannerMovie();
    void PlaceBrowser();
    void OnBeforeNavigate2(const QUrl& url, bool isMainFrame, bool* cancel);
    void ArmStartupTimer();
    void RunAfterUpdateBranch();
    // The fetch failed while the player was in the game: kept in the state file instead.
    void RememberFetchFailure();
    // The health point: the panel shown with its login page loaded, or the game window shown.
    // A build on probation ends it there, and the old build's file may go.
    void CheckHealthPoint();
    void ReachHealthPoint();

    CVantelInfoBackDialog* m_back;
    LauncherContext& m_context;
    CExplorer* m_browser = nullptr;
    CShockwaveflash1* m_flash = nullptr;
    QString m_offeredVersion;
    CGameUpdateDlg* m_pUpdateDlg = nullptr; // owned
    QString m_chosenPathDir;
    std::optional<VantelRelease> m_release; // what the signed configuration binds its offer to
    int m_nTimer = 0;
    bool m_closingWithLauncher = false;
    std::unique_ptr<ConfigFetchWorker> m_fetch; // the configuration fetch while it runs
    std::unique_ptr<SelfUpdate> m_selfUpdate;   // from the self-update branch on
    bool m_startupDone = false;
    bool m_loginPageLoaded = false;
    bool m_afterLoginPageDone = false;
    bool m_healthy = false;
};

} // namespace vantel
