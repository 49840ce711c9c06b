#include "web/HostedWebView.h"

#include "web/CustomControlSite.h"
#include "web/CustomOccManager.h"
#include "web/PageEndedNotice.h"
#include "platform/WebAddressRule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QWebEngineScript>

namespace vantel {

namespace {

// A page that ends this soon after its load started is loaded again once by itself: it most
// likely never reached the player.
constexpr qint64 kEarlyEndMs = 5000;

// The name and the arguments travel as JSON string literals, so quotes, backslashes and line
// breaks reach the page as they are and nothing in them runs as script.
QString PageCallScript(const QString& name, const QStringList& arguments) {
    const QByteArray nameLiteral = QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact);
    const QByteArray argumentList =
        QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    return QStringLiteral("(function () {"
                          "  var f = window[%1[0]];"
                          "  if (typeof f !== 'function') return false;"
                          "  try { f.apply(window, %2); } catch (e) {}"
                          "  return true;"
                          "})()")
        .arg(QString::fromUtf8(nameLiteral), QString::fromUtf8(argumentList));
}

} // namespace

HostedWebView::HostedWebView(QWidget* parent, const WebHostOptions& options)
    : QWebEngineView(parent), m_site(CCustomOccManager::CreateSite(this, options)) {
    connect(m_site, &CCustomControlSite::BeforeNavigate2, this, &HostedWebView::BeforeNavigate2);
    connect(m_site, &CCustomControlSite::NavigateComplete2, this,
            &HostedWebView::NavigateComplete2);
    connect(m_site, &QWebEnginePage::loadFinished, this,
            [this] { emit DocumentComplete(m_site->url()); });
    connect(m_site, &QWebEnginePage::loadStarted, this, [this] {
        m_sinceLoad.start();
        if (m_endedNotice)
            m_endedNotice->hide();
    });
    connect(m_site, &QWebEnginePage::renderProcessTerminated, this,
            &HostedWebView::OnRendererEnded);
}

bool HostedWebView::Navigate(const QString& address) {
    const std::optional<QUrl> url = ParseWebAddress(address);
    if (!url)
        return false;
    m_address = *url;
    m_reloadedByItself = false;
    m_site->load(*url);
    return true;
}

void HostedWebView::LoadAddress() {
    if (m_endedNotice)
        m_endedNotice->hide();
    m_site->load(m_address);
}

void HostedWebView::OnRendererEnded() {
    // A view not given an address (the banner) has nothing to load again.
    if (m_address.isEmpty())
        return;
    if (!m_reloadedByItself && m_sinceLoad.isValid() && m_sinceLoad.elapsed() < kEarlyEndMs) {
        m_reloadedByItself = true;
        // After the engine has finished with the ended renderer.
        QMetaObject::invokeMethod(this, &HostedWebView::LoadAddress, Qt::QueuedConnection);
        return;
    }
    if (!m_endedNotice) {
        m_endedNotice = new PageEndedNotice(this);
        connect(m_endedNotice, &PageEndedNotice::LoadAgain, this, &HostedWebView::LoadAddress);
    }
    m_endedNotice->setGeometry(rect());
    m_endedNotice->show();
    m_endedNotice->raise();
}

void HostedWebView::resizeEvent(QResizeEvent* event) {
    QWebEngineView::resizeEvent(event);
    if (m_endedNotice)
        m_endedNotice->setGeometry(rect());
}

void HostedWebView::CallPageScript(const QString& name, const QStringList& arguments,
                                   std::function<void(bool)> done) {
    m_site->runJavaScript(PageCallScript(name, arguments), QWebEngineScript::MainWorld,
                          [done = std::move(done)](const QVariant& result) {
                              if (done)
                                  done(result.toBool());
                          });
}

} // namespace vantel
