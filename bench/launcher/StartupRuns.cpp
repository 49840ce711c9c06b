#include "StartupRuns.h"

#include "BenchTable.h"
#include "HandOverReport.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vantel::bench::startup {

namespace {

// The launcher keeps its profile on disk, as this reference does: beside it the launcher may
// cost no more than noise. Qt's in-memory profile saves the disk's work, hence more room.
constexpr double kDiskProfileGoal = 1.03;
constexpr double kInMemoryGoal = 1.10;
// Whatever the mirror does, the login page comes as fast as it does without a fault.
constexpr double kStalledMirrorGoal = 1.10;
// The panel is up (its artwork drawn) in half the time a bare window takes to ask for its page.
constexpr double kPanelPaintGoal = 0.50;

// The launcher's panel's first paint against the moment the bare window (in Qt's in-memory
// profile, the quicker reference) asks for its page.
void ReportPanelPaint(const StartUpSeries& series) {
    const char* row = "start-up: launcher panel painted / bare web view page requested (in-memory)";
    const std::string goal = Cell("<= %.2f", kPanelPaintGoal);
    const std::vector<double>& painted = series[kTraced].panelPainted;
    if (painted.empty()) {
        std::printf("\nlauncher panel painted: no \"panel painted\" line in the traced launcher's "
                    "output\n");
        TableRow(row, "-", goal, false);
        return;
    }
    const double ratio = Median(painted) / Median(series[kReference].page);
    std::printf("\nratio launcher panel painted/reference page requested (medians; the reference "
                "in Qt's in-memory profile): %.2f (goal: at most %.2f)\n",
                ratio, kPanelPaintGoal);
    // What the trace costs the launcher it is on; the timed launchers run without it.
    std::printf("ratio traced/untraced launcher (median time to loaded): %.2f (no goal)\n",
                Median(series[kTraced].loaded) / Median(series[kLauncher].loaded));
    TableRow(row, Cell("%.2f", ratio), goal, ratio <= kPanelPaintGoal);
}

} // namespace

void PrintStartUpHeading(const Options& options, const QString& launcher, const QString& reference,
                         const QString& url) {
    std::printf("start-up: process start to the login page's load event (ms), %s, %d runs each "
                "after %d warm-up\n",
                options.display ? "on the display" : "offscreen", options.runs, options.warmup);
    std::printf("  launcher  %s\n  reference %s %s\n", qPrintable(launcher), qPrintable(reference),
                qPrintable(url));
}

std::optional<StartUpSeries> TimeStartUps(const Contenders& contenders, const Options& options,
                                          const QString& scratch, RunClock& clock, int& index) {
    for (int i = 0; i < options.warmup; ++i) {
        for (const Program& program : contenders) {
            const std::optional<RunResult> run =
                Run(program, options, scratch, clock, index, Phase::StartUp);
            if (!run)
                return std::nullopt;
            PrintRun((std::string(program.name) + "*").c_str(), run->marks);
        }
    }
    StartUpSeries series;
    for (int i = 0; i < options.runs; ++i) {
        // Each program leads in turn: a drift in the machine's load favours none.
        for (size_t k = 0; k < kContenders; ++k) {
            const size_t which = (size_t(i) + k) % kContenders;
            const Program& program = contenders[which];
            const std::optional<RunResult> run =
                Run(program, options, scratch, clock, index, Phase::StartUp);
            if (!run)
                return std::nullopt;
            PrintRun(program.name, run->marks);
            series[which].add(run->marks);
        }
    }
    return series;
}

void ReportStartUps(const Contenders& contenders, const StartUpSeries& series) {
    std::printf("\n  %-*s %8s %8s %8s   (ms from process start; * = warm-up)\n", kLabelWidth, "",
                "median", "min", "max");
    for (size_t which = 0; which < kContenders; ++which) {
        const std::string name = contenders[which].name;
        PrintSummary((name + " page requested").c_str(), series[which].page);
        if (contenders[which].until == RunsUntil::GameAsked) {
            PrintSummary((name + " navigate").c_str(), series[which].navigate);
            PrintSummary((name + " game requested").c_str(), series[which].game);
            PrintSummary((name + " hand-over").c_str(), series[which].handOver);
            continue;
        }
        PrintSummary((name + " css requested").c_str(), series[which].styleSheet);
        PrintSummary((name + " loaded").c_str(), series[which].loaded);
        if (!series[which].config.empty())
            PrintSummary((name + " config requested").c_str(), series[which].config);
        if (!series[which].panelPainted.empty())
            PrintSummary((name + " panel painted").c_str(), series[which].panelPainted);
    }
    const double ratio = Median(series[kLauncher].loaded) / Median(series[kReference].loaded);
    std::printf("\nratio launcher/reference (median time to loaded): %.2f (goal: at most %.2f)\n",
                ratio, kInMemoryGoal);
    const double stalledRatio = Median(series[kStalled].loaded) / Median(series[kLauncher].loaded);
    std::printf("ratio stalled first mirror/normal start (median time to loaded): %.2f (goal: the "
                "same time, 1.00)\n",
                stalledRatio);
    // The launcher keeps its profile on disk by design; this reference pays the same.
    const double diskRatio =
        Median(series[kLauncher].loaded) / Median(series[kDiskReference].loaded);
    std::printf("ratio launcher/reference with a disk profile (median time to loaded): %.2f (goal: "
                "at most %.2f)\n",
                diskRatio, kDiskProfileGoal);
    TableRow("start-up: launcher / bare web view", Cell("%.2f", ratio),
             Cell("<= %.2f", kInMemoryGoal), ratio <= kInMemoryGoal);
    TableRow("start-up: launcher / bare web view, disk profile", Cell("%.2f", diskRatio),
             Cell("<= %.2f", kDiskProfileGoal), diskRatio <= kDiskProfileGoal);
    TableRow("start-up: first mirror stalls 3 s / normal", Cell("%.2f", stalledRatio),
             Cell("<= %.2f", kStalledMirrorGoal), stalledRatio <= kStalledMirrorGoal);
    ReportPanelPaint(series);
    ReportHandOver(series[kHandOver], series[kHandOverReference]);
}

} // namespace vantel::bench::startup
