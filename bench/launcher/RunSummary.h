#pragma once
// What the start-up benchmark prints of its runs: each run's marks as it ends, and the median,
// least and greatest of a series at the end.
#include "RunClock.h"

#include <optional>
#include <vector>

namespace vantel::bench::startup {

// From the page's going to the game address until the game page's first request.
std::optional<double> HandOverTime(const Marks& marks);

// The marks of every run of one program, each in its own list.
struct Series {
    std::vector<double> page, styleSheet, loaded, config, panelPainted;
    // Of hand-over runs: the marks, and the time between them.
    std::vector<double> navigate, game, handOver;

    void add(const Marks& marks);
};

double Median(std::vector<double> values);

// The width of the summary's labels, for the headings above them.
inline constexpr int kLabelWidth = 34;

// One line: when the run's page, style sheet, load event and configuration document came (for a
// hand-over run: its page, the mark as it went on, the game page and the time between them),
// and when the panel was first painted if the run knows.
void PrintRun(const char* label, const Marks& marks);

// One line: the median, least and greatest of values, or "-" when there are none.
void PrintSummary(const char* label, const std::vector<double>& values, int decimals = 0);

} // namespace vantel::bench::startup
