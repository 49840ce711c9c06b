// The body of a served file, written as the connection asks for it, with the fault's cut,
// pauses, wrong length and flipped byte.
#include "server/ByteRange.h"
#include "server/ContentType.h"
#include "server/ServerImpl.h"

#include <algorithm>
#include <vector>

namespace vantel {

namespace {

constexpr size_t kChunkBytes = 64 * 1024;

// Sends file bytes [from, to), with the flipped byte if it lies there, and counts them as sent.
class FileSender {
public:
    FileSender(std::shared_ptr<std::ifstream> input, std::optional<uint64_t> flipAt,
               std::function<void(uint64_t)> countSent)
        : m_input(std::move(input)), m_flipAt(flipAt), m_countSent(std::move(countSent)) {}

    bool operator()(uint64_t from, uint64_t to, httplib::DataSink& sink) const {
        std::vector<char> buffer;
        m_input->seekg(static_cast<std::streamoff>(from));
        while (from < to) {
            buffer.resize(static_cast<size_t>(std::min<uint64_t>(kChunkBytes, to - from)));
            if (!m_input->read(buffer.data(), static_cast<std::streamsize>(buffer.size())))
                return false;
            if (m_flipAt && *m_flipAt >= from && *m_flipAt < from + buffer.size())
                buffer[*m_flipAt - from] = static_cast<char>(~buffer[*m_flipAt - from]);
            // Counted before the write, so a client that has the bytes finds them counted.
            m_countSent(buffer.size());
            if (!sink.write(buffer.data(), buffer.size()))
                return false;
            from += buffer.size();
        }
        return true;
    }

private:
    std::shared_ptr<std::ifstream> m_input;
    std::optional<uint64_t> m_flipAt;
    std::function<void(uint64_t)> m_countSent;
};

// No length: the body ends when the connection closes, which a false return does.
void ProvideUntilClose(httplib::Response& response, const std::string& type, FileSender send,
                       uint64_t first, uint64_t stop) {
    response.set_content_provider(
        type, [send, first, stop](size_t offset, httplib::DataSink& sink) {
            const uint64_t from = first + offset;
            if (from >= stop)
                return false;
            return send(from, std::min<uint64_t>(stop, from + kChunkBytes), sink);
        });
}

} // namespace

void DemoServer::Impl::provideBody(const std::string& path, const std::filesystem::path& file,
                                   std::shared_ptr<std::ifstream> input, const demo::BodySpan& span,
                                   uint64_t size, const ServerFault& fault,
                                   httplib::Response& response) {
    const uint64_t first = span.first;
    // The file byte at which the connection closes, and the length the head announces.
    const uint64_t stop = std::max(first, std::min(span.end, fault.closeAfter.value_or(span.end)));
    const uint64_t announced =
        span.partial ? span.end - first : fault.announcedLength.value_or(size);
    const auto trickle = fault.trickle;
    const auto pace = fault.pace;
    const FileSender send(std::move(input), fault.flipAt,
                          [this, path](uint64_t bytes) { countSent(path, bytes); });

    response.status = span.partial ? 206 : fault.status.value_or(200);
    const std::string type = demo::ContentType(file);
    if (fault.noLength)
        return ProvideUntilClose(response, type, send, first, stop);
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

} // namespace vantel
