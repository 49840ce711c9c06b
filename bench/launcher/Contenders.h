#pragma once
// The programs the runs take turns between: the launcher, the bare web view it is measured
// against (in Qt's in-memory profile and with a disk profile), the launcher whose first
// configuration mirror stalls, the launcher with its start-up trace on, and the launcher and
// the bare web view (with a disk profile) handing their page over to a game window.
#include "DemoServer.h"
#include "ProgramRun.h"

#include <array>
#include <cstddef>
#include <QString>

namespace vantel::bench::startup {

// Their places in Contenders, which is also the order they take turns in.
enum Contender : std::size_t {
    kLauncher,
    kReference,
    kStalled,
    kDiskReference,
    kTraced,
    kHandOver,
    kHandOverReference,
    kContenders
};

using Contenders = std::array<Program, kContenders>;

// The reference windows load url; the launcher loads its built-in site, served by server,
// whose faults each program sets before its run.
Contenders MakeContenders(DemoServer& server, const QString& launcher, const QString& reference,
                          const QString& url);

} // namespace vantel::bench::startup
