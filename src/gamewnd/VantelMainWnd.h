#pragma once
// The game window: the borderless skinned top-level window that hosts the game page.
#include <QString>

class QWidget;

namespace vantel {

class CVantelMainWnd {
public:
    // owner: the launcher's back dialog; the window itself is made only when the game opens.
    explicit CVantelMainWnd(QWidget* owner) : m_owner(owner) {}
    virtual ~CVantelMainWnd() = default;
    CVantelMainWnd(const CVantelMainWnd&) = delete;
    CVantelMainWnd& operator=(const CVantelMainWnd&) = delete;

    // Creates the window, navigates it to url and shows it.
    virtual void OpenGame(const QString& url) { m_gameUrl = url; }
    QString gameUrl() const { return m_gameUrl; }

private:
    QWidget* m_owner;
    QString m_gameUrl;
};

} // namespace vantel
