#pragma once
// Which bytes of a file an answer carries: all of them, or the single range a request asks
// for while the validator guarding it still holds.
#include "DemoServer.h"
#include "server/Validators.h"

#include <cstdint>
#include <httplib.h>
#include <optional>

namespace vantel::demo {

// The file bytes [first, end) an answer carries; partial for a range (206).
struct BodySpan {
    uint64_t first = 0;
    uint64_t end = 0;
    bool partial = false;
};

// The span for the request's Range and If-Range, as the fault bends them (ignored, answered
// from another byte, or cut to a slice). A range is served when the validator it is guarded by
// still holds (an entity tag or the date, compared exactly); otherwise the whole file goes. A
// range starting past the end is answered with 416 here, and gives nothing.
std::optional<BodySpan> ChooseBodySpan(const httplib::Request& request, const ServerFault& fault,
                                       const FileValidators& validators, uint64_t size,
                                       httplib::Response& response);

} // namespace vantel::demo
