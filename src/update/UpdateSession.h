#pragma once
// What an update session holds: the agent its requests send. Its requests never use a proxy.
#include "net/HttpGet.h"
#include "net/NetworkLimits.h"
#include "update/UpdateTransfer.h"

#include <QByteArray>

namespace vantel {

struct UpdateSession {
    QByteArray agent;
};

// A request of the update session: its agent, a direct connection, the update's waits (connect,
// minimum rate), redirects to http and https, and the update's cancellation flag. The caller sets
// the total time and the read size.
inline HttpGetRequest UpdateSessionRequest(const UpdateSession& session, QByteArray url,
                                           const NetworkLimits& limits,
                                           const std::atomic<int>* cancel) {
    HttpGetRequest request;
    request.url = std::move(url);
    request.agent = session.agent;
    request.useProxy = false;
    request.connectTimeout = limits.connect;
    request.connectAttempts = limits.connectAttempts;
    request.minRate = limits.minRate;
    request.minRateTime = limits.updateMinRateTime;
    request.cancel = cancel;
    return request;
}

} // namespace vantel
