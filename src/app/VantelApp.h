#pragma once
// The application object: process-wide state, and the order in which the launcher starts and
// stops its services. Everything the player does happens inside the launcher's modal run.
#include "config/LocalSettings.h"
#include "launcher/LauncherContext.h"

#include <functional>
#include <future>
#include <QImage>
#include <QString>
#include <QStringList>

namespace vantel {

class CImpIDispatch;
class CVantelMainWnd;
class CVantelInfoBackDialog;

// True when the command line holds anything after the program name.
extern bool g_hasCommandLine;

// True when the arguments after the program name hold more than blanks.
bool HasCommandLine(const QStringList& arguments);

// Gives every window of the application the launcher's icon.
void InstallWindowIcon();

// The process's arguments as started, the program first. Read before QApplication exists,
// which removes the options it takes for itself.
QStringList ProcessArguments(int argc, char** argv);

// The steps of start-up and shutdown, reported to an observer (tests watch the order).
enum class AppStage {
    ExternalDispatchCreated,
    BackDialogCreated,
    GameWindowObjectCreated,
    ModalRunEnded,
    BackDialogDestroyed,
    ExternalDispatchDeleted,
    GameWindowObjectDeleted,
};

class CVantelApp {
public:
    // arguments: the process's arguments, the program first; panelArtwork gives the panel's
    // artwork when it was decoded ahead (decoded here otherwise). Registers the one instance.
    explicit CVantelApp(QStringList arguments, std::function<QImage()> panelArtwork = {});
    ~CVantelApp();
    CVantelApp(const CVantelApp&) = delete;
    CVantelApp& operator=(const CVantelApp&) = delete;

    // Starts the services, runs the launcher modally and returns when it ends. Always false:
    // there is no message loop of the application's own to run afterwards.
    bool InitInstance();
    // Releases the services; returns the process exit code.
    int ExitInstance();

    // The desktop session ends (logout, shutdown): the game window closes as the player's
    // confirmed exit does, saving the settings, and the launcher's run ends.
    void EndSession();

    // Opens the game page in the game window (nothing when there is no game window object).
    void OpenGameWindow(QString url);

    // The command-line text after the program name (the ".old" path after an update).
    QString commandLineArgument() const;

    LocalSettings& localSettings() { return m_localSettings; }
    LauncherContext& launcherContext() { return m_launcher; }
    CImpIDispatch* externalDispatch() const { return m_pExternalDispatch; }
    CVantelMainWnd* gameWindow() const { return m_pGameWnd; }
    CVantelInfoBackDialog* backDialog() const { return m_pBackDialog; }

    static void SetStageObserver(std::function<void(AppStage)> observer);

private:
    QStringList m_arguments;
    std::function<QImage()> m_panelArtwork;
    CImpIDispatch* m_pExternalDispatch = nullptr;
    CVantelMainWnd* m_pGameWnd = nullptr;
    CVantelInfoBackDialog* m_pBackDialog = nullptr; // lives during the modal run only
    LocalSettings m_localSettings;
    LauncherContext m_launcher{m_localSettings};
    std::future<void> m_httpLoad; // libcurl's libraries, loading beside the start-up
};

// The application object of this process (null before it exists and after it is gone).
CVantelApp* theApp();

} // namespace vantel
