#include "IdleMemory.h"

#include "BenchTable.h"
#include "ProcessTree.h"
#include "RunSummary.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace vantel::bench::startup {

namespace {

// Once idle, the launcher holds little more than its web view: after a fetch that offers no
// update it has let go of libcurl too.
constexpr double kIdleMemoryGoal = 1.05;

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
            const TreeMemory& memory = run->memory;
            std::printf("  %-14s %7.1f  pss %7.1f  in %zu processes\n", programs[which]->name,
                        memory.comparable(), memory.pssMiB, memory.processes);
            std::fflush(stdout);
            samples[which].push_back(memory.comparable());
            approximate = approximate || !memory.residentMiB;
        }
    }
    if (approximate)
        std::printf("%s\n", kPssFallbackNote);
    std::printf("\n  %-*s %8s %8s %8s   (MiB)\n", kLabelWidth, "", "median", "min", "max");
    std::vector<double> medians;
    for (size_t which = 0; which < count; ++which) {
        PrintSummary(programs[which]->name, samples[which], 1);
        medians.push_back(samples[which].empty() ? 0 : Median(samples[which]));
    }
    return medians;
}

} // namespace

bool MeasureIdleMemory(const Contenders& contenders, const Options& options, const QString& scratch,
                       RunClock& clock, int& index) {
    // Once idle, a start behind a stalling mirror holds what a normal one does.
    const std::optional<std::vector<double>> medians =
        IdleMemory({&contenders[kLauncher], &contenders[kReference], &contenders[kDiskReference]},
                   options, scratch, clock, index);
    if (!medians)
        return false;
    const double memoryRatio = (*medians)[0] / (*medians)[1];
    const double diskMemoryRatio = (*medians)[0] / (*medians)[2];
    std::printf("\nratio launcher/reference (median idle memory): %.2f (goal: at most %.2f)\n"
                "ratio launcher/reference with a disk profile (median idle memory): %.2f "
                "(goal: at most %.2f)\n",
                memoryRatio, kIdleMemoryGoal, diskMemoryRatio, kIdleMemoryGoal);
    const std::string goal = Cell("<= %.2f", kIdleMemoryGoal);
    TableRow("idle memory: launcher / bare web view", Cell("%.2f", memoryRatio), goal,
             memoryRatio <= kIdleMemoryGoal);
    TableRow("idle memory: launcher / bare web view, disk profile", Cell("%.2f", diskMemoryRatio),
             goal, diskMemoryRatio <= kIdleMemoryGoal);
    return true;
}

} // namespace vantel::bench::startup
