#pragma once
// Handing a web address to the player's default browser.
#include "platform/WebAddressRule.h"

#include <functional>
#include <QString>

namespace vantel {

// Opens an http or https address (IsWebAddress) in the default browser and returns at once;
// anything else is refused (false), so a configuration cannot make the launcher open files or
// programs.
bool OpenWebAddress(const QString& address);

// Replaces the default browser (tests); an empty opener restores it.
void SetWebAddressOpener(std::function<void(const QString&)> opener);

} // namespace vantel
