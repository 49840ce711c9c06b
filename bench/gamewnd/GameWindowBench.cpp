// Idle cost of the game window: its CPU use over 30 s with its clock running, and its memory,
// against a bare web view of the same page area showing the same game page.
//
//   vantel-bench-gamewnd --build DIR [--source DIR] [--rounds N] [--settle S] [--seconds S]
//                        [--page PATH] [--display]
//
// --page shows another page of the demo site (default: the game page of server 12, whose
// animation keeps both sides drawing; a still page such as /service/index.html leaves the
// window's own clock as the difference).
// Each side runs as a fresh process with a fresh HOME, on the offscreen platform (--display:
// on $DISPLAY). After settling, the CPU time of the whole process tree (the program and its
// web engine helpers) is read from /proc before and after the measured span, and its memory as
// the tree's resident pages, each counted once (bench/support/ProcessTree.h). Rounds
// alternate which side goes first. Printed: each side's CPU in percent of one core and memory,
// the CPU difference (goal: under 0.5 % of one core) and the memory ratio (goal: at most 1.1).
#include "BenchTable.h"
#include "DemoServer.h"
#include "ProcessTree.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using vantel::bench::MeasureTreeMemory;
using vantel::bench::ProcessTree;
using vantel::bench::TreeMemory;

// User and system CPU seconds of the tree.
double TreeCpuSeconds(qint64 root) {
    const double ticks = double(sysconf(_SC_CLK_TCK));
    double seconds = 0;
    for (qint64 pid : ProcessTree(root)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            seconds += (fields[11].toDouble() + fields[12].toDouble()) / ticks;
    }
    return seconds;
}

struct Sample {
    double cpuPercent;
    TreeMemory memory;
};

Sample Measure(const QString& host, const QString& mode, const QString& url, bool display,
               int settleSeconds, int seconds) {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("XDG_CACHE_HOME", home.path() + "/.cache");
    env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    if (!display)
        env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(host, {mode, url});
    if (!process.waitForStarted(10000)) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(host));
        return {-1, {}};
    }
    std::this_thread::sleep_for(std::chrono::seconds(settleSeconds));
    const qint64 pid = process.processId();
    const double before = TreeCpuSeconds(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double after = TreeCpuSeconds(pid);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Sample sample{100.0 * (after - before) / wall, MeasureTreeMemory(pid)};
    process.terminate();
    if (!process.waitForFinished(10000))
        process.kill();
    process.waitForFinished(10000);
    return sample;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QString build, source = VANTEL_SOURCE_DIR;
    int rounds = 2, settle = 10, seconds = 30;
    bool display = false;
    QString page = QStringLiteral("/login.php?loginname=demo");
    const QStringList args = application.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString next = i + 1 < args.size() ? args[i + 1] : QString();
        if (args[i] == "--build")
            build = next, ++i;
        else if (args[i] == "--source")
            source = next, ++i;
        else if (args[i] == "--rounds")
            rounds = next.toInt(), ++i;
        else if (args[i] == "--settle")
            settle = next.toInt(), ++i;
        else if (args[i] == "--seconds")
            seconds = next.toInt(), ++i;
        else if (args[i] == "--page")
            page = next, ++i;
        else if (args[i] == "--display")
            display = true;
    }
    if (build.isEmpty() || rounds < 1 || seconds < 1) {
        std::fputs("usage: vantel-bench-gamewnd --build DIR [--source DIR] [--rounds N] "
                   "[--settle S] [--seconds S] [--page PATH] [--display]\n",
                   stderr);
        return 2;
    }
    vantel::DemoServer server;
    server.mount("/", (source + "/res/demo-site").toStdString());
    if (!server.start()) {
        std::fputs("the demo server did not start\n", stderr);
        return 1;
    }
    const QString url =
        QStringLiteral("http://s12.localhost:%1/login.php?loginname=demo").arg(server.port());
    const QString host = build + "/bench/gamewnd/vantel-bench-gamewnd-host";

    std::vector<double> gameCpu, bareCpu, gameMemory, bareMemory;
    bool framesHidden = false;
    for (int round = 0; round < rounds; ++round) {
        for (int side = 0; side < 2; ++side) {
            const bool game = (side + round) % 2 == 0;
            const Sample sample =
                Measure(host, game ? "game" : "bare", url, display, settle, seconds);
            std::printf("round %d %-4s cpu %6.2f %% of a core  memory %7.1f MiB (pss %7.1f)\n",
                        round + 1, game ? "game" : "bare", sample.cpuPercent,
                        sample.memory.comparable(), sample.memory.pssMiB);
            std::fflush(stdout);
            (game ? gameCpu : bareCpu).push_back(sample.cpuPercent);
            (game ? gameMemory : bareMemory).push_back(sample.memory.comparable());
            framesHidden = framesHidden || !sample.memory.residentMiB;
        }
    }
    const double cpuGame = Median(gameCpu), cpuBare = Median(bareCpu);
    if (framesHidden)
        std::printf("%s\n", vantel::bench::kPssFallbackNote);
    const double memoryGame = Median(gameMemory), memoryBare = Median(bareMemory);
    std::printf("median cpu: game %.2f %%, bare %.2f %%, difference %.2f %% of a core "
                "(goal < 0.5)\n",
                cpuGame, cpuBare, cpuGame - cpuBare);
    std::printf("median memory: game %.1f MiB, bare %.1f MiB, ratio %.3f (goal <= 1.1)\n",
                memoryGame, memoryBare, memoryBare > 0 ? memoryGame / memoryBare : 0.0);
    const double memoryRatio = memoryBare > 0 ? memoryGame / memoryBare : 0.0;
    vantel::bench::TableRow("game window idle CPU above a bare view (% of a core)",
                            vantel::bench::Cell("%.2f", cpuGame - cpuBare), "< 0.5",
                            cpuGame - cpuBare < 0.5);
    vantel::bench::TableRow("game window memory / bare view",
                            vantel::bench::Cell("%.2f", memoryRatio), "<= 1.10",
                            memoryRatio > 0 && memoryRatio <= 1.10);
    server.stop();
    return 0;
}
