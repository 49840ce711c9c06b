#include "app/VantelApp.h"

#include "config/LauncherState.h"
#include "config/RemoteConfig.h"
#include "gamewnd/VantelMainWnd.h"
#include "launcher/VantelInfoBackDialog.h"
#include "net/HttpGet.h"
#include "platform/StartupHandOver.h"
#include "platform/StartupTrace.h"
#include "skin/PngImage.h"
#include "skin/SkinRules.h"
#include "update/Probation.h"
#include "web/ExternalDispatch.h"

#include <cassert>
#include <QApplication>
#include <QIcon>

namespace vantel {

bool g_hasCommandLine = false;

namespace {
CVantelApp* s_theApp = nullptr;

std::function<void(AppStage)>& StageObserver() {
    static std::function<void(AppStage)> observer;
    return observer;
}

void Report(AppStage stage) {
    if (StageObserver())
        StageObserver()(stage);
}
} // namespace

CVantelApp* theApp() {
    return s_theApp;
}

void CVantelApp::SetStageObserver(std::function<void(AppStage)> observer) {
    StageObserver() = std::move(observer);
}

bool HasCommandLine(const QStringList& arguments) {
    return !arguments.mid(1).join(QLatin1Char(' ')).trimmed().isEmpty();
}

void InstallWindowIcon() {
    // Sizes are given so that no icon image is decoded before a window needs it.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 96, 128, 256})
        icon.addFile(QStringLiteral(":/icon/vantel-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    TraceStartup("window icon");
}

QStringList ProcessArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

CVantelApp::CVantelApp(QStringList arguments, std::function<QImage()> panelArtwork)
    : m_arguments(std::move(arguments)), m_panelArtwork(std::move(panelArtwork)) {
    assert(!s_theApp && "one application object per process");
    s_theApp = this;
    m_launcher.commandLineArgument = commandLineArgument();
    m_launcher.openGameWindow = [this](const QString& url) { OpenGameWindow(url); };
    // The windows' icon waits for the login page: the taskbar shows it a moment later.
    m_launcher.afterLoginPage = [] { InstallWindowIcon(); };
    // Before any program is started from here, so none inherits the update's hand-over.
    TakeStartupConfirmation();
}

CVantelApp::~CVantelApp() {
    delete m_pGameWnd;
    delete m_pExternalDispatch;
    s_theApp = nullptr;
}

QString CVantelApp::commandLineArgument() const {
    return m_arguments.mid(1).join(QLatin1Char(' '));
}

bool CVantelApp::InitInstance() {
    // A build swapped in by an update counts this start; at its second start without reaching
    // its health point it puts the old build back, starts it and ends here.
    RemoteConfigValues builtIn;
    ReadBuiltInConfig(builtIn);
    if (StartBuild(LauncherSwapPaths(), LauncherStatePath(builtIn), m_launcher.onProbation) ==
        StartUnderProbation::WentBack)
        return false;

    m_pExternalDispatch = new CImpIDispatch;
    Report(AppStage::ExternalDispatchCreated);
    g_hasCommandLine = HasCommandLine(m_arguments);
    m_launcher.hasCommandLine = g_hasCommandLine;

    {
        // The player sees the panel first: its artwork is decoded, the panel painted, and the
        // web engine starts for the login page after that first frame. libcurl's libraries load
        // on another thread meanwhile, for the configuration fetch.
        m_httpLoad = std::async(std::launch::async, [] {
            // Best effort: the fetch asks again and fails there when they cannot be had.
            (void)HttpReady();
        });
        // What was decoded ahead is the 1x picture: a scaled screen gets its own, without
        // waiting for that one.
        const bool scaled = SkinImageScale(SkinPixelRatio()) != 1;
        QImage artwork = m_panelArtwork && !scaled ? m_panelArtwork() : QImage();
        if (artwork.isNull())
            artwork = CVantelInfoBackDialog::LoadArtwork();
        TraceStartup("artwork decoded");
        CVantelInfoBackDialog back(m_launcher, artwork);
        m_pBackDialog = &back;
        Report(AppStage::BackDialogCreated);
        // The game window stores its size and state and saves the settings (the server
        // entered too) when the player closes it.
        m_pGameWnd = new CVantelMainWnd(
            &back, WebHostOptions{[] { return RemoteConfig.TipName; }, false, false},
            &m_localSettings, [this] {
                // Best effort: the game is over either way; the next start uses the defaults.
                (void)SaveLocalSettings(RemoteConfig, m_localSettings);
            });
        Report(AppStage::GameWindowObjectCreated);
        TraceStartup("panel and game window objects");
        back.exec();
        Report(AppStage::ModalRunEnded);
        m_pBackDialog = nullptr;
    }
    Report(AppStage::BackDialogDestroyed);
    return false;
}

int CVantelApp::ExitInstance() {
    delete m_pExternalDispatch;
    m_pExternalDispatch = nullptr;
    Report(AppStage::ExternalDispatchDeleted);
    if (m_pGameWnd) {
        delete m_pGameWnd;
        m_pGameWnd = nullptr;
        Report(AppStage::GameWindowObjectDeleted);
    }
    return 0;
}

void CVantelApp::EndSession() {
    if (m_pGameWnd)
        m_pGameWnd->CloseWithoutAsking();
    if (m_pBackDialog)
        m_pBackDialog->close();
}

void CVantelApp::OpenGameWindow(QString url) {
    if (!m_pGameWnd)
        return;
    m_pGameWnd->OpenGame(url);
}

} // namespace vantel
