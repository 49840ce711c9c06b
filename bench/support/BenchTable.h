#pragma once
// One row of the table that bench/run prints. Each benchmark prints its own report as before
// and, when VANTEL_BENCH_TABLE names a file, appends its results there, one row per result:
// what was measured, the value, the goal and whether it is met, separated by tabs (a result
// shown without a goal has "-" in both).
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vantel::bench {

// printf-style text for a table cell.
inline std::string Cell(const char* format, ...) {
    char text[128];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

namespace detail {

inline void AppendRow(const std::string& what, const std::string& measured, const std::string& goal,
                      const char* met) {
    const char* path = std::getenv("VANTEL_BENCH_TABLE");
    if (path == nullptr || *path == '\0')
        return;
    if (FILE* table = std::fopen(path, "a")) {
        std::fprintf(table, "%s\t%s\t%s\t%s\n", what.c_str(), measured.c_str(), goal.c_str(), met);
        std::fclose(table);
    }
}

} // namespace detail

inline void TableRow(const std::string& what, const std::string& measured, const std::string& goal,
                     bool met) {
    detail::AppendRow(what, measured, goal, met ? "yes" : "no");
}

// A result that has no goal of its own, shown beside the others for what it tells about them:
// its goal and whether it is met are "-".
inline void TableRow(const std::string& what, const std::string& measured) {
    detail::AppendRow(what, measured, "-", "-");
}

} // namespace vantel::bench
