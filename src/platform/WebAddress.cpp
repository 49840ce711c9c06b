#include "platform/WebAddress.h"

#include <QDesktopServices>
#include <QUrl>

namespace vantel {

static std::function<void(const QString&)>& Opener() {
    static std::function<void(const QString&)> opener;
    return opener;
}

void SetWebAddressOpener(std::function<void(const QString&)> opener) {
    Opener() = std::move(opener);
}

bool IsWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool OpenWebAddress(const QString& address) {
    if (!IsWebAddress(address))
        return false;
    if (Opener()) {
        Opener()(address);
        return true;
    }
    return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

} // namespace vantel
