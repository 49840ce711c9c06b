/*
 * Works out which bytes of a file an answer carries. It reads the Range header, accepting only the
 * single-range forms, and checks If-Range against the file's ETag or Last-Modified. It then lets
 * the fault move, widen or slice the range and writes the 416 or Content-Range into the response.
 * Nothing (nullopt) comes back only for the 416 case, whose response is then already complete;
 * every other case yields a span for the body to be served from.
 */
#include "server/ByteRange.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vantel::demo {

namespace {

// The single range of "bytes=first-" or "bytes=first-last"; nothing for any other form.
std::optional<std::pair<uint64_t, std::optional<uint64_t>>> SingleRange(const std::string& value) {
    // rfind at position 0 is a prefix test, and a case-sensitive one: "Bytes=0-" is refused and
    // the whole file is served.
    const std::string unit = "bytes=";
    if (value.rfind(unit, 0) != 0)
        return std::nullopt;
    const std::string bounds = value.substr(unit.size());
    const size_t dash = bounds.find('-');
    // A dash at 0 is the suffix form ("bytes=-500"), and a comma means several ranges; neither is
    // served as a range.
    if (dash == std::string::npos || dash == 0 || bounds.find(',') != std::string::npos)
        return std::nullopt;
    auto digits = [](const std::string& text) -> std::optional<uint64_t> {
        // Digits only, so the signs and spaces stoull would accept are refused; at most 19 digits
        // keeps stoull below its 20-digit overflow at 2^64.
        if (text.empty() || text.size() > 19 ||
            !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return std::stoull(text);
    };
    const auto first = digits(bounds.substr(0, dash));
    if (!first)
        return std::nullopt;
    // "bytes=100-" ends here with an open end, meaning up to the last byte.
    if (dash + 1 == bounds.size())
        return std::make_pair(*first, std::optional<uint64_t>());
    const auto last = digits(bounds.substr(dash + 1));
    // A backwards range such as "bytes=10-5" counts as no range.
    if (!last || *last < *first)
        return std::nullopt;
    return std::make_pair(*first, last);
}

} // namespace

std::optional<BodySpan> ChooseBodySpan(const httplib::Request& request, const ServerFault& fault,
                                       const FileValidators& validators, uint64_t size,
                                       httplib::Response& response) {
    // The default is the whole file as a plain 200.
    BodySpan span{0, size, false};
    const std::string guard = request.get_header_value("If-Range");
    // No If-Range means no guard. Otherwise the text must equal the ETag or the date exactly, so a
    // weak tag or a differently formatted date sends the whole file.
    const bool guardHolds = guard.empty() ||
                            (!validators.etag.empty() && guard == validators.etag) ||
                            (!validators.modified.empty() && guard == validators.modified);
    const auto range = SingleRange(request.get_header_value("Range"));
    // Any fault status other than 200, such as 201, also drops the range.
    if (!range || !guardHolds || fault.ignoreRange || fault.status.value_or(200) != 200)
        return span;
    // With an empty file, every range lands here, since any first is at least size 0.
    if (range->first >= size) {
        response.status = 416;
        response.set_header("Content-Range", "bytes */" + std::to_string(size));
        response.set_content("", "text/plain");
        return std::nullopt;
    }
    // From here size is above 0, so size - 1 cannot wrap; rangeFrom replaces the requested start
    // and is clamped to the last byte.
    span.first = fault.rangeFrom.value_or(range->first);
    span.first = std::min(span.first, size - 1);
    // end is exclusive: size 1000 with "bytes=900-2000" gives end min(1000, 2001) = 1000.
    span.end = std::min(size, range->second.value_or(size - 1) + 1);
    // A rangeFrom past the requested last would leave end at or below first; at least one byte is
    // kept.
    span.end = std::max(span.end, span.first + 1);
    // A slice of 0 counts as 1. For example, first 100 with slice 50 gives end 150 and "bytes
    // 100-149/1000".
    if (fault.sliceBytes)
        span.end = std::min(span.end, span.first + std::max<uint64_t>(*fault.sliceBytes, 1));
    span.partial = true;
    // Content-Range names an inclusive last byte, hence end - 1.
    response.set_header("Content-Range", "bytes " + std::to_string(span.first) + '-' +
                                             std::to_string(span.end - 1) + '/' +
                                             std::to_string(size));
    return span;
}

} // namespace vantel::demo
