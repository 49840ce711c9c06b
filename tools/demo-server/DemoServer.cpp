#include "DemoServer.h"

#include "server/ServerImpl.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <list>
#include <map>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace vantel {

namespace {

constexpr size_t kChunkBytes = 64 * 1024;

std::string ContentType(const fs::path& file) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".php", "text/html; charset=utf-8"},
        {".css", "text/css"},
        {".js", "text/javascript"},
        {".json", "application/json"},
        {".xml", "text/xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".gif", "image/gif"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".swf", "application/x-shockwave-flash"},
        {".wasm", "application/wasm"},
        {".txt", "text/plain; charset=utf-8"},
    };
    const auto found = types.find(file.extension().string());
    return found != types.end() ? found->second : "application/octet-stream";
}

// A plain absolute path: every segment named, none "." or "..", no NUL. Only the last segment
// may be empty (a folder). Anything else could name a file outside the mounts.
bool IsPlainPath(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos)
        return false;
    size_t start = 1;
    while (start < path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment(path.data() + start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// True when path, both made canonical (symlinks resolved), lies inside folder.
bool IsInside(const fs::path& path, const fs::path& folder) {
    std::error_code error;
    const fs::path real = fs::canonical(path, error);
    if (error)
        return false;
    const fs::path root = fs::canonical(folder, error);
    if (error)
        return false;
    auto [rootEnd, realEnd] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return rootEnd == root.end();
}

template <class T> std::optional<T> Number(const httplib::Request& request, const char* name) {
    if (!request.has_param(name))
        return std::nullopt;
    try {
        return static_cast<T>(std::stoull(request.get_param_value(name)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A validator that changes whenever the file does: its size, modification time and inode.
std::string EntityTag(const fs::path& file, uint64_t size) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return {};
    char tag[96];
    std::snprintf(tag, sizeof tag, "\"%llx-%llx%09lx-%llx\"", static_cast<unsigned long long>(size),
                  static_cast<unsigned long long>(info.st_mtim.tv_sec), info.st_mtim.tv_nsec,
                  static_cast<unsigned long long>(info.st_ino));
    return tag;
}

std::string HttpDate(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return {};
    std::tm time{};
    gmtime_r(&info.st_mtim.tv_sec, &time);
    char date[64];
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", &time);
    return date;
}

// The single range of "bytes=first-" or "bytes=first-last"; nothing for any other form.
std::optional<std::pair<uint64_t, std::optional<uint64_t>>> SingleRange(const std::string& value) {
    const std::string unit = "bytes=";
    if (value.rfind(unit, 0) != 0)
        return std::nullopt;
    const std::string bounds = value.substr(unit.size());
    const size_t dash = bounds.find('-');
    if (dash == std::string::npos || dash == 0 || bounds.find(',') != std::string::npos)
        return std::nullopt;
    auto digits = [](const std::string& text) -> std::optional<uint64_t> {
        if (text.empty() || text.size() > 19 ||
            !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return std::stoull(text);
    };
    const auto first = digits(bounds.substr(0, dash));
    if (!first)
        return std::nullopt;
    if (dash + 1 == bounds.size())
        return std::make_pair(*first, std::optional<uint64_t>());
    const auto last = digits(bounds.substr(dash + 1));
    if (!last || *last < *first)
        return std::nullopt;
    return std::make_pair(*first, last);
}

} // namespace

std::string RecordedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size() &&
            std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return value;
    }
    return {};
}

void DemoServer::Impl::enableFaultControl() {
    faultControl = true;
    server.Post("/__fault", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string path = request.get_param_value("path");
        if (path.empty()) {
            response.status = 400;
            return;
        }
        ServerFault fault;
        fault.status = Number<int>(request, "status");
        fault.closeAfter = Number<uint64_t>(request, "cut");
        fault.announcedLength = Number<uint64_t>(request, "length");
        fault.noLength = request.has_param("nolength");
        fault.delay = std::chrono::milliseconds(Number<int64_t>(request, "delay_ms").value_or(0));
        fault.hang = request.has_param("hang");
        fault.flipAt = Number<uint64_t>(request, "flip");
        if (const auto pause = Number<int64_t>(request, "trickle_ms"))
            fault.trickle = std::chrono::milliseconds(*pause);
        if (const auto pause = Number<int64_t>(request, "pace_ms"))
            fault.pace = std::chrono::milliseconds(*pause);
        fault.redirectTo = request.get_param_value("redirect");
        fault.ignoreRange = request.has_param("ignore_range");
        fault.rangeFrom = Number<uint64_t>(request, "range_from");
        fault.noEtag = request.has_param("no_etag");
        fault.noLastModified = request.has_param("no_last_modified");
        if (request.has_param("times"))
            fault.times = Number<int>(request, "times").value_or(-1);
        std::lock_guard guard(lock);
        faults[path] = fault;
        response.set_content("ok\n", "text/plain");
    });
    server.Post("/__reset", [this](const httplib::Request&, httplib::Response& response) {
        std::lock_guard guard(lock);
        faults.clear();
        requests.clear();
        bodyBytes.clear();
        response.set_content("ok\n", "text/plain");
    });
}

std::optional<ServerFault> DemoServer::Impl::takeFault(const std::string& path) {
    std::lock_guard guard(lock);
    const auto found = faults.find(path);
    if (found == faults.end())
        return std::nullopt;
    ServerFault fault = found->second;
    if (found->second.times > 0 && --found->second.times == 0)
        faults.erase(found);
    return fault;
}

std::optional<fs::path> DemoServer::Impl::resolve(const std::string& path) const {
    if (!IsPlainPath(path))
        return std::nullopt;
    std::lock_guard guard(lock);
    const std::pair<std::string, fs::path>* best = nullptr;
    for (const auto& mounted : mounts) {
        if (path.rfind(mounted.first, 0) == 0 &&
            (!best || mounted.first.size() > best->first.size()))
            best = &mounted;
    }
    if (!best)
        return std::nullopt;
    // The rest is relative to the mount even when it begins with '/' (a prefix without one).
    fs::path file = best->second / fs::path(path.substr(best->first.size())).relative_path();
    std::error_code error;
    if (fs::is_directory(file, error))
        file /= "index.html";
    // A symlink may point anywhere: what it leads to must still lie inside the mount.
    if (!fs::is_regular_file(file, error) || !IsInside(file, best->second))
        return std::nullopt;
    return file;
}

void DemoServer::Impl::serve(const httplib::Request& request, httplib::Response& response) {
    if (faultControl && request.path == "/__stats") {
        const std::string path = request.get_param_value("path");
        uint64_t sent = 0;
        {
            std::lock_guard guard(lock);
            const auto found = bodyBytes.find(path);
            sent = found != bodyBytes.end() ? found->second : 0;
        }
        response.set_content(std::to_string(sent) + "\n", "text/plain");
        return;
    }
    // Ranges are answered here, with the faults applied to them; the library must not cut the
    // body a second time.
    const_cast<httplib::Request&>(request).ranges.clear();
    const ServerFault fault = takeFault(request.path).value_or(ServerFault{});
    if (fault.hang || (fault.delay.count() > 0 && !wait(fault.delay))) {
        if (fault.hang)
            wait(std::nullopt);
        // Stopping: end the connection without an answer worth reading.
        response.status = 503;
        response.set_content_provider(0, "text/plain",
                                      [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    if (!fault.redirectTo.empty()) {
        response.status = 302;
        response.set_header("Location", fault.redirectTo);
        response.set_content("<html><body>Moved</body></html>\n", "text/html");
        return;
    }
    if (fault.status && (*fault.status < 200 || *fault.status > 299)) {
        response.status = *fault.status;
        response.set_content("<html><body><h1>" + std::to_string(*fault.status) +
                                 "</h1></body></html>\n",
                             "text/html");
        return;
    }
    const auto file = resolve(request.path);
    if (!file) {
        response.status = 404;
        response.set_content("<html><body><h1>404 Not Found</h1></body></html>\n", "text/html");
        return;
    }

    auto input = std::make_shared<std::ifstream>(*file, std::ios::binary);
    std::error_code error;
    const uint64_t size = fs::file_size(*file, error);
    if (!*input || error) {
        response.status = 500;
        return;
    }
    const std::string etag = fault.noEtag ? std::string() : EntityTag(*file, size);
    const std::string modified = fault.noLastModified ? std::string() : HttpDate(*file);
    if (!etag.empty())
        response.set_header("ETag", etag);
    if (!modified.empty())
        response.set_header("Last-Modified", modified);
    response.set_header("Accept-Ranges", "bytes");

    // A range is served when the validator it is guarded by still holds (an entity tag or the
    // date, compared exactly); otherwise the whole file goes.
    uint64_t first = 0, end = size; // the file bytes [first, end) this answer carries
    bool partial = false;
    const std::string guard = request.get_header_value("If-Range");
    const bool guardHolds = guard.empty() || (!etag.empty() && guard == etag) ||
                            (!modified.empty() && guard == modified);
    if (const auto range = SingleRange(request.get_header_value("Range"));
        range && guardHolds && !fault.ignoreRange && fault.status.value_or(200) == 200) {
        if (range->first >= size) {
            response.status = 416;
            response.set_header("Content-Range", "bytes */" + std::to_string(size));
            response.set_content("", "text/plain");
            return;
        }
        first = fault.rangeFrom.value_or(range->first);
        first = std::min(first, size - 1);
        end = std::min(size, range->second.value_or(size - 1) + 1);
        end = std::max(end, first + 1);
        partial = true;
        response.set_header("Content-Range", "bytes " + std::to_string(first) + '-' +
                                                 std::to_string(end - 1) + '/' +
                                                 std::to_string(size));
    }

    // The file byte at which the connection closes, and the length the head announces.
    const uint64_t stop = std::max(first, std::min(end, fault.closeAfter.value_or(end)));
    const uint64_t announced = partial ? end - first : fault.announcedLength.value_or(size);
    const std::optional<uint64_t> flipAt = fault.flipAt;
    const auto trickle = fault.trickle;
    const auto pace = fault.pace;
    const std::string path = request.path;

    // Sends file bytes [from, to), with the flipped byte if it lies there.
    auto send = [this, input, flipAt, path](uint64_t from, uint64_t to, httplib::DataSink& sink) {
        std::vector<char> buffer;
        input->seekg(static_cast<std::streamoff>(from));
        while (from < to) {
            buffer.resize(static_cast<size_t>(std::min<uint64_t>(kChunkBytes, to - from)));
            if (!input->read(buffer.data(), static_cast<std::streamsize>(buffer.size())))
                return false;
            if (flipAt && *flipAt >= from && *flipAt < from + buffer.size())
                buffer[*flipAt - from] = static_cast<char>(~buffer[*flipAt - from]);
            // Counted before the write, so a client that has the bytes finds them counted.
            countSent(path, buffer.size());
            if (!sink.write(buffer.data(), buffer.size()))
                return false;
            from += buffer.size();
        }
        return true;
    };

    response.status = partial ? 206 : fault.status.value_or(200);
    const std::string type = ContentType(*file);
    if (fault.noLength) {
        // No length: the body ends when the connection closes, which a false return does.
        response.set_content_provider(
            type, [send, first, stop](size_t offset, httplib::DataSink& sink) {
                const uint64_t from = first + offset;
                if (from >= stop)
                    return false;
                return send(from, std::min<uint64_t>(stop, from + kChunkBytes), sink);
            });
        return;
    }
    response.set_content_provider(
        static_cast<size_t>(announced), type,
        [this, send, first, stop, announced, trickle, pace](size_t offset, size_t length,
                                                            httplib::DataSink& sink) {
            const uint64_t from = first + offset;
            if (from >= stop)
                return false; // cut short, or the file is shorter than announced: close
            if (trickle)
                return wait(*trickle) && send(from, from + 1, sink);
            if (pace)
                return wait(*pace) &&
                       send(from, std::min<uint64_t>(stop, from + kChunkBytes), sink);
            // At the announced end, the rest of the file goes too: a body longer than announced.
            const uint64_t to =
                offset + length >= announced
                    ? stop
                    : std::min<uint64_t>(stop, from + std::min(length, kChunkBytes));
            return send(from, to, sink);
        });
}

DemoServer::DemoServer() : d(std::make_unique<Impl>()) {}

DemoServer::~DemoServer() {
    stop();
}

void DemoServer::mount(const std::string& prefix, const std::string& dir) {
    std::string normalised = prefix.empty() || prefix.front() != '/' ? '/' + prefix : prefix;
    std::lock_guard guard(d->lock);
    d->mounts.emplace_back(std::move(normalised), fs::path(dir));
}

void DemoServer::enableFaultControl() {
    d->enableFaultControl();
}

bool DemoServer::start(int port, const std::string& host) {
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
        d->port = d->server.bind_to_any_port(host);
        if (d->port <= 0)
            return false;
    } else if (d->server.bind_to_port(host, port)) {
        d->port = port;
    } else {
        return false;
    }
    auto ended = std::make_shared<std::atomic<bool>>(false);
    d->listener = std::thread([this, ended] {
        d->server.listen_after_bind();
        *ended = true;
    });
    // stop() only reaches a server that is already running: wait until it is.
    while (!d->server.is_running() && !*ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return d->server.is_running();
}

void DemoServer::stop() {
    if (!d->listener.joinable())
        return;
    {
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
    return d->requests;
}

size_t DemoServer::requestCount(const std::string& path) const {
    std::lock_guard guard(d->lock);
    return static_cast<size_t>(
        std::count_if(d->requests.begin(), d->requests.end(), [&](const RecordedRequest& r) {
            return r.target.substr(0, r.target.find('?')) == path;
        }));
}

uint64_t DemoServer::bodyBytesSent(const std::string& path) const {
    std::lock_guard guard(d->lock);
    const auto found = d->bodyBytes.find(path);
    return found != d->bodyBytes.end() ? found->second : 0;
}

void DemoServer::clearRequests() {
    std::lock_guard guard(d->lock);
    d->requests.clear();
    d->bodyBytes.clear();
}

void DemoServer::setLog(std::function<void(const std::string& line)> log) {
    std::lock_guard guard(d->lock);
    d->log = std::move(log);
}

} // namespace vantel
