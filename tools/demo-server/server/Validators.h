#pragma once
// The validators a served file carries, which a client sends back in If-Range to resume.
#include "DemoServer.h"

#include <cstdint>
#include <filesystem>
#include <httplib.h>
#include <string>

namespace vantel::demo {

struct FileValidators {
    std::string etag;     // empty when the fault leaves it out or the file cannot be read
    std::string modified; // the HTTP date of the last change; empty likewise
};

// The file's entity tag (its size, modification time and inode) and date, less what the fault
// leaves out.
FileValidators ReadValidators(const std::filesystem::path& file, uint64_t size,
                              const ServerFault& fault);

// ETag and Last-Modified, each when there is one.
void SetValidatorHeaders(const FileValidators& validators, httplib::Response& response);

} // namespace vantel::demo
