/*
 * Sets up the demo server's routing and the request bookkeeping its connection threads share. Each
 * connection gets its own thread, and a pre-routing hook records every request whose path does not
 * start with "/__" before any GET reaches serve(). Recorded requests and byte counts sit under
 * lock, while wait() uses the separate stopLock and stopSignal.
 */
#include "server/ServerImpl.h"

#include "server/ThreadPerConnection.h"

namespace vantel {

DemoServer::Impl::Impl() {
    server.new_task_queue = [] { return new demo::ThreadPerConnection; };
    // Idle connections are let go soon, so that stopping never waits long for them.
    server.set_keep_alive_timeout(1);
    server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        if (request.path.rfind("/__", 0) != 0)
            record(request);
        // Unhandled lets routing continue to the GET handler, so recording never answers a request
        // itself.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        serve(request, response);
    });
}

void DemoServer::Impl::record(const httplib::Request& request) {
    RecordedRequest entry{request.method,
                          request.target,
                          request.get_header_value("User-Agent"),
                          request.version,
                          {request.headers.begin(), request.headers.end()}};
    // The entry is built before locking, and the log callback then runs under the lock, one call
    // at a time.
    std::lock_guard guard(lock);
    if (log)
        log(entry.method + ' ' + entry.target + ' ' + entry.version + " agent=\"" +
            entry.userAgent + '"');
    requests.push_back(std::move(entry));
}

void DemoServer::Impl::countSent(const std::string& path, uint64_t bytes) {
    std::lock_guard guard(lock);
    bodyBytes[path] += bytes;
}

bool DemoServer::Impl::wait(std::optional<std::chrono::milliseconds> duration) {
    std::unique_lock guard(stopLock);
    // The predicate form returns false on timeout while stopping is still unset, so the negation
    // gives true only when the full duration passed.
    if (duration)
        return !stopSignal.wait_for(guard, *duration, [this] { return stopping; });
    stopSignal.wait(guard, [this] { return stopping; });
    return false;
}

} // namespace vantel
