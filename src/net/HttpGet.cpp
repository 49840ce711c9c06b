#include "net/HttpGet.h"

#include "config/Decimal.h"
#include "net/TransferPace.h"
#include "platform/WebAddressRule.h"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <mutex>
#include <string_view>

namespace vantel {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

bool HttpReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

QByteArray EncodeWebUrl(const QString& url) {
    const auto parsed = ParseWebAddress(url);
    return parsed ? parsed->toEncoded() : QByteArray();
}

namespace {

// The longest libcurl is left waiting on its sockets before the cancel flag and the pace of the
// transfer are looked at again.
constexpr int kPollMs = 50;

// What one perform saw, filled in by the callbacks.
struct Exchange {
    Exchange(const HttpGetRequest& r, HttpGetSink& s, CURL* c)
        : request(r), sink(s), curl(c),
          pace(r.firstByteTimeout, r.minRate,
               std::chrono::duration_cast<milliseconds>(r.minRateTime)) {}

    const HttpGetRequest& request;
    HttpGetSink& sink;
    CURL* curl;
    TransferPace pace;
    bool connected = false;
    uint64_t received = 0; // bytes of every answer, heads included
    HttpResponseHead head;
    bool locationSeen = false; // the current head names a Location
    bool headersDone = false;
    bool refused = false;
    bool cancelled = false;

    bool cancelRaised() const { return request.cancel && request.cancel->load() != 0; }

    void noteConnected() {
        if (connected)
            return;
        curl_off_t micros = 0;
        if (curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &micros) == CURLE_OK && micros > 0) {
            connected = true;
            pace.connected(Clock::now());
        }
    }

    void noteReceived(size_t bytes) {
        if (!connected) {
            connected = true;
            pace.connected(Clock::now());
        }
        received += bytes;
        pace.received(Clock::now(), received);
    }
};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::string_view Trimmed(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
        value.remove_suffix(1);
    return value;
}

// A header value worth keeping: trimmed, and nothing when it is longer than anyone needs.
QByteArray Kept(std::string_view value) {
    value = Trimmed(value);
    if (value.size() > size_t(kMaxKeptHeaderBytes))
        return {};
    return QByteArray(value.data(), qsizetype(value.size()));
}

std::optional<uint64_t> ParseLength(std::string_view value) {
    return ParseDecimal(Trimmed(value));
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& x = *static_cast<Exchange*>(user);
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    x.noteReceived(bytes);
    if (StartsWithNoCase(line, "HTTP/")) {
        x.head = {}; // a new response head begins
        x.locationSeen = false;
    } else if (StartsWithNoCase(line, "content-length:")) {
        x.head.length = ParseLength(line.substr(15));
    } else if (StartsWithNoCase(line, "etag:")) {
        x.head.etag = Kept(line.substr(5));
    } else if (StartsWithNoCase(line, "last-modified:")) {
        x.head.lastModified = Kept(line.substr(14));
    } else if (StartsWithNoCase(line, "content-range:")) {
        x.head.contentRange = Kept(line.substr(14));
    } else if (StartsWithNoCase(line, "location:")) {
        x.locationSeen = true;
    } else if (line == "\r\n" || line == "\n") {
        long status = 0;
        curl_easy_getinfo(x.curl, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 100 && status < 200)
            return bytes; // an interim answer; the real head follows
        // libcurl follows a redirect that names where to (its body is skipped), or fails the
        // transfer when the limit or the scheme forbids it: the answer is still to come.
        if (status >= 300 && status < 400 && x.locationSeen && x.request.maxRedirects > 0) {
            // The next answer gets a wait for its first byte of its own.
            x.pace.connected(Clock::now());
            return bytes;
        }
        x.headersDone = true;
        x.head.status = status;
        const bool accepted = !x.sink.onHead || x.sink.onHead(x.head);
        if (!accepted) {
            x.refused = true;
            return 0;
        }
    }
    return bytes;
}

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto& x = *static_cast<Exchange*>(user);
    if (x.cancelRaised()) {
        x.cancelled = true;
        return 0;
    }
    const size_t bytes = size * count;
    x.noteReceived(bytes);
    if (x.sink.onData && !x.sink.onData(data, bytes)) {
        x.refused = true;
        return 0;
    }
    return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& x = *static_cast<Exchange*>(user);
    if (x.cancelRaised()) {
        x.cancelled = true;
        return 1;
    }
    x.noteConnected();
    return 0;
}

