#include "Contenders.h"

#include "SitePaths.h"

#include <chrono>
#include <QFileInfo>
#include <string>
#include <vector>

namespace vantel::bench::startup {

Contenders MakeContenders(DemoServer& server, const QString& launcher, const QString& reference,
                          const QString& url) {
    // The launcher names its downloads after its executable.
    const std::vector<std::string> launcherAgents = {
        "vantel", QFileInfo(launcher).completeBaseName().toStdString()};
    const auto normalMirror = [&server] { server.clearFaults(); };
    const auto stallingMirror = [&server] {
        server.clearFaults();
        // The first mirror's answer comes after 3 s (the fetch gives it up after its minimum-rate
        // time and asks the next mirror, the same address, which answers at once).
        ServerFault stall;
        stall.delay = std::chrono::milliseconds(3000);
        stall.times = 1;
        server.setFault(kConfigPath, stall);
    };
    // The launcher's fixed login address leads to the hand-over page, which goes on to the
    // game address 2 s after its load.
    const auto handOverLogin = [&server] {
        server.clearFaults();
        ServerFault redirect;
        redirect.redirectTo = server.baseUrl() + kHandOverPagePath;
        server.setFault(kPagePath, redirect);
    };
    return {{
        {"launcher", launcher, {}, launcherAgents, normalMirror},
        {"reference", reference, {url}, {}, normalMirror},
        {"stalled", launcher, {}, launcherAgents, stallingMirror},
        {"disk-reference", reference, {QStringLiteral("--disk-profile"), url}, {}, normalMirror},
        // Only for the panel's first paint: the trace hands every request to the launcher's UI
        // thread on its way out, a cost the timed launchers must not carry.
        {"traced", launcher, {}, launcherAgents, normalMirror, true},
        {"handover", launcher, {}, launcherAgents, handOverLogin, false, RunsUntil::GameAsked},
        // With a disk profile, as the launcher's game window has.
        {"handover-reference",
         reference,
         {QStringLiteral("--disk-profile"), QStringLiteral("--handover"), url},
         {},
         handOverLogin,
         false,
         RunsUntil::GameAsked},
    }};
}

} // namespace vantel::bench::startup
