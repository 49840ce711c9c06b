/*
 * Opens validated web addresses through a replaceable opener, or the desktop's default handler
 * when none is set.
 */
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

bool OpenWebAddress(const QString& address) {
    const auto url = ParseWebAddress(address);
    if (!url)
        return false;
    if (Opener()) {
        // The opener receives the text as given, not the parsed URL, and success is assumed.
        Opener()(address);
        return true;
    }
    return QDesktopServices::openUrl(*url);
}

} // namespace vantel
