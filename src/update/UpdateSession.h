#pragma once
// What an update session holds: the agent its requests send. Its requests never use a proxy.
#include <QByteArray>

namespace vantel {

struct UpdateSession {
    QByteArray agent;
};

} // namespace vantel
