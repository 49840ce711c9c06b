// The reference for the start-up benchmark: the least a Qt WebEngine program does to show one
// page. One web view in a window, loading the address given as the last argument.
//
//   vantel-bench-launcher-webview [--disk-profile] <url>
//
// --disk-profile keeps the page's cache and cookies on disk in a named profile, as the launcher
// must (the login's cookies outlive the run and the cache cleaner has a cache to clear);
// without it the view uses Qt's default profile, which keeps everything in memory.
#include <cstdio>
#include <QApplication>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

int main(int argc, char* argv[]) {
    // As the launcher does: web views share one graphics context with the other windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const bool diskProfile = arguments.size() == 3 && arguments.at(1) == "--disk-profile";
    if (arguments.size() != 2 && !diskProfile) {
        std::fputs("usage: vantel-bench-launcher-webview [--disk-profile] <url>\n", stderr);
        return 2;
    }

    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    if (diskProfile) {
        profile = new QWebEngineProfile(QStringLiteral("reference"), &application);
        profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    }
    QWebEngineView view;
    QWebEnginePage page(profile);
    view.setPage(&page);
    // The size of the launcher's login page area.
    view.resize(488, 302);
    view.load(QUrl::fromUserInput(arguments.last()));
    view.show();
    return application.exec();
}
