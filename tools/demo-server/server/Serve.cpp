// The answer to a GET, step by step: the control address, the fault's early answers, the file,
// its validators and range, and the body.
#include "server/ByteRange.h"
#include "server/ServerImpl.h"
#include "server/Validators.h"

namespace fs = std::filesystem;

namespace vantel {

namespace {

void AnswerNotFound(httplib::Response& response) {
    response.status = 404;
    response.set_content("<html><body><h1>404 Not Found</h1></body></html>\n", "text/html");
}

} // namespace

void DemoServer::Impl::serve(const httplib::Request& request, httplib::Response& response) {
    if (faultControl && request.path == "/__stats")
        return answerStats(request, response);
    // Ranges are answered here, with the faults applied to them; the library must not cut the
    // body a second time.
    const_cast<httplib::Request&>(request).ranges.clear();
    const ServerFault fault = takeFault(request.path).value_or(ServerFault{});
    if (answerFaultEarly(fault, response))
        return;

    const std::optional<fs::path> file = resolve(request.path);
    if (!file)
        return AnswerNotFound(response);
    auto input = std::make_shared<std::ifstream>(*file, std::ios::binary);
    std::error_code error;
    const uint64_t size = fs::file_size(*file, error);
    if (!*input || error) {
        response.status = 500;
        return;
    }

    const demo::FileValidators validators = demo::ReadValidators(*file, size, fault);
    demo::SetValidatorHeaders(validators, response);
    response.set_header("Accept-Ranges", "bytes");
    // Kept by a browser's cache, but asked again every time: a changed file, or a fault set
    // for it, is seen at the next load.
    response.set_header("Cache-Control", "no-cache");
    const std::optional<demo::BodySpan> span =
        demo::ChooseBodySpan(request, fault, validators, size, response);
    if (!span)
        return; // the range lies past the end: answered with 416
    provideBody(request.path, *file, std::move(input), *span, size, fault, response);
}

} // namespace vantel
