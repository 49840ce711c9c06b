/*
 * Counts listening TCP sockets on a port by reading the kernel's IPv4 socket table.
 */
#include "PortListeners.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace vantel::bench::startup {

int ListenersOn(int port) {
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    table.readLine(); // the heading
    while (!table.atEnd()) {
        // "  sl  local_address rem_address   st ..." with "0100007F:B82C" and state 0A: listening
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        // The fourth field is the state in hexadecimal; 0A means listening.
        if (fields.size() < 4 || fields.at(3) != "0A")
            continue;
        const QByteArray local = fields.at(1);
        bool number = false;
        // The port after the colon is hexadecimal: B82C is 47148.
        const int localPort = local.mid(local.indexOf(':') + 1).toInt(&number, 16);
        if (number && localPort == port)
            ++count;
    }
    return count;
}

} // namespace vantel::bench::startup
