#pragma once
// How a resumed update download reads the mirror's answer: which validator may be sent back in
// If-Range, what a Content-Range says, and whether an answer continues the bytes on disk, starts
// the file over, or cannot be used. Everything here comes from the network and is checked.
#include <cstdint>
#include <optional>
#include <QByteArray>
#include <string_view>

namespace vantel {

// The longest validator kept and sent back.
inline constexpr qsizetype kMaxValidatorBytes = 200;

// The validator to guard a later range request with: the strong entity tag when there is one
// (quoted, printable, no weak "W/" prefix), else the modification date (printable). Empty when
// neither may be sent back: too long, a control character, a malformed tag.
[[nodiscard]] QByteArray ResumeValidator(const QByteArray& etag, const QByteArray& lastModified);

// True when value could have come from ResumeValidator (checked again when read from disk).
[[nodiscard]] bool IsSendableValidator(const QByteArray& value);

// "bytes first-last/total", digits only, first <= last < total.
struct ContentRange {
    uint64_t first = 0;
    uint64_t last = 0;
    uint64_t total = 0;
};
[[nodiscard]] std::optional<ContentRange> ParseContentRange(std::string_view value);

enum class RangeAnswer {
    Whole,     // the body is the whole file: the bytes on disk go, the body starts it afresh
    Append,    // the body continues the bytes on disk at the offset asked for
    StartOver, // unusable for the bytes on disk: drop them and ask again for the whole file
    TooLarge,  // larger than the release may be
    Refused,   // a status that is not accepted
};

struct RangeVerdict {
    RangeAnswer answer = RangeAnswer::Refused;
    uint64_t fileSize = 0; // the whole file's size; 0 when not announced
    uint64_t bodyEnd = 0;  // where in the file this body ends; 0 when not announced
};

// Slices thinner than this, on average, are not followed to the end of a file: a mirror that
// answers ranges a few bytes at a time would otherwise be asked again for every few bytes.
inline constexpr uint64_t kThinnestSliceFollowed = 64 * 1024;

// How many answers in a row that each end before the file does (a 206 whose range stops short
// of the total: CDNs slice files so) one download follows for a file of fileSize bytes: enough
// for slices of kThinnestSliceFollowed bytes to reach its end.
[[nodiscard]] uint64_t MaxSlicesFollowed(uint64_t fileSize);

// What an answer means. offset: the byte a range request asked from (0: no range asked);
// expectedSize: the signed size of the release (0 when unknown); cap: the most the file may
// hold. A 206 to a range request must name exactly the asked start, a total equal to the signed
// size (at most cap when unknown) and a length that matches; a 416 or any mismatch starts over.
[[nodiscard]] RangeVerdict JudgeRangeAnswer(uint64_t offset, long status,
                                            std::optional<uint64_t> length,
                                            const QByteArray& contentRange, uint64_t expectedSize,
                                            uint64_t cap);

} // namespace vantel
