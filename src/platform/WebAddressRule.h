#pragma once
// The one rule for web addresses: what the launcher opens in a browser and what it downloads.
#include <optional>
#include <QString>
#include <QUrl>

namespace vantel {

// The address as Qt reads it in its tolerant mode (a space or a '|' is accepted and encoded),
// when it is an absolute http or https address with a host; nothing otherwise.
[[nodiscard]] std::optional<QUrl> ParseWebAddress(const QString& address);

// True for the addresses the launcher may hand out or fetch: ParseWebAddress finds one.
[[nodiscard]] bool IsWebAddress(const QString& address);

} // namespace vantel
