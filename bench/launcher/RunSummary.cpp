/*
 * Turns run marks into printed lines and into per-mark lists for statistics. Series::add appends
 * only the marks a run has, so the lists of one series can differ in length. PrintRun,
 * PrintSummary and Median format them, and Milliseconds prints a missing mark as "-".
 */
#include "RunSummary.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace vantel::bench::startup {

namespace {

std::string Milliseconds(const std::optional<double>& value) {
    char text[32];
    // Rounds to whole milliseconds, right-aligned in seven columns (1234.6 becomes "   1235"). The
    // "-" uses the same width so the columns line up.
    if (value)
        std::snprintf(text, sizeof text, "%7.0f", *value);
    else
        std::snprintf(text, sizeof text, "%7s", "-");
    return text;
}

} // namespace

std::optional<double> HandOverTime(const Marks& marks) {
    if (!marks.navigate || !marks.game)
        return std::nullopt;
    // For example, navigate 2100.0 and game 2350.5 give 250.5.
    return *marks.game - *marks.navigate;
}

void Series::add(const Marks& marks) {
    auto put = [](std::vector<double>& to, const std::optional<double>& value) {
        if (value)
            to.push_back(*value);
    };
    put(page, marks.page);
    put(styleSheet, marks.styleSheet);
    put(loaded, marks.loaded);
    put(config, marks.config);
    put(panelPainted, marks.panelPainted);
    put(navigate, marks.navigate);
    put(game, marks.game);
    put(handOver, HandOverTime(marks));
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // Takes a copy, so sorting leaves the caller's list alone. For example, {5,1,3} gives 3, and
    // {4,1,3,2} gives (2+3)/2 = 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintRun(const char* label, const Marks& marks) {
    std::printf("  %-19s page %s", label, Milliseconds(marks.page).c_str());
    // A run with a game mark prints as a hand-over run; any other run prints the start-up fields.
    if (marks.game)
        std::printf("  navigate %s  game %s  hand-over %s", Milliseconds(marks.navigate).c_str(),
                    Milliseconds(marks.game).c_str(), Milliseconds(HandOverTime(marks)).c_str());
    else
        std::printf("  css %s  loaded %s  config %s", Milliseconds(marks.styleSheet).c_str(),
                    Milliseconds(marks.loaded).c_str(), Milliseconds(marks.config).c_str());
    if (marks.panelPainted)
        std::printf("  painted %s", Milliseconds(marks.panelPainted).c_str());
    std::printf("\n");
    // Flushed so each run's line shows as it ends, even when output is piped.
    std::fflush(stdout);
}

void PrintSummary(const char* label, const std::vector<double>& values, int decimals) {
    if (values.empty()) {
        std::printf("  %-*s %8s\n", kLabelWidth, label, "-");
        return;
    }
    // Median, least and greatest, each with the given decimals in eight columns, under headings
    // padded to kLabelWidth.
    std::printf("  %-*s %8.*f %8.*f %8.*f\n", kLabelWidth, label, decimals, Median(values),
                decimals, *std::min_element(values.begin(), values.end()), decimals,
                *std::max_element(values.begin(), values.end()));
}

} // namespace vantel::bench::startup
