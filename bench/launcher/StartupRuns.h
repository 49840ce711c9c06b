#pragma once
// The start-up part of the benchmark: every contender started in turn, timed to its page's
// load event, and the ratios of the medians with their goals.
#include "Contenders.h"
#include "RunClock.h"
#include "RunSummary.h"
#include "StartupOptions.h"

#include <array>
#include <optional>
#include <QString>

namespace vantel::bench::startup {

using StartUpSeries = std::array<Series, kContenders>;

// What is timed against what, before the first run.
void PrintStartUpHeading(const Options& options, const QString& launcher, const QString& reference,
                         const QString& url);

// The warm-up runs, then options.runs rounds in which each contender leads in turn; every run
// is printed as it ends. Nothing when a run failed.
std::optional<StartUpSeries> TimeStartUps(const Contenders& contenders, const Options& options,
                                          const QString& scratch, RunClock& clock, int& index);

// The median, least and greatest of each mark, the ratios and their rows in bench/run's table.
void ReportStartUps(const Contenders& contenders, const StartUpSeries& series);

} // namespace vantel::bench::startup
