#pragma once
// The idle part of the benchmark: the resident memory of the launcher's whole process tree
// once its page has loaded and its configuration fetch is over, against the bare web view's.
#include "Contenders.h"
#include "RunClock.h"
#include "StartupOptions.h"

#include <QString>

namespace vantel::bench::startup {

// options.memoryRounds rounds of the launcher and both references, each round in another
// order, then the medians, the ratios and their rows in bench/run's table. False when a run
// failed.
bool MeasureIdleMemory(const Contenders& contenders, const Options& options, const QString& scratch,
                       RunClock& clock, int& index);

} // namespace vantel::bench::startup
