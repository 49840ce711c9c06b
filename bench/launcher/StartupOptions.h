#pragma once
// The start-up benchmark's command line (see StartupBench.cpp for what each option does).
#include <optional>
#include <QString>
#include <QStringList>

namespace vantel::bench::startup {

struct Options {
    QString build = QStringLiteral("build");
    QString source;
    QString launcher;
    QString reference;
    int runs = 7;
    int warmup = 1;
    int port = 47180;
    int timeoutMs = 60000;
    int memoryRounds = 3;
    int settleMs = 5000;
    bool display = false;
    bool keep = false;
};

// Prints how to call the benchmark; returns the exit status of a wrong command line.
int Usage();

// The options in arguments, the program's name first; nothing when an option is unknown, lacks
// its value or has a value out of range.
std::optional<Options> ParseOptions(const QStringList& arguments);

} // namespace vantel::bench::startup
