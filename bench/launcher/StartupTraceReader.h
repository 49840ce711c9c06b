#pragma once
// The launcher's start-up trace, read back from a run's output: with VANTEL_STARTUP_TRACE set
// the launcher prints "vantel startup: <ms since process start> ms  <step>" on stderr, once per
// step.
#include <optional>
#include <QString>

namespace vantel::bench::startup {

// The milliseconds on step's line in the output file; nothing when no line names the step.
std::optional<double> TracedStep(const QString& outputFile, const QString& step);

} // namespace vantel::bench::startup
