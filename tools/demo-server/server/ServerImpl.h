#pragma once
// The demo server's state, shared by its public face (DemoServer.cpp) and the steps that answer
// a request (serve() in Serve.cpp calls them in order).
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

namespace demo {
struct BodySpan;
} // namespace demo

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
    void countSent(const std::string& path, uint64_t bytes);
    // Waits for the duration, or until stop() when the duration is nullopt. False on stop.
    bool wait(std::optional<std::chrono::milliseconds> duration);

    // Answers a GET.
    void serve(const httplib::Request& request, httplib::Response& response);

    // The steps of serve(), in the order it takes them.
    // GET /__stats?path=P: the body bytes sent for P.
    void answerStats(const httplib::Request& request, httplib::Response& response) const;
    // The path's fault, counted against its times; nothing when it has none.
    std::optional<ServerFault> takeFault(const std::string& path);
    // Holds the answer as the fault asks, then answers what needs no file: the end of a held
    // answer at stop(), a redirect, an error status. False when the file is to be served.
    bool answerFaultEarly(const ServerFault& fault, httplib::Response& response);
    // The file a path names inside the mounts; nothing when there is none.
    std::optional<std::filesystem::path> resolve(const std::string& path) const;
    // The status, the type and the body of span's bytes of the file, with the fault's cuts,
    // pauses, wrong lengths and flipped byte.
    void provideBody(const std::string& path, const std::filesystem::path& file,
                     std::shared_ptr<std::ifstream> input, const demo::BodySpan& span,
                     uint64_t size, const ServerFault& fault, httplib::Response& response);
};

} // namespace vantel
