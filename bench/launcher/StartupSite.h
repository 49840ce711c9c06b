#pragma once
// The site the runs load: the programs and files the benchmark needs from the build and the
// source tree, the folders it prepares (the mirror's signed document and the login page with
// its marker script), and the demo server that serves them on the launcher's fixed port.
#include "DemoServer.h"
#include "RunClock.h"
#include "StartupOptions.h"

#include <optional>
#include <QString>

namespace vantel::bench::startup {

struct BenchInputs {
    QString launcher;
    QString reference;
    QString builtInConfig; // the launcher's own document, offered by the mirror
    QString site;          // the demo site in the source tree
    QString handOverPage;  // the hand-over runs' login page, in the source tree
    QString signer;        // vantel-sign
    QString signingKey;    // the build's demo key
};

// Where the inputs are; nothing (after saying which is missing) when one is not there.
std::optional<BenchInputs> FindInputs(const Options& options);

struct SiteFolders {
    QString mirror;    // the signed document, served under kMirrorPrefix
    QString loginPage; // the login page with the marker script, served under /tavo/login/
};

// Makes the folders under scratch; nothing (after saying so) when it cannot.
std::optional<SiteFolders> PrepareSite(const BenchInputs& inputs, const QString& scratch);

// Mounts the site, hands every request to clock and listens on port; false (after saying why)
// when another server holds the port.
bool StartSite(DemoServer& server, RunClock& clock, const BenchInputs& inputs,
               const SiteFolders& folders, int port);

} // namespace vantel::bench::startup
