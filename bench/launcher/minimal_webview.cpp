// The reference for the start-up benchmark: the least a Qt WebEngine program does to show one
// page. One web view in a window, loading the address given as the last argument.
//
//   vantel-bench-launcher-webview [--disk-profile] [--handover] <url>
//
// --disk-profile keeps the page's cache and cookies on disk in a named profile, as the launcher
// must (the login's cookies outlive the run and the cache cleaner has a cache to clear);
// without it the view uses Qt's default profile, which keeps everything in memory.
//
// --handover: when the page goes to a game address ("login.php?loginname=" in it), the page
// stays where it is and a new window, in the same profile, loads that address: the least a
// Qt WebEngine program does to hand a page over to a window of its own.
#include <cstdio>
#include <memory>
#include <QApplication>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

class HandOverPage : public QWebEnginePage {
public:
    HandOverPage(QWebEngineProfile* profile, bool handsOver)
        : QWebEnginePage(profile), m_handsOver(handsOver) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (!m_handsOver || !url.toString().contains(QLatin1String("login.php?loginname=")))
            return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
        m_game = std::make_unique<QWebEngineView>();
        m_game->setPage(new QWebEnginePage(profile(), m_game.get()));
        // The size of the launcher's game window.
        m_game->resize(1264, 685);
        m_game->load(url);
        m_game->show();
        return false;
    }

private:
    bool m_handsOver;
    std::unique_ptr<QWebEngineView> m_game;
};

} // namespace

int main(int argc, char* argv[]) {
    // As the launcher does: web views share one graphics context with the other windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    const bool diskProfile = arguments.removeOne(QStringLiteral("--disk-profile"));
    const bool handsOver = arguments.removeOne(QStringLiteral("--handover"));
    if (arguments.size() != 2) {
        std::fputs("usage: vantel-bench-launcher-webview [--disk-profile] [--handover] <url>\n",
                   stderr);
        return 2;
    }

    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    if (diskProfile) {
        profile = new QWebEngineProfile(QStringLiteral("reference"), &application);
        profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    }
    QWebEngineView view;
    HandOverPage page(profile, handsOver);
    view.setPage(&page);
    // The size of the launcher's login page area.
    view.resize(488, 302);
    view.load(QUrl::fromUserInput(arguments.last()));
    view.show();
    return application.exec();
}
