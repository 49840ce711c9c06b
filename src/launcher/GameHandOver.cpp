/*
 * Decides from the text alone whether a navigation is the game's entry address and whether a
 * server number may be stored, and cuts that number out of an address.
 */
#include "launcher/GameHandOver.h"

#include "config/LocalSettings.h"

namespace vantel {

namespace {
// The plain web scheme prefix "http://" and the letter s of the server host.
constexpr int kServerIdOffset = 8;
} // namespace

bool IsGameEntryAddress(const QString& address) {
    if (address.size() < kGameEntryMinLength)
        return false;
    return address.contains(QLatin1String("login.php?loginname=")) ||
           address.contains(QLatin1String("dshbgamemain=curwin"));
}

bool IsStorableServerId(const QString& id) {
    if (id.isEmpty() || id.size() > kMaxServerIdLength)
        return false;
    // Only the ASCII ranges pass, so accented or full-width letters and digits are rejected.
    for (QChar c : id) {
        const bool letterOrDigit =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!letterOrDigit)
            return false;
    }
    for (const char* key : kSettingsKeys) {
        if (id.contains(QLatin1String(key)))
            return false;
    }
    return true;
}

QString GameServerId(const QString& address) {
    const qsizetype dot = address.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    return address.left(dot).mid(kServerIdOffset);
}

} // namespace vantel
