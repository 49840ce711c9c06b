// Start-up of the launcher against a minimal Qt WebEngine window loading the same page, and of
// the launcher whose first mirror stalls 3 s against its normal start; then the memory of the
// idle launcher against the same window.
//
//   vantel-bench-launcher --build DIR [--source DIR] [--runs N] [--warmup N] [--port N]
//                         [--timeout-ms N] [--display] [--keep] [--launcher EXE]
//                         [--reference EXE] [--memory-rounds N] [--settle-ms N]
//
// --display runs both on $DISPLAY instead of offscreen; --keep leaves each run's HOME, with the
// program's output, in the temporary folder; --launcher and --reference time other builds of
// either side (a copy with extra timestamps, say) in place of the ones in the build folder.
//
// Both programs are measured the same way, from outside: each is started as a fresh process
// with a fresh HOME (no profile or cache left by an earlier run helps either side), and the
// clock stops when the demo site receives the request a tiny marker script on the login page
// sends from the page's load event. The launcher makes its browser only once its panel is
// shown, so its page's load also means the panel is up. Runs alternate between the two
// programs (launcher first, then reference first, and so on) after one warm-up each, and the
// ratio of the medians, launcher over reference, is printed at the end. A third program, the
// same launcher while its first configuration mirror holds back its answer for 3 s, takes its
// turn in the same rotation; its ratio against the normal start shows whether the fetch delays
// the login page (goal: the same time).
//
// Every run also reports when the page itself and its style sheet were requested, and for the
// launcher when its configuration document was, so a slow start shows where it waits.
//
// Idle memory: after the start-up runs, --memory-rounds rounds (default 3) start the launcher
// and the window (in Qt's in-memory profile and with a disk profile) once each, alternating
// which goes first. Once the page has loaded, and for the launcher once its configuration
// fetch has asked for the document's signature, each is left alone for --settle-ms (default
// 5000), then the resident memory of its whole process tree (the program and its web engine
// helpers) is read, each page counted once (bench/support/ProcessTree.h: the sum of
// proportional set sizes, printed beside it, drifts with other web engine programs on the
// machine). Printed: each side's median and the ratios launcher / window.
//
// The parts: StartupOptions (the command line), StartupSite (the site and its server),
// RunClock (the requests of a run, timed), ProgramRun (one run of a program), StartupRuns and
// IdleMemory (the two measurements and their ratios).
#include "Contenders.h"
#include "DemoServer.h"
#include "IdleMemory.h"
#include "RunClock.h"
#include "SitePaths.h"
#include "StartupOptions.h"
#include "StartupRuns.h"
#include "StartupSite.h"

#include <cstdio>
#include <optional>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <sys/prctl.h>

using namespace vantel::bench::startup;

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const std::optional<Options> parsed = ParseOptions(QCoreApplication::arguments());
    if (!parsed)
        return Usage();
    Options options = *parsed;
    if (options.source.isEmpty())
        options.source = QStringLiteral(VANTEL_SOURCE_DIR);
    const std::optional<BenchInputs> inputs = FindInputs(options);
    if (!inputs)
        return 1;

    // Helper processes left behind by a run's program are handed here, to be reaped.
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    QTemporaryDir scratch(QDir::temp().filePath(QStringLiteral("vantel-bench-launcher-XXXXXX")));
    scratch.setAutoRemove(!options.keep);
    if (!scratch.isValid()) {
        std::fputs("cannot make a temporary folder\n", stderr);
        return 1;
    }
    const std::optional<SiteFolders> folders = PrepareSite(*inputs, scratch.path());
    if (!folders)
        return 1;

    RunClock clock; // outlives the server, which hands it every request
    vantel::DemoServer server;
    if (!StartSite(server, clock, *inputs, *folders, options.port))
        return 1;
    const QString url = QString::fromStdString(server.baseUrl()) + QLatin1String(kPagePath);
    const Contenders contenders = MakeContenders(server, inputs->launcher, inputs->reference, url);

    PrintStartUpHeading(options, inputs->launcher, inputs->reference, url);
    int index = 0; // every run's number, for its HOME folder and its messages
    const std::optional<StartUpSeries> series =
        TimeStartUps(contenders, options, scratch.path(), clock, index);
    if (!series)
        return 1;
    ReportStartUps(contenders, *series);
    if (options.memoryRounds > 0 &&
        !MeasureIdleMemory(contenders, options, scratch.path(), clock, index))
        return 1;
    server.stop();
    return 0;
}
