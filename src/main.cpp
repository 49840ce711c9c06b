#include "app/VantelApp.h"
#include "launcher/VantelInfoBackDialog.h"
#include "platform/BesideQtStart.h"
#include "platform/QtTranslations.h"
#include "platform/StartupTrace.h"
#include "platform/TerminationSignal.h"
#ifdef VANTEL_TEST_DOUBLES
#include "platform/ScriptedDoubles.h"
#endif

#include <QApplication>

int main(int argc, char* argv[]) {
    vantel::TraceStartup("main");
    // The panel is the first thing the player sees: its artwork decodes while Qt connects to
    // the display. The screen is not known yet: this is the picture for a ratio of 1.
    std::future<QImage> artwork =
        vantel::RunBesideQtStart([] { return vantel::CVantelInfoBackDialog::LoadArtwork(1.0); });
    // The web views share one graphics context with the rest of the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // QApplication takes its own options (-style, -platform, ...) out of argv; every argument
    // the player gave counts for the launcher, so they are read first.
    const QStringList arguments = vantel::ProcessArguments(argc, argv);
    QApplication application(argc, argv);
    vantel::TraceStartup("application");
    vantel::InstallQtTranslations(application);
    vantel::TraceStartup("translations");
    // Wayland compositors find a window's icon through the desktop entry its app id names:
    // the "vantel.desktop" the first run writes, whatever the executable is called.
    QGuiApplication::setDesktopFileName(QStringLiteral("vantel"));

#ifdef VANTEL_TEST_DOUBLES
    vantel::InstallScriptedDoubles();
#endif
    vantel::OnTerminationSignal([] {
        // Leave the way the player would: the game window saves its settings, and closing the
        // launcher ends its modal run.
        if (auto* app = vantel::theApp())
            app->EndSession();
    });

    vantel::CVantelApp app(arguments, [&artwork] { return artwork.get(); });
    app.InitInstance();
    return app.ExitInstance();
}
