#pragma once
// One HTTP GET on libcurl with every wait bounded. The caller's sink decides what the response
// means and where its bytes go; this layer only moves them.
#include "net/NetworkLimits.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <QByteArray>
#include <QString>
#include <vector>

namespace vantel {

struct HttpGetRequest {
    QByteArray url; // encoded; only http and https are fetched
    QByteArray agent;
    bool useProxy = true; // the proxy the environment names; false connects directly
    bool http10 = false;
    std::chrono::milliseconds connectTimeout{2000};
    int connectAttempts = 1; // refused or timed-out connects are tried again, within totalTimeout
    // Once connected, the first byte of the answer must come within firstByteTimeout: a late
    // answer is waited for, a silent server is not waited for without end.
    std::chrono::milliseconds firstByteTimeout{10000};
    // Once bytes flow, a transfer that brings fewer than minRate bytes per second over the last
    // minRateTime ends: one that trickles a byte now and then is cut off like a silent one.
    long minRate = 1024;
    std::chrono::seconds minRateTime{2};
    std::chrono::milliseconds totalTimeout{15000};
    // Redirects are followed up to this many times, and only to http and https addresses.
    long maxRedirects = 5;
    const std::atomic<int>* cancel = nullptr; // polled with every block, and while waiting
    long bufferSize = 0;                      // bytes per read; 0 keeps libcurl's default
    // Further request header lines ("Name: value"); a line holding CR, LF or NUL is not sent.
    std::vector<QByteArray> headers;
};

// The most bytes a kept response header value may have; a longer one counts as absent.
inline constexpr qsizetype kMaxKeptHeaderBytes = 256;

// The final response head, as far as a resumed download needs it. Values are trimmed, and empty
// when absent or longer than kMaxKeptHeaderBytes.
struct HttpResponseHead {
    long status = 0;
    std::optional<uint64_t> length;
    QByteArray etag;
    QByteArray lastModified;
    QByteArray contentRange;
};

struct HttpGetSink {
    // Called once the final response head is complete. Returning false refuses the body and
    // ends the transfer.
    std::function<bool(const HttpResponseHead& head)> onHead;
    // Called with every block of the body as it arrives. Returning false ends the transfer.
    std::function<bool(const char* data, size_t size)> onData;
};

enum class HttpGetEnd {
    Complete,     // the whole response arrived without a transport error
    NotConnected, // no connection: refused, unreachable, unresolved, bad address, connect limit
    NoResponse,   // connected, but no complete response head came (first-byte, rate or total
                  // limit, drop, a redirect refused)
    Refused,      // the sink refused the head or a block of the body
    Cancelled,    // the cancel flag was raised
    Broken, // the body ended early: a drop, the rate or total limit, fewer bytes than announced
};

[[nodiscard]] HttpGetEnd HttpGet(const HttpGetRequest& request, HttpGetSink& sink);

enum class RequestKind {
    // The configuration document and its signature: HTTP/1.0 through the environment's proxy,
    // with the first-byte bound, the short rate window and the total time of NetworkLimits.
    Configuration,
    // The launcher and its signature: a direct connection, the update's longer rate window (which
    // bounds the wait for the first byte too) and the total time of one update attempt.
    Update,
};

// A request of kind for url (encoded) with agent, within limits, stopped by cancel (none:
// never). The caller may still change anything, such as the total time or the read size.
[[nodiscard]] HttpGetRequest BoundedRequest(RequestKind kind, QByteArray url, QByteArray agent,
                                            const NetworkLimits& limits,
                                            const std::atomic<int>* cancel);

// Initialises libcurl once per process; false when it cannot be used.
[[nodiscard]] bool HttpReady();

// The encoded form of a web address (IsWebAddress); empty for anything else.
[[nodiscard]] QByteArray EncodeWebUrl(const QString& url);

} // namespace vantel
