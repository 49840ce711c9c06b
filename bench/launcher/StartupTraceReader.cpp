/*
 * Scans a run's output file for the launcher's start-up trace lines and returns the milliseconds
 * of the first line naming the step. Lines without the prefix, naming another step or holding no
 * number are skipped, and an unreadable file gives nothing.
 */
#include "StartupTraceReader.h"

#include <QByteArray>
#include <QFile>

namespace vantel::bench::startup {

std::optional<double> TracedStep(const QString& outputFile, const QString& step) {
    QFile output(outputFile);
    if (!output.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray prefix = "vantel startup:";
    const QByteArray separator = " ms  ";
    const QByteArray wanted = step.toUtf8();
    // The trace's lines are mixed with whatever else the program and its web engine print.
    for (const QByteArray& line : output.readAll().split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        // The separator is searched only after the prefix, so the number lies between them:
        // "vantel startup: 812.5 ms  window shown" gives 812.5 for the step "window shown".
        const qsizetype at = line.indexOf(separator, prefix.size());
        // The whole rest of the line must equal the step, so a step that only begins another
        // step's name does not match.
        if (at < 0 || line.mid(at + separator.size()) != wanted)
            continue;
        bool number = false;
        const double ms = line.mid(prefix.size(), at - prefix.size()).trimmed().toDouble(&number);
        if (number)
            return ms;
    }
    return std::nullopt;
}

} // namespace vantel::bench::startup
