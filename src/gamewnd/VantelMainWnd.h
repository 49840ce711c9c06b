#pragma once
// The game window object. The application makes it at start-up; for now it only records the
// game address the launcher hands over, and no window is built yet.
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

    // Records the game address (the window that shows it comes later).
    virtual void OpenGame(const QString& url) { m_gameUrl = url; }
    QString gameUrl() const { return m_gameUrl; }

private:
    QWidget* m_owner;
    QString m_gameUrl;
};

} // namespace vantel