bool IsConnectFailure(CURLcode code, const Exchange& x) {
    return code == CURLE_COULDNT_CONNECT || (code == CURLE_OPERATION_TIMEDOUT && !x.connected);
}

// Runs the transfer of curl to its end, looking at the cancel flag and the transfer's pace at
// least every kPollMs. Returns libcurl's result, or CURLE_OPERATION_TIMEDOUT when the pace
// ended it and CURLE_ABORTED_BY_CALLBACK when the cancel flag did.
CURLcode Perform(CURL* curl, Exchange& x) {
    CURLM* multi = curl_multi_init();
    if (!multi)
        return CURLE_OUT_OF_MEMORY;
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) {
        curl_multi_cleanup(multi);
        return CURLE_FAILED_INIT;
    }
    CURLcode code = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            const CURLMsg* message = curl_multi_info_read(multi, &left);
            code =
                message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_FAILED_INIT;
            break;
        }
        if (x.cancelRaised()) {
            x.cancelled = true;
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        x.noteConnected();
        if (x.pace.verdict(Clock::now()) != TransferPace::Verdict::Going) {
            code = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        if (curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
    }
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return code;
}

} // namespace

HttpGetRequest BoundedRequest(RequestKind kind, QByteArray url, QByteArray agent,
                              const NetworkLimits& limits, const std::atomic<int>* cancel) {
    HttpGetRequest request;
    request.url = std::move(url);
    request.agent = std::move(agent);
    request.connectTimeout = limits.connect;
    request.connectAttempts = limits.connectAttempts;
    request.minRate = limits.minRate;
    request.cancel = cancel;
    switch (kind) {
    case RequestKind::Configuration:
        request.http10 = true;
        request.firstByteTimeout = limits.firstByte;
        request.minRateTime = limits.minRateTime;
        request.totalTimeout = limits.downloadTotal;
        break;
    case RequestKind::Update:
        request.useProxy = false;
        request.firstByteTimeout = limits.updateMinRateTime;
        request.minRateTime = limits.updateMinRateTime;
        request.totalTimeout = limits.updateAttemptTotal;
        break;
    }
    return request;
}

HttpGetEnd HttpGet(const HttpGetRequest& request, HttpGetSink& sink) {
    if (!HttpReady())
        return HttpGetEnd::NotConnected;
    const auto deadline = Clock::now() + request.totalTimeout;

    curl_slist* headers = nullptr;
    // Always from the server: no cache may answer.
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    for (const QByteArray& line : request.headers) {
        // A line break would let a value smuggle in further headers.
        if (!line.contains('\r') && !line.contains('\n') && !line.contains('\0'))
            headers = curl_slist_append(headers, line.constData());
    }

    HttpGetEnd end = HttpGetEnd::NotConnected;
    for (int attempt = 1;; ++attempt) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left <= milliseconds(0))
            break;
        CURL* curl = curl_easy_init();
        if (!curl)
            break;
        Exchange x(request, sink, curl);
        curl_easy_setopt(curl, CURLOPT_URL, request.url.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        if (request.maxRedirects > 0) {
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(curl, CURLOPT_MAXREDIRS, request.maxRedirects);
            curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        }
        curl_easy_setopt(curl, CURLOPT_USERAGENT, request.agent.constData());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // Through a proxy, its own "Connection established" head must not count as the answer.
        curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        if (request.http10)
            curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
        if (!request.useProxy) {
            curl_easy_setopt(curl, CURLOPT_PROXY, "");
            curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
        }
        if (request.bufferSize > 0)
            curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, request.bufferSize);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                         long(std::min(request.connectTimeout, left).count()));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(left.count()));
        // The wait for the first byte and the rate once bytes flow are the pace's (Perform):
        // libcurl's own rate limit would count the wait for the answer as a slow transfer.
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &x);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnData);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &x);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &x);

        const CURLcode code = Perform(curl, x);
        x.noteConnected();
        curl_easy_cleanup(curl);

        if (x.cancelled)
            end = HttpGetEnd::Cancelled;
        else if (x.refused)
            end = HttpGetEnd::Refused;
        else if (code == CURLE_OK && x.headersDone)
            end = HttpGetEnd::Complete;
        else if (IsConnectFailure(code, x) && attempt < request.connectAttempts)
            continue;
        else if (!x.connected)
            end = HttpGetEnd::NotConnected;
        else if (!x.headersDone)
            end = HttpGetEnd::NoResponse;
        else
            end = HttpGetEnd::Broken;
        break;
    }
    curl_slist_free_all(headers);
    return end;
}

} // namespace vantel
