// Start-up of the launcher against a minimal Qt WebEngine window loading the same page, and of
// the launcher whose first mirror stalls 3 s against its normal start; the launcher's panel's
// first paint; the hand-over from the login page to a game window, the launcher's against the
// same window's; then the memory of the idle launcher against the same window.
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
// ratio of the medians, launcher over reference, is printed at the end: at most 1.03 against
// the reference with a disk profile, as the launcher keeps, and at most 1.10 against Qt's
// in-memory profile. A third program, the same launcher while its first configuration mirror
// holds back its answer for 3 s, takes its turn in the same rotation; its ratio against the
// normal start shows whether the fetch delays the login page (goal: the same time).
//
// The panel's first paint (a visible window with its artwork drawn) cannot be seen from
// outside: it comes from the "panel painted" line of the launcher's own start-up trace
// (VANTEL_STARTUP_TRACE=1), which the launcher writes once its first frame has been flushed to
// the window (not when it is painted into the backing store, before the flush), timed from the
// process's start in 10 ms clock ticks, so at most 10 ms late. The trace hands every request to
// the launcher's UI thread on its way out, so only a launcher of its own, "traced", runs with
// it, in the same rotation; the timed launchers run without. Its median against the in-memory
// reference's median "page requested": at most 0.50.
//
// The hand-over: two more programs in the rotation, the launcher and the window with a disk
// profile and --handover (which opens the game address in a new window), find the login page's
// address redirected to a hand-over page (bench/launcher/handover-page). 2 s after its load
// event (a player types; the launcher's deferred start-up work is over by then) the page asks
// for a mark, synchronously, then goes to the game address, /login.php on s1.localhost. These
// runs end at the game page's first request; the time from the mark to it is the hand-over,
// and the ratio of the medians, launcher over window, has the start-up's room: at most 1.10.
// The reference keeps a disk profile, as the launcher's game window does.
//
// Every run also reports when the page itself and its style sheet were requested, and for the
// launcher when its configuration document was (and for "traced" when its panel was painted),
// so a slow start shows where it waits.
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
// The pieces: StartupOptions (the command line), StartupSite (the site and its server),
// Contenders (the programs that take turns), RunClock (the requests of a run, timed),
// StartupTraceReader (the launcher's trace, read back), ProgramRun (one run of a program),
// StartupRuns, HandOverReport and IdleMemory (the measurements and their ratios).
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
