#include "gamewnd/VantelMainWnd.h"

#include <QWidget>

namespace vantel {

namespace {
constexpr QSize kGameViewSize{1264, 685};
} // namespace

CVantelMainWnd::CVantelMainWnd(QWidget* owner, WebHostOptions options,
                               std::function<void()> onClosed)
    : m_owner(owner), m_options(std::move(options)), m_onClosed(std::move(onClosed)) {}

CVantelMainWnd::~CVantelMainWnd() {
    if (m_browser) {
        QObject::disconnect(m_browser, &QObject::destroyed, nullptr, nullptr);
        delete m_browser.data();
    }
}

void CVantelMainWnd::OpenGame(const QString& url) {
    m_gameUrl = url;
    if (!m_browser) {
        m_browser = new CWebBrowser2(nullptr, m_options);
        m_browser->setAttribute(Qt::WA_DeleteOnClose);
        m_browser->resize(kGameViewSize);
        // Closing the game ends the program: the launcher's run ends with its back dialog.
        QObject::connect(m_browser, &QObject::destroyed, [owner = m_owner, onClosed = m_onClosed] {
            if (onClosed)
                onClosed();
            if (owner)
                owner->close();
        });
    }
    if (m_browser->Navigate(url))
        m_browser->show();
}

} // namespace vantel
