#include "app/VantelApp.h"
#include "launcher/VantelInfoBackDialog.h"
#include "platform/ScriptedDoubles.h"
#include "platform/TerminationSignal.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>

int main(int argc, char* argv[]) {
    // The web views share one graphics context with the rest of the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);

    QIcon icon;
    for (QDirIterator it(QStringLiteral(":/icon")); it.hasNext();)
        icon.addFile(it.next());
    application.setWindowIcon(icon);

    vantel::InstallScriptedDoubles();
    vantel::OnTerminationSignal([] {
        // Leave the way the player would: close the launcher, which ends its modal run.
        if (auto* app = vantel::theApp(); app && app->backDialog())
            app->backDialog()->close();
    });

    vantel::CVantelApp app(QApplication::arguments());
    app.InitInstance();
    return app.ExitInstance();
}
