// The answers a fault gives before any file is looked for.
#include "server/ServerImpl.h"

namespace vantel {

bool DemoServer::Impl::answerFaultEarly(const ServerFault& fault, httplib::Response& response) {
    if (fault.hang || (fault.delay.count() > 0 && !wait(fault.delay))) {
        if (fault.hang)
            wait(std::nullopt);
        // Stopping: end the connection without an answer worth reading.
        response.status = 503;
        response.set_content_provider(0, "text/plain",
                                      [](size_t, size_t, httplib::DataSink&) { return false; });
        return true;
    }
    if (!fault.redirectTo.empty()) {
        response.status = 302;
        response.set_header("Location", fault.redirectTo);
        response.set_content("<html><body>Moved</body></html>\n", "text/html");
        return true;
    }
    if (fault.status && (*fault.status < 200 || *fault.status > 299)) {
        response.status = *fault.status;
        response.set_content("<html><body><h1>" + std::to_string(*fault.status) +
                                 "</h1></body></html>\n",
                             "text/html");
        return true;
    }
    return false;
}

} // namespace vantel
