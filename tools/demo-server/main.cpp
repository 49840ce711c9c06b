// vantel-demo-server: the demo site and configuration mirror on 127.0.0.1.
//
//   vantel-demo-server [--port N] [--host ADDRESS] [--mount PREFIX=DIR]... [--log FILE] [--faults]
//
// --port 0 takes any free port; --host listens elsewhere than 127.0.0.1. Once listening it
// prints "listening on <host>:<port>", so scripts can wait for that line. Only files under the
// mounted folders are served. Every request is logged on one line (to stdout, or to FILE).
// With --faults, and only then, faults are switched on with POST /__fault?path=<path>&status=|
// cut=|length=|nolength=1|delay_ms=|hang=1|flip=|trickle_ms=|pace_ms=|redirect=|ignore_range=1|
// range_from=|slice=|no_etag=1|no_last_modified=1|times= and all of them off with POST /__reset;
// GET /__stats?path=<path> prints the body bytes sent for the path. SIGTERM or SIGINT stops the
// server.
#include "DemoServer.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

namespace {

int Usage() {
    std::cerr << "usage: vantel-demo-server [--port N] [--host ADDRESS] [--mount PREFIX=DIR]... "
                 "[--log FILE] [--faults]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Signals are taken by sigwait below; every thread started later inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    vantel::DemoServer server;
    int port = 47180;
    std::string host = "127.0.0.1";
    std::string logPath;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--faults") {
            server.enableFaultControl();
            continue;
        }
        if (i + 1 >= argc)
            return Usage();
        const std::string value = argv[++i];
        if (option == "--port") {
            try {
                port = std::stoi(value);
            } catch (const std::exception&) {
                return Usage();
            }
        } else if (option == "--mount") {
            const auto equals = value.find('=');
            if (equals == std::string::npos)
                return Usage();
            server.mount(value.substr(0, equals), value.substr(equals + 1));
        } else if (option == "--host") {
            host = value;
        } else if (option == "--log") {
            logPath = value;
        } else {
            return Usage();
        }
    }

    std::shared_ptr<std::ofstream> logFile;
    if (!logPath.empty()) {
        logFile = std::make_shared<std::ofstream>(logPath, std::ios::app);
        if (!*logFile) {
            std::cerr << "vantel-demo-server: cannot write " << logPath << '\n';
            return 1;
        }
    }
    std::ostream& log = logFile ? static_cast<std::ostream&>(*logFile) : std::cout;
    server.setLog([&log, logFile](const std::string& line) { log << line << std::endl; });

    if (!server.start(port, host)) {
        std::cerr << "vantel-demo-server: cannot listen on " << host << ':' << port << '\n';
        return 1;
    }
    std::cout << "listening on " << host << ':' << server.port() << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
