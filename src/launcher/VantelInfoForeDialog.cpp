#include "launcher/VantelInfoForeDialog.h"

#include "config/ErrorCodes.h"
#include "config/LauncherState.h"
#include "config/LocalSettings.h"
#include "config/RemoteConfig.h"
#include "gamewnd/ConfirmExit.h"
#include "launcher/ConfigFetch.h"
#include "launcher/ConfigFetchWorker.h"
#include "launcher/GameHandOver.h"
#include "launcher/GameUpdateDlg.h"
#include "launcher/LauncherContext.h"
#include "launcher/Layout.h"
#include "launcher/StartupDecision.h"
#include "launcher/VantelInfoBackDialog.h"
#include "net/CurlOnDemand.h"
#include "platform/FileContents.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/PrivateFolder.h"
#include "platform/Process.h"
#include "platform/SingleInstance.h"
#include "platform/StartupHandOver.h"
#include "platform/StartupTrace.h"
#include "platform/WebAddress.h"
#include "skin/GdipButton.h"
#include "skin/SkinRules.h"
#include "update/ExecutableSwap.h"
#include "update/FirstRun.h"
#include "update/Probation.h"
#include "web/Explorer.h"
#include "web/Shockwaveflash1.h"
#include "web/WebViewSurface.h"

#include <memory>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <QTimerEvent>
#include <QUrl>

