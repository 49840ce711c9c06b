#pragma once
// A web view made by the control-site manager, with the operations and events the launcher
// and the game window use: navigate, the navigation events, and calls into the page's script.
#include "web/WebHostOptions.h"

#include <functional>
#include <QElapsedTimer>
#include <QStringList>
#include <QUrl>
#include <QWebEngineView>

namespace vantel {

class CCustomControlSite;
class PageEndedNotice;

class HostedWebView : public QWebEngineView {
    Q_OBJECT
public:
    HostedWebView(QWidget* parent, const WebHostOptions& options);

    // Starts loading address; anything but an http or https address is not loaded. Returns
    // whether loading started. Should the page's renderer end, the address is loaded again
    // once by itself within the page's first seconds, and later by the player from a notice.
    bool Navigate(const QString& address);

    // Calls the page's function name with the strings as its arguments, in order. A page
    // without that function is left alone. done, when given, learns whether the call was made.
    void CallPageScript(const QString& name, const QStringList& arguments,
                        std::function<void(bool called)> done = {});

    CCustomControlSite* site() const { return m_site; }

signals:
    // Every navigation, frames included, before it starts; set *cancel to stop it.
    void BeforeNavigate2(const QUrl& url, bool isMainFrame, bool* cancel);
    // The main frame's navigation has committed: its new document exists.
    void NavigateComplete2(const QUrl& url);
    // The main frame's document has finished loading (or failed to).
    void DocumentComplete(const QUrl& url);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnRendererEnded();
    void LoadAddress();

    CCustomControlSite* m_site;
    PageEndedNotice* m_endedNotice = nullptr;
    // The address given to Navigate, which the page is loaded from again after it ended.
    QUrl m_address;
    // Since the main frame's last load started.
    QElapsedTimer m_sinceLoad;
    bool m_reloadedByItself = false;
};

} // namespace vantel
