#include "ProgramRun.h"

#include "FreshHome.h"
#include "PortListeners.h"
#include "ProcessGroup.h"
#include "StartupTraceReader.h"

#include <algorithm>
#include <cstdio>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <thread>
#include <unistd.h>

namespace vantel::bench::startup {

namespace {

// Sets the process up to start the program in home, with its output in outputFile.
void PrepareProcess(QProcess& process, const Program& program, const QString& home,
                    const QString& outputFile, const Options& options) {
    process.setProgram(program.executable);
    process.setArguments(program.arguments);
    process.setProcessEnvironment(FreshEnvironment(home, options.display, program.traced));
    process.setWorkingDirectory(home);
    process.setStandardOutputFile(outputFile);
    process.setStandardErrorFile(outputFile);
    process.setStandardInputFile(QProcess::nullDevice());
    // Its own process group, so that its helper processes can be found and ended with it.
    process.setChildProcessModifier([] { setsid(); });
}

struct Wait {
    bool loaded = false;
    bool exited = false;
};

// Waits until the page has loaded (for the launcher in the idle phase, until its configuration
// fetch is over too; for a hand-over run, until the game page is asked for), the program ends
// or the time runs out.
Wait WaitForLoad(QProcess& process, const Program& program, const Options& options, RunClock& clock,
                 Phase phase) {
    // The launcher (the program with downloads of its own) is idle only once its configuration
    // fetch is over; the document's signature is the last thing the fetch asks for.
    const bool awaitFetch = phase == Phase::Idle && !program.ownAgents.empty();
    const bool handsOver = program.until == RunsUntil::GameAsked;
    const auto reached = [awaitFetch, handsOver](const Marks& marks) {
        if (handsOver)
            return marks.game.has_value();
        return marks.loaded.has_value() && (!awaitFetch || marks.signature.has_value());
    };
    Wait wait;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(options.timeoutMs);
    while (!wait.loaded && Clock::now() < deadline) {
        wait.loaded = clock.waitFor(std::chrono::milliseconds(20), reached);
        if (!wait.loaded && process.waitForFinished(0)) {
            wait.exited = true;
            break;
        }
    }
    return wait;
}

// Ends the program and every helper process of its group.
void EndProgram(QProcess& process, pid_t group) {
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    EndProcessGroup(group);
}

// How the run ended, said on stderr when it was disturbed or failed: with the requests of
// others, or with the run's requests and the end of the program's output.
RunResult::End Verdict(const Program& program, int index, const Options& options, RunClock& clock,
                       const Wait& wait, bool endedIdle, int listeners, const QString& output) {
    const std::vector<std::string> foreign = clock.takeForeign();
    if (listeners > 1 || !foreign.empty()) {
        std::fprintf(stderr, "%s run %d: disturbed by others on 127.0.0.1:%d", program.name, index,
                     options.port);
        if (listeners > 1)
            std::fprintf(stderr, " (%d servers listening)", listeners);
        std::fputs(":\n", stderr);
        for (const std::string& line : foreign)
            std::fprintf(stderr, "  %s\n", line.c_str());
        return RunResult::End::Disturbed;
    }
    if (wait.loaded && !endedIdle)
        return RunResult::End::Loaded;
    std::fprintf(stderr, "%s run %d: %s; requests:\n", program.name, index,
                 endedIdle     ? "the program ended while idle"
                 : wait.exited ? "the program ended before its page loaded"
                               : "timed out");
    for (const std::string& line : clock.requests())
        std::fprintf(stderr, "  %s\n", line.c_str());
    QFile log(output);
    if (log.open(QIODevice::ReadOnly))
        std::fprintf(stderr, "output:\n%s\n", log.readAll().right(4000).constData());
    return RunResult::End::Failed;
}

RunResult RunOnce(const Program& program, const Options& options, const QString& scratch,
                  RunClock& clock, int index, Phase phase) {
    const QString home = QDir(scratch).filePath(
        QStringLiteral("%1-%2").arg(QString::fromLatin1(program.name), QString::number(index)));
    QDir(home).removeRecursively();
    QDir().mkpath(home);
    QProcess process;
    const QString output = home + QStringLiteral("/output.txt");
    PrepareProcess(process, program, home, output, options);

    const int listenersBefore = ListenersOn(options.port);
    if (program.prepare)
        program.prepare();
    clock.begin(program.ownAgents);
    process.start();
    if (!process.waitForStarted(10000)) {
        clock.idle();
        std::fprintf(stderr, "%s: cannot start %s\n", program.name, qPrintable(program.executable));
        return {};
    }
    const auto group = static_cast<pid_t>(process.processId());

    const Wait wait = WaitForLoad(process, program, options, clock, phase);
    // A moment for anything the page asks for after its load event, for the request list.
    if (wait.loaded)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    clock.end();

    RunResult result;
    bool endedIdle = false;
    if (wait.loaded && phase == Phase::Idle) {
        std::this_thread::sleep_for(std::chrono::milliseconds(options.settleMs));
        // A program that ended while idle would leave only part of its tree to count.
        endedIdle = process.waitForFinished(0);
        if (!endedIdle)
            result.memory = vantel::bench::MeasureTreeMemory(process.processId());
    }

    EndProgram(process, group);
    clock.idle();
    const int listenersAfter = ListenersOn(options.port);

    result.marks = clock.marks();
    // The bench sees requests, not paints: the panel's first paint comes from the launcher's
    // own trace, timed from the process's start as the kernel records it (as the bench's clock
    // does, from the program's start). The kernel counts in clock ticks of 10 ms, rounded down,
    // so the mark is at most 10 ms late, never early.
    if (program.traced)
        result.marks.panelPainted = TracedStep(output, QStringLiteral("panel painted"));
    result.end = Verdict(program, index, options, clock, wait, endedIdle,
                         std::max(listenersBefore, listenersAfter), output);
    if (!options.keep)
        QDir(home).removeRecursively();
    return result;
}

} // namespace

std::optional<RunResult> Run(const Program& program, const Options& options, const QString& scratch,
                             RunClock& clock, int& index, Phase phase) {
    constexpr int kAttempts = 5;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const RunResult run = RunOnce(program, options, scratch, clock, index++, phase);
        switch (run.end) {
        case RunResult::End::Loaded:
            return run;
        case RunResult::End::Failed:
            return std::nullopt;
        case RunResult::End::Disturbed:
            std::this_thread::sleep_for(std::chrono::seconds(1));
            break;
        }
    }
    std::fprintf(stderr,
                 "giving up: something else keeps using 127.0.0.1:%d; stop other demo servers and "
                 "launchers, then run again\n",
                 options.port);
    return std::nullopt;
}

} // namespace vantel::bench::startup
