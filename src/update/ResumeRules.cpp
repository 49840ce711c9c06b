/*
 * Checks what a mirror sends back for a resumed download. A validator passes only as a quoted
 * strong tag or a printable date. A Content-Range is split into three decimals. JudgeRangeAnswer
 * weighs the status, the length and that range against the offset asked for and the size expected,
 * and says whether the body is kept whole, appended, dropped or refused.
 */
#include "update/ResumeRules.h"

#include "config/Decimal.h"

namespace vantel {

namespace {

bool Printable(char c) {
    return c >= 0x20 && c <= 0x7e;
}

// A strong tag is quoted at both ends, within kMaxValidatorBytes, and holds only printable
// characters with no inner quote or space; "\"abc\"" passes, while "W/\"abc\"" fails at its first
// character.
bool IsStrongEntityTag(const QByteArray& tag) {
    if (tag.size() < 2 || tag.size() > kMaxValidatorBytes || tag.front() != '"' ||
        tag.back() != '"')
        return false;
    for (qsizetype i = 1; i + 1 < tag.size(); ++i) {
        if (!Printable(tag[i]) || tag[i] == '"' || tag[i] == ' ')
            return false;
    }
    return true;
}

// A date is any printable text that does not look like a tag, quoted or weak, so a tag refused
// above cannot slip through as a date.
bool IsPlainDate(const QByteArray& date) {
    if (date.isEmpty() || date.size() > kMaxValidatorBytes || date.front() == '"' ||
        date.startsWith("W/"))
        return false;
    for (char c : date) {
        if (!Printable(c))
            return false;
    }
    return true;
}

} // namespace

QByteArray ResumeValidator(const QByteArray& etag, const QByteArray& lastModified) {
    if (IsStrongEntityTag(etag))
        return etag;
    if (IsPlainDate(lastModified))
        return lastModified;
    return {};
}

bool IsSendableValidator(const QByteArray& value) {
    return IsStrongEntityTag(value) || IsPlainDate(value);
}

std::optional<ContentRange> ParseContentRange(std::string_view value) {
    constexpr std::string_view unit = "bytes ";
    if (value.substr(0, unit.size()) != unit)
        return std::nullopt;
    value.remove_prefix(unit.size());
    const size_t dash = value.find('-');
    const size_t slash = value.find('/');
    // find gives the first '/', so slash < dash refuses text such as "5/10-20".
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash)
        return std::nullopt;
    const auto first = ParseDecimal(value.substr(0, dash));
    // For "bytes 100-199/1000": first 100, last 199, total 1000.
    const auto last = ParseDecimal(value.substr(dash + 1, slash - dash - 1));
    const auto total = ParseDecimal(value.substr(slash + 1));
    // last < total keeps the range inside the file; first <= last makes last - first + 1 at least
    // one byte.
    if (!first || !last || !total || *first > *last || *last >= *total)
        return std::nullopt;
    return ContentRange{*first, *last, *total};
}

uint64_t MaxSlicesFollowed(uint64_t fileSize) {
    // The +1 gives even a file thinner than one slice an answer; a 204800-byte file gets 204800 /
    // 65536 + 1 = 4.
    return fileSize / kThinnestSliceFollowed + 1;
}

RangeVerdict JudgeRangeAnswer(uint64_t offset, long status, std::optional<uint64_t> length,
                              const QByteArray& contentRange, uint64_t expectedSize, uint64_t cap) {
    const bool rangeAsked = offset > 0;
    // Without a range asked for, a 206 is taken as the whole file, as a plain 200: the checks
    // after the download decide whether it is the release.
    if (status == 200 || (status == 206 && !rangeAsked)) {
        if (length.value_or(0) > cap)
            return {RangeAnswer::TooLarge, 0, 0};
        return {RangeAnswer::Whole, length.value_or(0), length.value_or(0)};
    }
    if (!rangeAsked)
        return {RangeAnswer::Refused, 0, 0};
    if (status == 416)
        return {RangeAnswer::StartOver, 0, 0};
    if (status != 206)
        return {RangeAnswer::Refused, 0, 0};

    const auto range =
        ParseContentRange(std::string_view(contentRange.constData(), size_t(contentRange.size())));
    // With a signed size the total must match it exactly; without one it must only stay within
    // cap.
    const bool totalFits =
        expectedSize > 0 ? range && range->total == expectedSize : range && range->total <= cap;
    if (!range || !totalFits || range->first != offset ||
        (length && *length != range->last - range->first + 1))
        return {RangeAnswer::StartOver, 0, 0};
    // bodyEnd is one past the last byte: "bytes 100-199/1000" appends up to 200 of 1000.
    return {RangeAnswer::Append, range->total, range->last + 1};
}

} // namespace vantel
