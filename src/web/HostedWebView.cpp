#include "web/HostedWebView.h"

#include "web/CustomControlSite.h"
#include "web/CustomOccManager.h"
#include "platform/WebAddressRule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QWebEngineScript>

namespace vantel {

namespace {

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
}

bool HostedWebView::Navigate(const QString& address) {
    const std::optional<QUrl> url = ParseWebAddress(address);
    if (!url)
        return false;
    m_site->load(*url);
    return true;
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
