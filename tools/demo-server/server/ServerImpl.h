#pragma once
// The demo server's state, shared by its public face and the code that answers requests.
#include "DemoServer.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <httplib.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vantel {

struct DemoServer::Impl {
    httplib::Server server;
    std::thread listener;
    std::string host = "127.0.0.1";
    int port = 0;

    mutable std::mutex lock;
    std::vector<std::pair<std::string, std::filesystem::path>> mounts;
    std::map<std::string, ServerFault> faults;
    std::vector<RecordedRequest> requests;
    std::map<std::string, uint64_t> bodyBytes; // per path
    bool faultControl = false;
    std::function<void(const std::string&)> log;

    // Held and delayed answers wait on this until the server stops.
    std::mutex stopLock;
    std::condition_variable stopSignal;
    bool stopping = false;

    Impl();
    void enableFaultControl();
    void record(const httplib::Request& request);
    std::optional<ServerFault> takeFault(const std::string& path);
    std::optional<std::filesystem::path> resolve(const std::string& path) const;
    void serve(const httplib::Request& request, httplib::Response& response);
    void countSent(const std::string& path, uint64_t bytes);
    // Waits for the duration, or until stop() when the duration is nullopt. False on stop.
    bool wait(std::optional<std::chrono::milliseconds> duration);
};

} // namespace vantel
