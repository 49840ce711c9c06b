// One side of the game window benchmark: the game window showing a page, or a bare web view of
// the same page area showing it.
//
//   vantel-bench-gamewnd-host game|bare <url>
#include "config/RemoteConfig.h"
#include "gamewnd/FrameRules.h"
#include "gamewnd/VantelMainWnd.h"

#include <cstdio>
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3 || (arguments[1] != "game" && arguments[1] != "bare")) {
        std::fputs("usage: vantel-bench-gamewnd-host game|bare <url>\n", stderr);
        return 2;
    }
    const QString url = arguments[2];
    if (arguments[1] == "game") {
        vantel::ReadBuiltInConfig();
        vantel::LocalSettings settings;
        settings.win_fullscreen = false; // the normal 1264 x 685 window, clock running
        vantel::WebHostOptions options;
        options.messageCaption = [] { return vantel::RemoteConfig.TipName; };
        vantel::CVantelMainWnd window(nullptr, options, &settings);
        window.OpenGame(url);
        return application.exec();
    }
    QWebEngineView view;
    view.resize(vantel::GameBrowserRect(vantel::kGameWindowMinimum).size());
    view.load(QUrl(url));
    view.show();
    return application.exec();
}
