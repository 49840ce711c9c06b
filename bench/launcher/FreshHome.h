#pragma once
// The surroundings of a run's program: a fresh HOME, so that no profile or cache left by an
// earlier run helps either side.
#include <QProcessEnvironment>
#include <QString>

namespace vantel::bench::startup {

// Makes home's XDG folders and temporary folder and returns the environment that points there;
// without onDisplay the program runs offscreen. With startupTrace the launcher prints its
// start-up trace; without it the trace is off even when the benchmark's own environment has it.
QProcessEnvironment FreshEnvironment(const QString& home, bool onDisplay, bool startupTrace);

} // namespace vantel::bench::startup
