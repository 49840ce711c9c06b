#pragma once
// The page every hosted web view gets: it decides which navigations go ahead, reports them,
// shows the page's script boxes as the launcher's own boxes, and gives every frame the
// launcher's window.external.
#include "web/WebHostOptions.h"

#include <QWebEnginePage>

namespace vantel {

class CCustomControlSite : public QWebEnginePage {
    Q_OBJECT
public:
    CCustomControlSite(QWebEngineProfile* profile, WebHostOptions options, QObject* parent);

    // True for an address a hosted view may show: http and https, and local files for a view
    // made for them.
    bool MayShow(const QUrl& url) const;

signals:
    // Every navigation the engine asks about, frames included, before it starts. A receiver
    // sets *cancel to keep it from going ahead.
    void BeforeNavigate2(const QUrl& url, bool isMainFrame, bool* cancel);
    // The main frame's new document was created: the navigation has committed.
    void NavigateComplete2(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                          const QString& defaultValue, QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;

private:
    void ShowPageMessage(const QString& text);
    void AddScripts();

    WebHostOptions m_options;
    // Written to the console by the script that runs when a main-frame document is created.
    // Random per page, so a page cannot fake the commit notice.
    QString m_commitToken;
};

} // namespace vantel
