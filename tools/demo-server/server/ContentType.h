#pragma once
// The Content-Type of a served file, by its extension.
#include <filesystem>
#include <string>

namespace vantel::demo {

// "application/octet-stream" for an extension the demo site does not use.
std::string ContentType(const std::filesystem::path& file);

} // namespace vantel::demo
