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
#include "BenchTable.h"
#include "DemoServer.h"
#include "PortListeners.h"
#include "ProcessTree.h"
#include "ProgramRun.h"
#include "RunClock.h"
#include "SitePaths.h"
#include "StartupOptions.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace vantel::bench::startup;

namespace {

// Sent once the page's load event has fired: the style sheet is in and applied by then.
constexpr char kMarkerScript[] =
    "<script>\n"
    "addEventListener('load', function () {\n"
    "  fetch('/vantel-bench/loaded', {cache: 'no-store'}).catch(function () {});\n"
    "});\n"
    "</script>\n";

std::string Milliseconds(const std::optional<double>& value) {
    char text[32];
    if (value)
        std::snprintf(text, sizeof text, "%7.0f", *value);
    else
        std::snprintf(text, sizeof text, "%7s", "-");
    return text;
}

void PrintRun(const char* label, const Marks& marks) {
    std::printf("  %-10s page %s  css %s  loaded %s  config %s\n", label,
                Milliseconds(marks.page).c_str(), Milliseconds(marks.styleSheet).c_str(),
                Milliseconds(marks.loaded).c_str(), Milliseconds(marks.config).c_str());
    std::fflush(stdout);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Series {
    std::vector<double> page, styleSheet, loaded, config;

    void add(const Marks& marks) {
        auto put = [](std::vector<double>& to, const std::optional<double>& value) {
            if (value)
                to.push_back(*value);
        };
        put(page, marks.page);
        put(styleSheet, marks.styleSheet);
        put(loaded, marks.loaded);
        put(config, marks.config);
    }
};

void PrintSummary(const char* label, const std::vector<double>& values, int decimals = 0) {
    if (values.empty()) {
        std::printf("  %-28s %8s\n", label, "-");
        return;
    }
    std::printf("  %-28s %8.*f %8.*f %8.*f\n", label, decimals, Median(values), decimals,
                *std::min_element(values.begin(), values.end()), decimals,
                *std::max_element(values.begin(), values.end()));
}

// The idle memory of each program, each round in another order; the median of each in MiB, in
// the order given, or nothing when a run failed.
std::optional<std::vector<double>> IdleMemory(const std::vector<const Program*>& programs,
                                              const Options& options, const QString& scratch,
                                              RunClock& clock, int& index) {
    std::printf("\nidle memory: resident pages of the process tree, each counted once, %d ms after "
                "the page loaded (MiB; beside it the sum of proportional set sizes), %d rounds\n",
                options.settleMs, options.memoryRounds);
    const size_t count = programs.size();
    std::vector<std::vector<double>> samples(count);
    bool approximate = false;
    for (int i = 0; i < options.memoryRounds; ++i) {
        for (size_t k = 0; k < count; ++k) {
            const size_t which = (size_t(i) + k) % count;
            const std::optional<RunResult> run =
                Run(*programs[which], options, scratch, clock, index, Phase::Idle);
            if (!run)
                return std::nullopt;
            const vantel::bench::TreeMemory& memory = run->memory;
            std::printf("  %-14s %7.1f  pss %7.1f  in %zu processes\n", programs[which]->name,
                        memory.comparable(), memory.pssMiB, memory.processes);
            std::fflush(stdout);
            samples[which].push_back(memory.comparable());
            approximate = approximate || !memory.residentMiB;
        }
    }
    if (approximate)
        std::printf("%s\n", vantel::bench::kPssFallbackNote);
    std::printf("\n  %-28s %8s %8s %8s   (MiB)\n", "", "median", "min", "max");
    std::vector<double> medians;
    for (size_t which = 0; which < count; ++which) {
        PrintSummary(programs[which]->name, samples[which], 1);
        medians.push_back(samples[which].empty() ? 0 : Median(samples[which]));
    }
    return medians;
}

// The login page with the marker script, in a folder of its own.
bool WriteMarkedPage(const QString& site, const QString& folder) {
    QFile original(QDir(site).filePath(QStringLiteral("tavo/login/index.html")));
    if (!original.open(QIODevice::ReadOnly))
        return false;
    QByteArray page = original.readAll();
    const qsizetype body = page.lastIndexOf("</body>");
    if (body < 0)
        return false;
    page.insert(body, kMarkerScript);
    QDir().mkpath(folder);
    QFile marked(QDir(folder).filePath(QStringLiteral("index.html")));
    return marked.open(QIODevice::WriteOnly) && marked.write(page) == page.size();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const std::optional<Options> parsed = ParseOptions(QCoreApplication::arguments());
    if (!parsed)
        return Usage();
    Options options = *parsed;
    if (options.source.isEmpty())
        options.source = QStringLiteral(VANTEL_SOURCE_DIR);

    const QDir build(QFileInfo(options.build).absoluteFilePath());
    const QString launcher = options.launcher.isEmpty()
                                 ? build.filePath(QStringLiteral("vantel"))
                                 : QFileInfo(options.launcher).absoluteFilePath();
    const QString reference =
        options.reference.isEmpty()
            ? build.filePath(QStringLiteral("bench/launcher/vantel-bench-launcher-webview"))
            : QFileInfo(options.reference).absoluteFilePath();
    const QString builtInConfig =
        build.filePath(QStringLiteral("generated/vantel_builtin_config/vantel_cfg.xml"));
    const QString site = QDir(options.source).filePath(QStringLiteral("res/demo-site"));
    for (const QString& needed : {launcher, reference, builtInConfig, site}) {
        if (!QFileInfo::exists(needed)) {
            std::fprintf(stderr,
                         "missing %s (build vantel and vantel-bench-launcher-webview first)\n",
                         qPrintable(needed));
            return 1;
        }
    }

    // Helper processes left behind by a run's program are handed here, to be reaped.
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    QTemporaryDir scratch(QDir::temp().filePath(QStringLiteral("vantel-bench-launcher-XXXXXX")));
    scratch.setAutoRemove(!options.keep);
    if (!scratch.isValid()) {
        std::fputs("cannot make a temporary folder\n", stderr);
        return 1;
    }
    // The mirror offers the launcher's own version, so it starts without updating.
    const QString mirror = scratch.filePath(QStringLiteral("mirror"));
    const QString loginPage = scratch.filePath(QStringLiteral("login"));
    QDir().mkpath(mirror);
    // Signed with the build's demo key, as the launcher uses only a signed document.
    const QString mirrorConfig = QDir(mirror).filePath(QStringLiteral("vantel_cfg.xml"));
    if (!QFile::copy(builtInConfig, mirrorConfig) ||
        QProcess::execute(build.filePath(QStringLiteral("vantel-sign")),
                          {QStringLiteral("sign"),
                           build.filePath(QStringLiteral("update-key/update.key")),
                           mirrorConfig}) != 0 ||
        !WriteMarkedPage(site, loginPage)) {
        std::fputs("cannot prepare the demo site\n", stderr);
        return 1;
    }

    RunClock clock;
    vantel::DemoServer server;
    server.mount("/", site.toStdString());
    server.mount("/tavo/login/", loginPage.toStdString());
    server.mount(kMirrorPrefix, mirror.toStdString());
    server.setLog([&clock](const std::string& line) { clock.request(line); });
    // A demo server built before taken ports were refused would share its connections.
    if (ListenersOn(options.port) > 0) {
        std::fprintf(stderr,
                     "something already listens on 127.0.0.1:%d, the launcher's built-in site; "
                     "stop it (another demo server?) and run again\n",
                     options.port);
        return 1;
    }
    if (!server.start(options.port)) {
        std::fprintf(stderr,
                     "cannot listen on 127.0.0.1:%d (the launcher's built-in configuration "
                     "points there; is another demo server running?)\n",
                     options.port);
        return 1;
    }
    const QString url = QString::fromStdString(server.baseUrl()) + QLatin1String(kPagePath);

    // The launcher names its downloads after its executable.
    const std::vector<std::string> launcherAgents = {
        "vantel", QFileInfo(launcher).completeBaseName().toStdString()};
    const auto normalMirror = [&server] { server.clearFaults(); };
    const auto stallingMirror = [&server] {
        server.clearFaults();
        // The first mirror's answer comes after 3 s (the fetch gives it up after its minimum-rate
        // time and asks the next mirror, the same address, which answers at once).
        vantel::ServerFault stall;
        stall.delay = std::chrono::milliseconds(3000);
        stall.times = 1;
        server.setFault(kConfigPath, stall);
    };
    const Program programs[] = {
        {"launcher", launcher, {}, launcherAgents, normalMirror},
        {"reference", reference, {url}, {}, normalMirror},
        {"stalled", launcher, {}, launcherAgents, stallingMirror},
        {"disk-reference", reference, {QStringLiteral("--disk-profile"), url}, {}, normalMirror},
    };
    constexpr int kPrograms = int(std::size(programs));
    std::printf("start-up: process start to the login page's load event (ms), %s, %d runs each "
                "after %d warm-up\n",
                options.display ? "on the display" : "offscreen", options.runs, options.warmup);
    std::printf("  launcher  %s\n  reference %s %s\n", qPrintable(launcher), qPrintable(reference),
                qPrintable(url));

    Series series[kPrograms];
    int index = 0;
    for (int i = 0; i < options.warmup; ++i) {
        for (const Program& program : programs) {
            const std::optional<RunResult> run =
                Run(program, options, scratch.path(), clock, index, Phase::StartUp);
            if (!run)
                return 1;
            PrintRun((std::string(program.name) + "*").c_str(), run->marks);
        }
    }
    for (int i = 0; i < options.runs; ++i) {
        // Each program leads in turn: a drift in the machine's load favours none.
        for (int k = 0; k < kPrograms; ++k) {
            const int which = (i + k) % kPrograms;
            const Program& program = programs[which];
            const std::optional<RunResult> run =
                Run(program, options, scratch.path(), clock, index, Phase::StartUp);
            if (!run)
                return 1;
            PrintRun(program.name, run->marks);
            series[which].add(run->marks);
        }
    }

    std::printf("\n  %-28s %8s %8s %8s   (ms from process start; * = warm-up)\n", "", "median",
                "min", "max");
    for (int which = 0; which < kPrograms; ++which) {
        const std::string name = programs[which].name;
        PrintSummary((name + " page requested").c_str(), series[which].page);
        PrintSummary((name + " css requested").c_str(), series[which].styleSheet);
        PrintSummary((name + " loaded").c_str(), series[which].loaded);
        if (!series[which].config.empty())
            PrintSummary((name + " config requested").c_str(), series[which].config);
    }
    const double ratio = Median(series[0].loaded) / Median(series[1].loaded);
    std::printf("\nratio launcher/reference (median time to loaded): %.2f (goal: at most 1.10)\n",
                ratio);
    const double stalledRatio = Median(series[2].loaded) / Median(series[0].loaded);
    std::printf("ratio stalled first mirror/normal start (median time to loaded): %.2f (goal: the "
                "same time, 1.00)\n",
                stalledRatio);
    // The launcher keeps its profile on disk by design; this reference pays the same.
    const double diskRatio = Median(series[0].loaded) / Median(series[3].loaded);
    std::printf("ratio launcher/reference with a disk profile (median time to loaded): %.2f (goal: "
                "at most 1.10)\n",
                diskRatio);
    using vantel::bench::Cell;
    using vantel::bench::TableRow;
    TableRow("start-up: launcher / bare web view", Cell("%.2f", ratio), "<= 1.10", ratio <= 1.10);
    TableRow("start-up: launcher / bare web view, disk profile", Cell("%.2f", diskRatio), "<= 1.10",
             diskRatio <= 1.10);
    TableRow("start-up: first mirror stalls 3 s / normal", Cell("%.2f", stalledRatio), "<= 1.10",
             stalledRatio <= 1.10);

    if (options.memoryRounds > 0) {
        // Once idle, a start behind a stalling mirror holds what a normal one does.
        const std::optional<std::vector<double>> medians = IdleMemory(
            {&programs[0], &programs[1], &programs[3]}, options, scratch.path(), clock, index);
        if (!medians)
            return 1;
        const double memoryRatio = (*medians)[0] / (*medians)[1];
        const double diskMemoryRatio = (*medians)[0] / (*medians)[2];
        std::printf("\nratio launcher/reference (median idle memory): %.2f (goal: at most 1.10)\n"
                    "ratio launcher/reference with a disk profile (median idle memory): %.2f "
                    "(goal: at most 1.10)\n",
                    memoryRatio, diskMemoryRatio);
        TableRow("idle memory: launcher / bare web view", Cell("%.2f", memoryRatio), "<= 1.10",
                 memoryRatio <= 1.10);
        TableRow("idle memory: launcher / bare web view, disk profile",
                 Cell("%.2f", diskMemoryRatio), "<= 1.10", diskMemoryRatio <= 1.10);
    }
    server.stop();
    return 0;
}
