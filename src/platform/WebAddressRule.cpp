/*
 * Decides which strings count as web addresses; IsWebAddress is ParseWebAddress's answer as a yes
 * or no.
 */
#include "platform/WebAddressRule.h"

namespace vantel {

std::optional<QUrl> ParseWebAddress(const QString& address) {
    const QUrl url(address, QUrl::TolerantMode);
    // QUrl keeps the scheme in lower case.
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return url;
}

bool IsWebAddress(const QString& address) {
    return ParseWebAddress(address).has_value();
}

} // namespace vantel
