/*
 * Maps a file's extension to a Content-Type through a fixed table, with application/octet-stream
 * for anything else.
 */
#include "server/ContentType.h"

#include <map>

namespace vantel::demo {

std::string ContentType(const std::filesystem::path& file) {
    // The table is built once, on the first call.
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
    // extension() keeps the dot and its case: "a.PNG" gives ".PNG", which is not found, and a name
    // without an extension gives "".
    const auto found = types.find(file.extension().string());
    return found != types.end() ? found->second : "application/octet-stream";
}

} // namespace vantel::demo
