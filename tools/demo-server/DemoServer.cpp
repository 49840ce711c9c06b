// The demo server's public face: mounts, start and stop, faults set in the same process, and
// what was asked for and sent. The answers themselves are in server/.
#include "DemoServer.h"

#include "server/ServerImpl.h"

#include <algorithm>
#include <atomic>
#include <cctype>

namespace fs = std::filesystem;

namespace vantel {

// Names are compared byte by byte after lowercasing each byte. The cast to unsigned char keeps
// tolower defined for bytes above 127. Headers are scanned in order, so a repeated name returns
// its first value.
std::string RecordedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size() &&
            std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return value;
    }
    // An absent header and a header sent with an empty value give the same result.
    return {};
}

DemoServer::DemoServer() : d(std::make_unique<Impl>()) {}

DemoServer::~DemoServer() {
    // The listener thread must be joined before Impl goes, since destroying a joinable std::thread
    // terminates the program.
    stop();
}

void DemoServer::mount(const std::string& prefix, const std::string& dir) {
    // "" becomes "/" and "files" becomes "/files". Mounts are appended and duplicates kept;
    // resolve needs a strictly longer prefix to switch, so among equal prefixes the first mounted
    // wins.
    std::string normalised = prefix.empty() || prefix.front() != '/' ? '/' + prefix : prefix;
    std::lock_guard guard(d->lock);
    d->mounts.emplace_back(std::move(normalised), fs::path(dir));
}

void DemoServer::enableFaultControl() {
    d->enableFaultControl();
}

bool DemoServer::start(int port, const std::string& host) {
    // A second start while the listener thread exists fails instead of binding again.
    if (d->listener.joinable())
        return false;
    // The library's default also sets SO_REUSEPORT, which lets a second server share a port
    // another one holds and split its connections; a taken port must fail instead.
    d->server.set_socket_options([](socket_t socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    d->host = host;
    if (port == 0) {
        // The library picks the free port and returns it; a value of 0 or below means binding
        // failed.
        d->port = d->server.bind_to_any_port(host);
        if (d->port <= 0)
            return false;
    } else if (d->server.bind_to_port(host, port)) {
        d->port = port;
    } else {
        return false;
    }
    // The flag is shared with the thread so that, if listening ends without ever running, the wait
    // below stops instead of spinning forever.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    d->listener = std::thread([this, ended] {
        d->server.listen_after_bind();
        *ended = true;
    });
    // stop() only reaches a server that is already running: wait until it is.
    while (!d->server.is_running() && !*ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // False when listen_after_bind returned before the server ran.
    return d->server.is_running();
}

void DemoServer::stop() {
    if (!d->listener.joinable())
        return;
    {
        // stopping is set under stopLock and stopSignal is notified before the server is stopped,
        // so that anything waiting on stopSignal wakes; the listener is joined last.
        std::lock_guard guard(d->stopLock);
        d->stopping = true;
    }
    d->stopSignal.notify_all();
    d->server.stop();
    d->listener.join();
}

int DemoServer::port() const {
    return d->port;
}

std::string DemoServer::baseUrl() const {
    const bool ipv6 = d->host.find(':') != std::string::npos;
    return "http://" + (ipv6 ? '[' + d->host + ']' : d->host) + ':' + std::to_string(d->port);
}

void DemoServer::setFault(const std::string& path, const ServerFault& fault) {
    std::lock_guard guard(d->lock);
    d->faults[path] = fault;
}

void DemoServer::clearFaults() {
    std::lock_guard guard(d->lock);
    d->faults.clear();
}

std::vector<RecordedRequest> DemoServer::requests() const {
    std::lock_guard guard(d->lock);
    // A copy taken under the lock, so the caller can read it while requests keep arriving.
    return d->requests;
}

size_t DemoServer::requestCount(const std::string& path) const {
    std::lock_guard guard(d->lock);
    return static_cast<size_t>(
        std::count_if(d->requests.begin(), d->requests.end(), [&](const RecordedRequest& r) {
            // Only the part before '?' is compared: "/a.zip?x=1" counts for "/a.zip". With no '?',
            // find gives npos and substr keeps the whole target.
            return r.target.substr(0, r.target.find('?')) == path;
        }));
}

uint64_t DemoServer::bodyBytesSent(const std::string& path) const {
    std::lock_guard guard(d->lock);
    const auto found = d->bodyBytes.find(path);
    // A path with nothing sent gives 0.
    return found != d->bodyBytes.end() ? found->second : 0;
}

void DemoServer::clearRequests() {
    std::lock_guard guard(d->lock);
    // Faults are left in place; only the records and byte counts go.
    d->requests.clear();
    d->bodyBytes.clear();
}

void DemoServer::setLog(std::function<void(const std::string& line)> log) {
    std::lock_guard guard(d->lock);
    d->log = std::move(log);
}

} // namespace vantel
