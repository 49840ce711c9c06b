#pragma once
// A decimal number from outside (a response header, a signed document, the state file),
// checked before use: one or more ASCII digits and nothing else (no sign, no blank), within 64
// bits.
#include <cstdint>
#include <optional>
#include <QStringView>
#include <string_view>

namespace vantel {

[[nodiscard]] std::optional<uint64_t> ParseDecimal(std::string_view text);
[[nodiscard]] std::optional<uint64_t> ParseDecimal(QStringView text);

} // namespace vantel
