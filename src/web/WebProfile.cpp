#include "web/WebProfile.h"

#include <QCoreApplication>
#include <QWebEngineProfile>

namespace vantel {

QWebEngineProfile* VantelWebProfile() {
    static QWebEngineProfile* profile = [] {
        auto* p = new QWebEngineProfile(QStringLiteral("vantel"), QCoreApplication::instance());
        p->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        p->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        return p;
    }();
    return profile;
}

} // namespace vantel
