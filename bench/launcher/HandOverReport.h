#pragma once
// The hand-over in the start-up report: from the login page's going to the game address
// until the game page's first request, the launcher's against the bare web view's, and their
// rows in bench/run's table.
#include "RunSummary.h"

namespace vantel::bench::startup {

void ReportHandOver(const Series& launcher, const Series& reference);

} // namespace vantel::bench::startup
