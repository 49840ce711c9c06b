#include "platform/StartupTrace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <unistd.h>

namespace vantel {

namespace {

double SecondsSinceBoot() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// When the process started, in seconds since boot: field 22 of /proc/self/stat, in clock
// ticks (10 ms on most systems, which bounds the precision of the first mark). The command
// name (field 2) may hold spaces and parentheses, so the fields are counted after its last ')'.
double ProcessStartSinceBoot() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line))
        return SecondsSinceBoot();
    const std::size_t end = line.rfind(')');
    if (end == std::string::npos)
        return SecondsSinceBoot();
    unsigned long long ticks = 0;
    // After ") " come fields 3 (state) onwards; start time is the 20th of them.
    const int matched = std::sscanf(line.c_str() + end + 1,
                                    " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d "
                                    "%*d %*d %*d %*d %llu",
                                    &ticks);
    const long perSecond = sysconf(_SC_CLK_TCK);
    if (matched != 1 || perSecond <= 0)
        return SecondsSinceBoot();
    return double(ticks) / double(perSecond);
}

struct Trace {
    bool on = std::getenv("VANTEL_STARTUP_TRACE") != nullptr;
    double start = on ? ProcessStartSinceBoot() : 0.0;
    std::mutex printed;
    std::set<std::string> steps;
};

Trace& TheTrace() {
    static Trace trace;
    return trace;
}

} // namespace

bool StartupTraceOn() {
    return TheTrace().on;
}

void TraceStartup(const std::string& step) {
    Trace& trace = TheTrace();
    if (!trace.on)
        return;
    const double ms = (SecondsSinceBoot() - trace.start) * 1000.0;
    const std::lock_guard lock(trace.printed);
    if (trace.steps.insert(step).second)
        std::fprintf(stderr, "vantel startup: %8.1f ms  %s\n", ms, step.c_str());
}

} // namespace vantel
