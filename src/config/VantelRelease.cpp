/*
 * Turns the text attributes of a VantelRelease element into a checked release, and decides whether
 * a signed document carrying one may be used. ParseVantelRelease checks every field before it
 * returns, so a partly filled release never leaves it. JudgeRelease then compares the serial with
 * the highest one accepted so far, and the expiry with the time now.
 */
#include "config/VantelRelease.h"

#include "config/Decimal.h"

namespace vantel {

namespace {

// Only exactly 64 characters pass, each 0-9 or a-f. Upper-case digits are refused, so a digest has
// a single spelling, and fromHex always yields 32 bytes.
std::optional<QByteArray> LowerHexDigest(const QString& text) {
    if (text.size() != 64)
        return std::nullopt;
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return std::nullopt;
    }
    return QByteArray::fromHex(text.toLatin1());
}

} // namespace

std::optional<VantelRelease> ParseVantelRelease(const QString& serial, const QString& size,
                                                const QString& sha256,
                                                const std::optional<QString>& expires) {
    VantelRelease release;
    const auto serialValue = ParseDecimal(serial);
    const auto sizeValue = ParseDecimal(size);
    const auto digest = LowerHexDigest(sha256);
    // A zero size, or one above kMaxReleaseBytes (256 MiB), is refused just like a field that
    // failed to parse.
    if (!serialValue || !sizeValue || !digest || *sizeValue == 0 || *sizeValue > kMaxReleaseBytes)
        return std::nullopt;
    release.serial = *serialValue;
    release.size = *sizeValue;
    release.sha256 = *digest;
    if (expires) {
        const auto expiresValue = ParseDecimal(*expires);
        // The value must fit int64_t before the cast, so 9223372036854775808 is refused.
        if (!expiresValue || *expiresValue > uint64_t(INT64_MAX))
            return std::nullopt;
        release.expires = int64_t(*expiresValue);
    }
    return release;
}

ReleaseVerdict JudgeRelease(const std::optional<VantelRelease>& release,
                            std::optional<uint64_t> highestAccepted, int64_t now) {
    // Once any serial has been accepted, a document without a release counts as Older.
    if (!release)
        return highestAccepted ? ReleaseVerdict::Older : ReleaseVerdict::Accepted;
    if (highestAccepted && release->serial < *highestAccepted)
        return ReleaseVerdict::Older;
    // At exactly the expiry second the release is still accepted; only a later now expires it.
    if (release->expires && now > *release->expires)
        return ReleaseVerdict::Expired;
    return ReleaseVerdict::Accepted;
}

} // namespace vantel
