// From a request's path to a file inside the mounts, and never outside them.
#include "server/ServerImpl.h"

#include <algorithm>
#include <string_view>

namespace fs = std::filesystem;

namespace vantel {

namespace {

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

} // namespace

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

} // namespace vantel
