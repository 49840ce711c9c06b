#pragma once
// The panel's web views come after its first frame: the login page's browser once the panel
// has painted, the banner once the login page has loaded. These wait for them.
#include "launcher/VantelInfoBackDialog.h"
#include "launcher/VantelInfoForeDialog.h"
#include "ProcessTools.h"

namespace vantel::test {

// The login page's browser of a shown panel; null when it did not come within timeoutMs.
inline CExplorer* WaitForLoginBrowser(const CVantelInfoBackDialog& back, int timeoutMs = 30000) {
    const auto browser = [&back] { return back.fore() ? back.fore()->browser() : nullptr; };
    (void)WaitFor([&] { return browser() != nullptr; }, timeoutMs);
    return browser();
}

// The banner's view; null when it did not come within timeoutMs.
inline CShockwaveflash1* WaitForBanner(const CVantelInfoBackDialog& back, int timeoutMs = 30000) {
    const auto banner = [&back] { return back.fore() ? back.fore()->flash() : nullptr; };
    (void)WaitFor([&] { return banner() != nullptr; }, timeoutMs);
    return banner();
}

} // namespace vantel::test
