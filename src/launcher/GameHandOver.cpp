#include "launcher/GameHandOver.h"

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

QString GameServerId(const QString& address) {
    const qsizetype dot = address.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    return address.left(dot).mid(kServerIdOffset);
}

} // namespace vantel
