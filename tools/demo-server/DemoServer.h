#pragma once
// The demo site and configuration mirror on 127.0.0.1, serving the files under folders mounted
// at URL prefixes, and nothing outside them. Files carry an ETag and a Last-Modified date, and a
// single "Range: bytes=N-" (or N-M) is answered with 206, guarded by If-Range. Tests and benchmarks
// switch faults on per path to see how the launcher's downloads cope: error statuses, dropped
// connections, wrong lengths, delays, silence, trickles, redirects, sliced ranges and corrupted
// bytes.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantel {

struct RecordedRequest {
    std::string method;
    std::string target; // path with query, as sent
    std::string userAgent;
    std::string version; // "HTTP/1.0" or "HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> headers;

    // The first value of a header (name in any case); empty when absent.
    std::string header(const std::string& name) const;
};

// How a path answers instead of serving its file as it is. Defaults change nothing.
struct ServerFault {
    std::optional<int> status;               // answer with this status and a short HTML page
    std::optional<uint64_t> closeAfter;      // close the connection once the body reaches this byte
                                             // of the file (the head still announces the whole
                                             // length); for a whole file, after this many bytes
    std::optional<uint64_t> announcedLength; // Content-Length sent instead of the real one
    bool noLength = false;                   // no Content-Length: the body ends with the connection
    std::chrono::milliseconds delay{0};      // wait this long before the response head
    bool hang = false;                       // never answer; the connection stays open until stop()
    std::optional<uint64_t> flipAt;          // invert every bit of the body byte at this offset
    // Send the body one byte at a time, pausing this long before each; the head, with the
    // length, comes at once.
    std::optional<std::chrono::milliseconds> trickle;
    // Pause this long before each 64 KiB piece of the body: a slow but steady mirror, so that a
    // download's progress can be watched.
    std::optional<std::chrono::milliseconds> pace;
    std::string redirectTo;            // answer 302 with this Location (any text, any scheme)
    bool ignoreRange = false;          // answer a range request with the whole file (200)
    std::optional<uint64_t> rangeFrom; // answer a range request from this byte instead
    bool noEtag = false;               // send no ETag
    bool noLastModified = false;       // send no Last-Modified
    // Answer a range request with at most this many bytes, as CDNs that slice files do: a 206
    // whose Content-Range ends before the file does.
    std::optional<uint64_t> sliceBytes;
    int times = -1; // the next this many requests; -1 for every request
};

class DemoServer {
public:
    DemoServer();
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // Serves the files under dir for paths that begin with prefix; the longest prefix wins.
    // A folder answers with its index.html.
    void mount(const std::string& prefix, const std::string& dir);

    // Answers POST /__fault and /__reset, which switch faults from outside the process, and
    // GET /__stats?path=P, the body bytes sent for P. Off unless asked for: call before start().
    void enableFaultControl();

    // Listens on host (port 0: any free port). False when the port cannot be had.
    bool start(int port = 0, const std::string& host = "127.0.0.1");
    // Ends every connection, a held one included, and waits for the server's threads.
    void stop();
    int port() const;
    std::string baseUrl() const; // "http://<host>:<port>"

    // Faults apply to an exact path; the query is ignored.
    void setFault(const std::string& path, const ServerFault& fault);
    void clearFaults();

    // Every request received, control requests aside, in order of arrival.
    std::vector<RecordedRequest> requests() const;
    size_t requestCount(const std::string& path) const; // path without query
    // Body bytes of files sent for path (without query): every block handed to a connection,
    // counted before the client can have it.
    uint64_t bodyBytesSent(const std::string& path) const;
    // Forgets the requests and the bytes sent.
    void clearRequests();

    // Receives one line per request as it arrives.
    void setLog(std::function<void(const std::string& line)> log);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vantel
