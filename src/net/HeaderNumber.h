#pragma once
// A number in an HTTP header (Content-Length, the parts of Content-Range): plain decimal
// digits from the network, checked before use.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantel {

// The value of 1 to 19 ASCII digits (so it fits in 64 bits); nothing for anything else,
// including signs, spaces and an empty text.
std::optional<uint64_t> ParseHeaderNumber(std::string_view text);

} // namespace vantel