namespace vantel {

namespace {

// How long a launcher restarted by an update waits for the old process to let go of the lock.
constexpr int kRestartLockWaitMs = 10000;

// The banner's place on the panel, and the browser's while its first page loads.
constexpr QRect kFlashRect{-10, 0, 886, 536};
constexpr QRect kBrowserParking{-10, 0, 10, 10};

// The login page starts with the panel's first frame, or after this long when the window
// system keeps the panel from painting (started minimised, say).
constexpr int kLoginPageLatestMs = 500;
// After the hand-over the login page goes back to its address this much later, so that it does
// not compete with the game page's load.
constexpr int kLoginPageReturnMs = 3000;
// The banner and the rest of what the login page does not need start once it has loaded, or
// after this long when it loads slowly.
constexpr int kAfterLoginPageLatestMs = 5000;

// Every hosted page of the panel shows its script boxes with the launcher's tip title.
WebHostOptions PanelHosting() {
    WebHostOptions hosting;
    hosting.messageCaption = [] { return RemoteConfig.TipName; };
    return hosting;
}

// In the player's private folder only (never the shared temporary folder, where another user
// could plant the file or a link first); nothing when there is none.
QString BannerMoviePath() {
    const auto folder = PlayerPrivateFolder();
    return folder ? QDir(*folder).filePath(QStringLiteral("vantel.swf")) : QString();
}

} // namespace

CVantelInfoForeDialog::CVantelInfoForeDialog(CVantelInfoBackDialog* back, LauncherContext& context)
    : CForeDialogBase(back), m_back(back), m_context(context) {
    m_pUpdateDlg = new CGameUpdateDlg(this);
    // The web addresses and mirrors belong to this dialog: they start empty with it.
    for (const auto field : kWebAddressFields)
        (RemoteConfig.*field).clear();
    for (const auto field : kMirrorFields)
        (RemoteConfig.*field).clear();
    ReadBuiltInConfig(RemoteConfig);
    ReadLocalSettings(RemoteConfig, m_context.settings);
    SetGameName(RemoteConfig.GameName);
}

CVantelInfoForeDialog::~CVantelInfoForeDialog() {
    // A fetch or a download under way is cancelled and its thread ended before anything it
    // reports to goes.
    m_fetch.reset();
    m_selfUpdate.reset();
    delete m_pUpdateDlg;
    m_pUpdateDlg = nullptr;
    if (m_nTimer) {
        killTimer(m_nTimer);
        m_nTimer = 0;
    }
}

CGdipButton* CVantelInfoForeDialog::button(int controlId) const {
    return findChild<CGdipButton*>(QStringLiteral("button%1").arg(controlId),
                                   Qt::FindDirectChildrenOnly);
}

void CVantelInfoForeDialog::OnInitDialog() {
    CForeDialogBase::OnInitDialog();
    // The panel's first frame comes before the web engine starts; its web views join the
    // window afterwards without remaking it.
    KeepSurfaceForWebViews(this);

    for (const LauncherButton& place : kLauncherButtons) {
        auto* button = new CGdipButton(this);
        button->setObjectName(QStringLiteral("button%1").arg(place.controlId));
        button->SetStandardImage(place.pngId);
        if (place.controlId == kIdRegistration) {
            button->m_showAlternate = false;
            button->m_disabledLook = false;
            button->update();
        }
        button->setGeometry(ConfiguredRect(RemoteConfig, place.rectIndex));
        button->show();
        connect(button, &CGdipButton::clicked, this,
                [this, id = place.controlId] { OnButton(id); });
    }
    UpdateMask();
    // The panel's first frame starts the login page (the back dialog says when); a panel the
    // window system keeps off the screen does not hold it back for long.
    QTimer::singleShot(kLoginPageLatestMs, this, &CVantelInfoForeDialog::StartLoginPage);
}

void CVantelInfoForeDialog::StartLoginPage() {
    if (m_browser)
        return;
    // The browser waits out of sight until its first page has committed.
    m_browser = new CExplorer(this, PanelHosting());
    m_browser->setObjectName(QStringLiteral("browser"));
    m_browser->setGeometry(kBrowserParking);
    connect(m_browser, &CExplorer::BeforeNavigate2, this,
            &CVantelInfoForeDialog::OnBeforeNavigate2);
    connect(m_browser, &CExplorer::NavigateComplete2, this, [this] {
        TraceStartup("login page committed");
        PlaceBrowser();
    });
    connect(m_browser, &CExplorer::DocumentComplete, this, [this] {
        TraceStartup("login page loaded");
        PlaceBrowser();
        m_loginPageLoaded = true;
        CheckHealthPoint();
        AfterLoginPage();
    });
    // Below the buttons and the banner's place, as the first of the panel's controls.
    m_browser->lower();
    m_browser->show();
    // Only a web address is loaded; a configured address of another scheme leaves the
    // browser parked, and the panel alone is what the player gets.
    TraceStartup("login page asked for");
    m_loginPageLoaded = !m_browser->Navigate(RemoteConfig.VantelMain);
    ArmStartupTimer();
    // What the login page does not need waits for it, which it would slow down, but not for
    // ever.
    if (m_loginPageLoaded)
        AfterLoginPage();
    else
        QTimer::singleShot(kAfterLoginPageLatestMs, this, &CVantelInfoForeDialog::AfterLoginPage);
}

void CVantelInfoForeDialog::AfterLoginPage() {
    if (m_afterLoginPageDone || m_closingWithLauncher)
        return;
    m_afterLoginPageDone = true;
    StartBanner();
    if (m_context.afterLoginPage)
        m_context.afterLoginPage();
}

void CVantelInfoForeDialog::StartBanner() {
    WriteBannerMovie();
    m_flash = new CShockwaveflash1(this, PanelHosting());
    m_flash->setObjectName(QStringLiteral("flash"));
    m_flash->setGeometry(kFlashRect);
    // Under the browser, which it overlaps.
    m_flash->stackUnder(m_browser);
    // A hidden banner is not loaded at all: the emulator would play it out of sight.
    if (!IsSystemWithoutBanner() && RemoteConfig.FlashHide != QLatin1String("0") &&
        m_flash->LoadMovie(0, BannerMoviePath())) {
        m_flash->Play();
        m_flash->show();
    }
    UpdateMask();
    TraceStartup("banner started");
}

void CVantelInfoForeDialog::WriteBannerMovie() {
    // Rewritten at every start. A banner that cannot be written is skipped: the launcher works
    // without it.
    QFile movie(QStringLiteral(":/SWF/183"));
    const QString path = BannerMoviePath();
    if (path.isEmpty() || !movie.open(QIODevice::ReadOnly))
        return;
    // Best effort: the panel works without its banner.
    (void)ReplaceFile(path, movie.readAll());
}

void CVantelInfoForeDialog::PlaceBrowser() {
    m_browser->setGeometry(ConfiguredRect(RemoteConfig, kBrowserRectIndex));
    UpdateMask();
}

void CVantelInfoForeDialog::OnBeforeNavigate2(const QUrl& url, bool, bool* cancel) {
    // The login page leads to the game server: the game window takes the address over. Only
    // a web address is handed over, so a page cannot make the game window open anything else.
    const QString address = url.toString(QUrl::FullyEncoded);
    if (!IsGameEntryAddress(address) || !IsWebAddress(address))
        return;
    TraceStartup("game address reached");
    // A server number that could be mistaken for another setting keeps the previous one.
    if (const QString server = GameServerId(address); IsStorableServerId(server))
        m_context.settings.server_id = server;
    if (m_context.openGameWindow)
        m_context.openGameWindow(address);
    ReachHealthPoint(); // the game window is shown
    // The launcher does not load the game itself; its login page is ready again, out of sight,
    // once the game page has had the engine to itself for a while.
    *cancel = true;
    QTimer::singleShot(kLoginPageReturnMs, m_browser,
                       [this] { m_browser->Navigate(RemoteConfig.VantelMain); });
    m_back->HideForGame();
}

void CVantelInfoForeDialog::ArmStartupTimer() {
    if (m_nTimer) {
        killTimer(m_nTimer);
        m_nTimer = 0;
    }
    m_nTimer = startTimer(100);
}

void CVantelInfoForeDialog::timerEvent(QTimerEvent* event) {
    if (m_nTimer && event->timerId() == m_nTimer)
        OnTimer();
    else
        CForeDialogBase::timerEvent(event);
}

void CVantelInfoForeDialog::OnTimer() {
    if (m_nTimer) {
        killTimer(m_nTimer);
        m_nTimer = 0;
    }
    if (!m_context.firstTick)
        return;
    m_context.firstTick = false;
    StartConfigurationFetch();
}

void CVantelInfoForeDialog::StartConfigurationFetch() {
    auto& lock = m_context.instanceLock;
    if (!lock)
        lock = std::make_unique<SingleInstanceLock>(SingleInstanceName(RemoteConfig.GameName));
    // Read here first: the fetch names its downloads after the executable, and Qt fills in the
    // path on its first use without a lock.
    const QString executable = ExecutablePath();
    // A launcher restarted by an update may find the old process still closing: give it a
    // moment to let go of the lock rather than run as a second launcher.
    const bool restarted =
        m_context.hasCommandLine && m_context.commandLineArgument == OldExecutablePath(executable);
    TraceStartup("configuration fetch started");
    m_fetch = std::make_unique<ConfigFetchWorker>();
    m_fetch->start(RemoteConfig, *lock, restarted ? kRestartLockWaitMs : 0,
                   [this](const ConfigFetchOutcome& outcome, const RemoteConfigValues& fetched) {
                       OnConfigurationFetched(outcome, fetched);
                   });
}

void CVantelInfoForeDialog::OnConfigurationFetched(const ConfigFetchOutcome& outcome,
                                                   const RemoteConfigValues& fetched) {
    TraceStartup("configuration fetched");
    const bool ok = TakeFetchOutcome(outcome, fetched);
    const StartupBranch branch =
        DecideStartupBranch({m_context.hasCommandLine || m_context.onProbation, ok,
                             QFile::exists(UpdateMarkerPath()), RemoteConfig.VantelNewVersion,
                             m_offeredVersion, m_release.has_value(), m_back->hiddenForGame()});
    switch (branch) {
    case StartupBranch::SelfUpdate:
        StartSelfUpdate();
        break;
    case StartupBranch::AfterUpdate:
        RunAfterUpdateBranch();
        break;
    case StartupBranch::Normal:
        break;
    }
    // Without an update to download nothing needs libcurl again: its libraries can go.
    if (branch != StartupBranch::SelfUpdate)
        UnloadCurlWhenIdle();
    m_startupDone = true;
}

void CVantelInfoForeDialog::StartSelfUpdate() {
    // The branch is taken only with a release the signed document binds the offer to.
    m_selfUpdate = std::make_unique<SelfUpdate>(
        SelfUpdatePlace{ExecutablePath(), LauncherStatePath(RemoteConfig), RemoteConfig.GameName},
        *this);
    if (!m_selfUpdate->begin({m_offeredVersion, m_chosenPathDir, *m_release}))
        return;
    m_pUpdateDlg->ShowProgressOf([update = m_selfUpdate.get()] { return update->percent(); });
    m_pUpdateDlg->show();
}

void CVantelInfoForeDialog::ShowError(ErrorCode code) {
    ShowErrorBox(this, RemoteConfig.MessageName, ErrorCodeText(code));
}

void CVantelInfoForeDialog::showUpdateError(ErrorCode code) {
    ShowError(code);
}

void CVantelInfoForeDialog::updateDownloaded() {
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(WM_UPDATE_DOWNLOADED)));
}

