/*
 * Turns a header's plain decimal digits into a 64-bit number, refusing empty, signed or over-long
 * text.
 */
#include "net/HeaderNumber.h"

namespace vantel {

std::optional<uint64_t> ParseHeaderNumber(std::string_view text) {
    // Nineteen nines stay below 2^64 (about 1.8e19), so the loop below can never overflow.
    if (text.empty() || text.size() > 19)
        return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + uint64_t(c - '0');
    }
    return value;
}

} // namespace vantel
