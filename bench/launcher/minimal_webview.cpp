// The reference for the start-up benchmark: the least a Qt WebEngine program does to show one
// page. One web view in a window, loading the address given as the only argument.
//
//   vantel-minimal-webview <url>
#include <cstdio>
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char* argv[]) {
    // As the launcher does: web views share one graphics context with the other windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: vantel-minimal-webview <url>\n", stderr);
        return 2;
    }

    QWebEngineView view;
    // The size of the launcher's login page area.
    view.resize(488, 302);
    view.load(QUrl::fromUserInput(arguments.at(1)));
    view.show();
    return application.exec();
}
