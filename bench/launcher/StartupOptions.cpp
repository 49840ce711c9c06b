/*
 * Reads the benchmark's command line into Options, starting from its defaults. ParseOptions walks
 * the arguments after the program name. The two flags stand alone, and every other option takes
 * the next argument as its value. An unknown option, a missing value, a non-number for a numeric
 * option or an out-of-range value yields nothing, and main then prints Usage.
 */
#include "StartupOptions.h"

#include <cstdio>

namespace vantel::bench::startup {

int Usage() {
    std::fputs("usage: vantel-bench-launcher --build DIR [--source DIR] [--runs N] [--warmup N]\n"
               "                             [--port N] [--timeout-ms N] [--display] [--keep]\n"
               "                             [--launcher EXE] [--reference EXE]\n"
               "                             [--memory-rounds N] [--settle-ms N]\n",
               stderr);
    // 2 marks a wrong command line, apart from the 1 that main returns when setup or a run fails.
    return 2;
}

std::optional<Options> ParseOptions(const QStringList& arguments) {
    Options options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString option = arguments.at(i);
        if (option == QLatin1String("--display")) {
            options.display = true;
            continue;
        }
        if (option == QLatin1String("--keep")) {
            options.keep = true;
            continue;
        }
        // A valued option given last, such as a trailing --runs, has no value to read.
        if (i + 1 >= arguments.size())
            return std::nullopt;
        // ++i consumes the value, so the loop goes on after it.
        const QString value = arguments.at(++i);
        // Starts true so the string options pass the check below; toInt sets it false for text
        // like "7x".
        bool number = true;
        // A repeated option keeps its last value.
        if (option == QLatin1String("--build"))
            options.build = value;
        else if (option == QLatin1String("--source"))
            options.source = value;
        else if (option == QLatin1String("--launcher"))
            options.launcher = value;
        else if (option == QLatin1String("--reference"))
            options.reference = value;
        else if (option == QLatin1String("--runs"))
            options.runs = value.toInt(&number);
        else if (option == QLatin1String("--warmup"))
            options.warmup = value.toInt(&number);
        else if (option == QLatin1String("--port"))
            options.port = value.toInt(&number);
        else if (option == QLatin1String("--timeout-ms"))
            options.timeoutMs = value.toInt(&number);
        else if (option == QLatin1String("--memory-rounds"))
            options.memoryRounds = value.toInt(&number);
        else if (option == QLatin1String("--settle-ms"))
            options.settleMs = value.toInt(&number);
        else
            return std::nullopt;
        if (!number)
            return std::nullopt;
    }
    // runs and timeoutMs must be at least 1, while warmup, memoryRounds and settleMs may be 0. The
    // port is not checked here.
    if (options.runs < 1 || options.warmup < 0 || options.timeoutMs < 1 ||
        options.memoryRounds < 0 || options.settleMs < 0)
        return std::nullopt;
    return options;
}

} // namespace vantel::bench::startup
