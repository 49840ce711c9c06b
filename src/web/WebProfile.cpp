/*
 * Makes the launcher's single named web profile on the first call, with a disk HTTP cache and
 * persistent cookies, and returns that same profile on every later call. While start-up tracing is
 * on, each request's address, with its query removed, goes to the trace.
 */
#include "web/WebProfile.h"

#include "platform/StartupTrace.h"

#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>

namespace vantel {

namespace {

// While the start-up is traced: when each address is first asked for, the page's own
// resources included.
class TracedRequests : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        TraceStartup("request " + info.requestUrl().toString(QUrl::RemoveQuery).toStdString());
    }
};

} // namespace

QWebEngineProfile* VantelWebProfile() {
    static QWebEngineProfile* profile = [] {
        auto* p = new QWebEngineProfile(QStringLiteral("vantel"), QCoreApplication::instance());
        p->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        p->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        // Read only when the profile is made, so tracing turned on later adds no interceptor.
        if (StartupTraceOn())
            p->setUrlRequestInterceptor(new TracedRequests(p));
        return p;
    }();
    return profile;
}

} // namespace vantel
