#pragma once
// The game window object. The application makes it at start-up; when the launcher hands the
// game over, it shows the game page in a top-level view of its own (the game window's frame
// comes later).
#include "gamewnd/WebBrowser2.h"
#include "gamewnd/WebHostOptions.h"

#include <functional>
#include <QPointer>
#include <QString>

class QWidget;

namespace vantel {

class CVantelMainWnd {
public:
    // owner: the launcher's back dialog, closed (ending the program's run) when the game's
    // view is closed, right after onClosed (which saves the settings). options: how the
    // game's page is hosted.
    CVantelMainWnd(QWidget* owner, WebHostOptions options, std::function<void()> onClosed = {});
    virtual ~CVantelMainWnd();
    CVantelMainWnd(const CVantelMainWnd&) = delete;
    CVantelMainWnd& operator=(const CVantelMainWnd&) = delete;

    // Shows the game page at url (http and https only) in the game's view.
    virtual void OpenGame(const QString& url);
    QString gameUrl() const { return m_gameUrl; }
    CWebBrowser2* browser() const { return m_browser; }

private:
    QPointer<QWidget> m_owner;
    WebHostOptions m_options;
    std::function<void()> m_onClosed;
    QString m_gameUrl;
    QPointer<CWebBrowser2> m_browser;
};

} // namespace vantel
