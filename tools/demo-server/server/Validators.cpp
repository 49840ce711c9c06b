/*
 * Builds a served file's ETag and Last-Modified values from stat(). Either is left empty when the
 * fault's flag suppresses it or stat fails, and only non-empty values become headers.
 */
#include "server/Validators.h"

#include <cstdio>
#include <ctime>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace vantel::demo {

namespace {

// A validator that changes whenever the file does: its size, modification time and inode.
std::string EntityTag(const fs::path& file, uint64_t size) {
    struct stat info {};
    // An unreadable file yields an empty tag, which SetValidatorHeaders then omits.
    if (::stat(file.c_str(), &info) != 0)
        return {};
    char tag[96];
    // For example, size 4096, mtime 1 s plus 5 ns and inode 16 give "1000-1000000005-10", quotes
    // included, because the nanoseconds are zero-padded to nine hex digits.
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
    // gmtime_r gives UTC, which the GMT suffix of the date format requires.
    gmtime_r(&info.st_mtim.tv_sec, &time);
    char date[64];
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", &time);
    return date;
}

} // namespace

FileValidators ReadValidators(const fs::path& file, uint64_t size, const ServerFault& fault) {
    return {fault.noEtag ? std::string() : EntityTag(file, size),
            fault.noLastModified ? std::string() : HttpDate(file)};
}

void SetValidatorHeaders(const FileValidators& validators, httplib::Response& response) {
    if (!validators.etag.empty())
        response.set_header("ETag", validators.etag);
    if (!validators.modified.empty())
        response.set_header("Last-Modified", validators.modified);
}

} // namespace vantel::demo
