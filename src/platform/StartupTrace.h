#pragma once
// Timestamps of the start-up, for finding where its time goes: with VANTEL_STARTUP_TRACE set
// in the environment, each step prints the milliseconds since the process started to stderr
// ("vantel startup: 412.3 ms  login page loaded"). Off by default, when each mark costs one
// test of a flag. Safe from any thread.

#include <string>

namespace vantel {

bool StartupTraceOn();
// Prints the step with the time since the process started, when tracing is on; a step met
// again later (a second page load, a repaint) is not printed again.
void TraceStartup(const std::string& step);

} // namespace vantel
