#pragma once
// One run of a program: started as a fresh process with a fresh HOME, timed by the demo site's
// requests until its page has loaded, measured once idle when asked, then ended with every
// helper process it started.
#include "ProcessTree.h"
#include "RunClock.h"
#include "StartupOptions.h"

#include <functional>
#include <optional>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace vantel::bench::startup {

// What a start-up run waits for: the page's load event, or the game page's first request once
// the page has gone to the game address.
enum class RunsUntil { Loaded, GameAsked };

struct Program {
    const char* name;
    QString executable;
    QStringList arguments;
    std::vector<std::string> ownAgents; // of the program's own downloads, web engine aside
    std::function<void()> prepare;      // sets the server up for a run (faults), when given
    // The launcher with its start-up trace on, for its panel's first paint (RunOnce says why).
    bool traced = false;
    RunsUntil until = RunsUntil::Loaded;
};

// What a run measures: the time to the page's load event (or the game page), or the memory
// once idle.
enum class Phase { StartUp, Idle };

struct RunResult {
    enum class End { Loaded, Disturbed, Failed } end = End::Failed;
    Marks marks;
    vantel::bench::TreeMemory memory; // of the idle program's process tree
};

// Runs the program once, and again (up to five times in all) while others on the port disturb
// its runs; index numbers the runs' HOME folders under scratch and counts every attempt.
// Nothing when a run failed or every attempt was disturbed.
std::optional<RunResult> Run(const Program& program, const Options& options, const QString& scratch,
                             RunClock& clock, int& index, Phase phase);

} // namespace vantel::bench::startup
