// Faults and counts over HTTP, for a server in another process: POST /__fault and /__reset,
// GET /__stats; and the taking of a path's fault as a request arrives.
#include "server/ServerImpl.h"

namespace vantel {

namespace {

template <class T> std::optional<T> Number(const httplib::Request& request, const char* name) {
    if (!request.has_param(name))
        return std::nullopt;
    try {
        // Anything stoull rejects or that overflows gives nothing, while a number followed by text
        // keeps its digits: "12abc" gives 12.
        return static_cast<T>(std::stoull(request.get_param_value(name)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The fault that the query of POST /__fault describes.
ServerFault FaultFromQuery(const httplib::Request& request) {
    // Each parameter that is absent leaves the field at its default, which changes nothing.
    ServerFault fault;
    fault.status = Number<int>(request, "status");
    fault.closeAfter = Number<uint64_t>(request, "cut");
    fault.announcedLength = Number<uint64_t>(request, "length");
    // Flags count by presence alone, so "nolength=0" still switches the flag on.
    fault.noLength = request.has_param("nolength");
    fault.delay = std::chrono::milliseconds(Number<int64_t>(request, "delay_ms").value_or(0));
    fault.hang = request.has_param("hang");
    fault.flipAt = Number<uint64_t>(request, "flip");
    if (const auto pause = Number<int64_t>(request, "trickle_ms"))
        fault.trickle = std::chrono::milliseconds(*pause);
    if (const auto pause = Number<int64_t>(request, "pace_ms"))
        fault.pace = std::chrono::milliseconds(*pause);
    // An absent redirect reads as an empty string, which means no redirect.
    fault.redirectTo = request.get_param_value("redirect");
    fault.ignoreRange = request.has_param("ignore_range");
    fault.rangeFrom = Number<uint64_t>(request, "range_from");
    fault.sliceBytes = Number<uint64_t>(request, "slice");
    fault.noEtag = request.has_param("no_etag");
    fault.noLastModified = request.has_param("no_last_modified");
    if (request.has_param("times"))
        fault.times = Number<int>(request, "times").value_or(-1);
    return fault;
}

} // namespace

void DemoServer::Impl::enableFaultControl() {
    faultControl = true;
    // These handlers are registered on the server itself, which is why this must run before
    // start().
    server.Post("/__fault", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string path = request.get_param_value("path");
        if (path.empty()) {
            // Without a path the answer is a bare 400 and no fault is stored.
            response.status = 400;
            return;
        }
        const ServerFault fault = FaultFromQuery(request);
        std::lock_guard guard(lock);
        // Any fault already set for the path is replaced.
        faults[path] = fault;
        response.set_content("ok\n", "text/plain");
    });
    server.Post("/__reset", [this](const httplib::Request&, httplib::Response& response) {
        std::lock_guard guard(lock);
        // Unlike clearFaults, this also forgets the requests and byte counts, all under one lock.
        faults.clear();
        requests.clear();
        bodyBytes.clear();
        response.set_content("ok\n", "text/plain");
    });
}

void DemoServer::Impl::answerStats(const httplib::Request& request,
                                   httplib::Response& response) const {
    const std::string path = request.get_param_value("path");
    uint64_t sent = 0;
    {
        std::lock_guard guard(lock);
        const auto found = bodyBytes.find(path);
        // A missing or unknown path answers "0\n".
        sent = found != bodyBytes.end() ? found->second : 0;
    }
    response.set_content(std::to_string(sent) + "\n", "text/plain");
}

std::optional<ServerFault> DemoServer::Impl::takeFault(const std::string& path) {
    std::lock_guard guard(lock);
    const auto found = faults.find(path);
    if (found == faults.end())
        return std::nullopt;
    // The copy is taken before the count changes, because erasing the entry invalidates found.
    ServerFault fault = found->second;
    // With times 2, the first request leaves 1 and the second reaches 0 and erases the entry, so
    // exactly two requests get the fault. A count not above 0 is never decremented, so that fault
    // stays.
    if (found->second.times > 0 && --found->second.times == 0)
        faults.erase(found);
    return fault;
}

} // namespace vantel
