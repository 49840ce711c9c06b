#pragma once
// The end of a run's process group.
#include <sys/types.h>

namespace vantel::bench::startup {

// Reaps whatever of a finished run's process group is left: Chromium's helper processes end
// once their browser has gone, and are handed to this process (a subreaper) when they do.
// After 3 s the group is killed; after 5 s more it is left with a warning.
void EndProcessGroup(pid_t group);

} // namespace vantel::bench::startup