void CVantelInfoForeDialog::updateStopped() {
    // The login form under the layer is the player's again.
    m_pUpdateDlg->hide();
}

bool CVantelInfoForeDialog::playerInGame() const {
    return m_back->hiddenForGame();
}

void CVantelInfoForeDialog::leaveForNewBuild() {
    if (m_context.instanceLock)
        m_context.instanceLock->release();
    m_back->hide();
}

void CVantelInfoForeDialog::closeLauncher() {
    m_back->close();
}

bool CVantelInfoForeDialog::TakeFetchOutcome(const ConfigFetchOutcome& outcome,
                                             const RemoteConfigValues& fetched) {
    switch (outcome.kind) {
    case ConfigFetchOutcome::Kind::SecondInstance:
        if (RemoteConfig.MsgLv == QLatin1String("1"))
            ShowMessageBox(this, RemoteConfig.MessageText2);
        return false;
    case ConfigFetchOutcome::Kind::Failed:
        // Over a running game no box opens: the failure is kept in the state file, and the
        // built-in configuration holds.
        if (playerInGame())
            RememberFetchFailure();
        else
            ShowError(ErrorCode::ConfigFetch);
        return false;
    case ConfigFetchOutcome::Kind::Cancelled:
        return false;
    case ConfigFetchOutcome::Kind::Fetched:
        break;
    }
    TakeDownloadedAddresses(fetched, RemoteConfig);
    m_chosenPathDir = outcome.chosenPathDir;
    m_offeredVersion = outcome.offeredVersion;
    m_release = outcome.release;
    return true;
}

