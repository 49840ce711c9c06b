/*
 * Prints the hand-over rows of the start-up report: each side's median hand-over time, then the
 * launcher's median over the reference's, checked against kHandOverGoal.
 */
#include "HandOverReport.h"

#include "BenchTable.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vantel::bench::startup {

namespace {

// Nothing is asked of the hand-over beyond the comparison: the room the start-up has against
// the in-memory reference.
constexpr double kHandOverGoal = 1.10;

// A side with no hand-over sample shows a dash instead of a time.
std::string MedianCell(const std::vector<double>& values) {
    return values.empty() ? std::string("-") : Cell("%.0f ms", Median(values));
}

} // namespace

void ReportHandOver(const Series& launcher, const Series& reference) {
    TableRow("hand-over: launcher, navigation to game address -> game page requested",
             MedianCell(launcher.handOver));
    TableRow("hand-over: bare web view to a new window (disk profile), the same",
             MedianCell(reference.handOver));
    const char* row = "hand-over: launcher / bare web view (disk profile), median time";
    const std::string goal = Cell("<= %.2f", kHandOverGoal);
    // With no sample on either side there is no ratio; the row still appears, with a dash, counted
    // as missing its goal.
    if (launcher.handOver.empty() || reference.handOver.empty()) {
        std::printf("hand-over: no run has both the page's mark and the game page's request\n");
        TableRow(row, "-", goal, false);
        return;
    }
    // Example: medians of 2100 ms and 2000 ms give 1.05, within the goal; 2300 ms against 2000 ms
    // gives 1.15 and fails.
    const double ratio = Median(launcher.handOver) / Median(reference.handOver);
    std::printf("ratio launcher/reference with a disk profile (median hand-over, from the page's "
                "navigation to the game address to the game page's first request): %.2f (goal: at "
                "most %.2f)\n",
                ratio, kHandOverGoal);
    TableRow(row, Cell("%.2f", ratio), goal, ratio <= kHandOverGoal);
}

} // namespace vantel::bench::startup
