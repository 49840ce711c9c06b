/*
 * Parses a decimal number from narrow text or Qt text through one template, so both overloads
 * apply the same rule. Empty text, any character outside '0' to '9', and any value above 2^64-1
 * all give nothing.
 */
#include "config/Decimal.h"

#include <limits>

namespace vantel {

namespace {

uint32_t CodeOf(char c) {
    return static_cast<unsigned char>(c);
}

uint32_t CodeOf(QChar c) {
    return c.unicode();
}

template <class Text> std::optional<uint64_t> Digits(const Text& text) {
    if (text.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (const auto c : text) {
        const uint32_t code = CodeOf(c);
        if (code < '0' || code > '9')
            return std::nullopt;
        const uint64_t digit = code - '0';
        // Refuses the digit that would overflow. The recorded value 1844674407370955161 still
        // takes a 5, giving 18446744073709551615, but refuses a 6.
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

std::optional<uint64_t> ParseDecimal(std::string_view text) {
    return Digits(text);
}

std::optional<uint64_t> ParseDecimal(QStringView text) {
    return Digits(text);
}

} // namespace vantel