void CVantelInfoForeDialog::RunAfterUpdateBranch() {
    FirstRunAfterUpdate(m_context.settings.version, RemoteConfig.VantelNewVersion,
                        RemoteConfig.TitleName);
}

void CVantelInfoForeDialog::RememberFetchFailure() {
    const QString path = LauncherStatePath(RemoteConfig);
    if (path.isEmpty())
        return;
    LauncherState state = ReadLauncherState(path);
    RecordConfigFetchFailure(state, QDateTime::currentSecsSinceEpoch());
    (void)WriteLauncherState(path, state); // best effort: it only tells what happened
}

void CVantelInfoForeDialog::CheckHealthPoint() {
    if (m_loginPageLoaded && isVisible())
        ReachHealthPoint();
}

void CVantelInfoForeDialog::ReachHealthPoint() {
    if (m_healthy)
        return;
    m_healthy = true;
    // A build started by an update tells the old one that it came up; nothing otherwise.
    ConfirmStartup();
    // The old build was kept until this one is known to come up: now it may go.
    const QString running = ExecutablePath();
    const QString argument = m_context.hasCommandLine ? m_context.commandLineArgument : QString();
    if (AtHealthPoint(running, LauncherStatePath(RemoteConfig), m_context.onProbation, argument) ==
            OldFileDeletion::Failed &&
        !playerInGame())
        ShowErrorBox(this, RemoteConfig.MessageName + OldExecutablePath(running),
                     ErrorCodeText(ErrorCode::OldNotDeleted));
}

void CVantelInfoForeDialog::OnButton(int controlId) {
    const LauncherButton* button = FindLauncherButton(controlId);
    if (!button)
        return;
    switch (button->command) {
    case LauncherCommand::OpenPage:
        OpenWebAddress(RemoteConfig.*button->page);
        break;
    case LauncherCommand::Minimise:
        m_back->SystemCommand(kScMinimize);
        break;
    case LauncherCommand::ConfirmExit:
        ConfirmExit(this, m_back);
        break;
    }
}

bool CVantelInfoForeDialog::event(QEvent* event) {
    if (event->type() == QEvent::Type(WM_UPDATE_DOWNLOADED)) {
        OnUpdateDownloaded();
        return true;
    }
    return CForeDialogBase::event(event);
}

void CVantelInfoForeDialog::OnUpdateDownloaded() {
    if (m_pUpdateDlg) {
        m_pUpdateDlg->close();
        delete m_pUpdateDlg;
        m_pUpdateDlg = nullptr;
    }
    if (!m_selfUpdate) {
        showUpdateError(ErrorCode::UpdateNotDownloaded);
        return;
    }
    m_selfUpdate->install();
}

void CVantelInfoForeDialog::CloseWithLauncher() {
    m_closingWithLauncher = true;
    // The launcher is ending: nothing may come of a fetch still under way, a download stops,
    // and a launcher verified while the player was in the game is swapped in now.
    if (m_fetch)
        m_fetch->cancel();
    if (m_selfUpdate)
        m_selfUpdate->finishAtExit();
    close();
}

void CVantelInfoForeDialog::closeEvent(QCloseEvent* event) {
    // Alt+F4 on the panel does nothing; the launcher closes as a whole.
    if (!m_closingWithLauncher && event->spontaneous()) {
        event->ignore();
        return;
    }
    if (m_pUpdateDlg && m_pUpdateDlg->isVisible())
        m_pUpdateDlg->close();
    CForeDialogBase::closeEvent(event);
}

void CVantelInfoForeDialog::showEvent(QShowEvent* event) {
    CForeDialogBase::showEvent(event);
    // The login page may have loaded before the panel was on screen.
    CheckHealthPoint();
}

void CVantelInfoForeDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CForeDialogBase::keyPressEvent(event);
}

void CVantelInfoForeDialog::moveEvent(QMoveEvent* event) {
    CForeDialogBase::moveEvent(event);
    if (m_pUpdateDlg && m_pUpdateDlg->isVisible())
        m_pUpdateDlg->FollowLauncher();
}

} // namespace vantel
