/*
 * Starts programs detached from the launcher and names the update marker.
 */
#include "platform/Process.h"

#include <QProcess>

namespace vantel {

bool StartProgram(const QString& program, const QString& argument) {
    return QProcess::startDetached(program, {argument});
}

bool StartProgram(const QString& program) {
    return QProcess::startDetached(program, {});
}

QString UpdateMarkerPath() {
    // A fixed absolute path at the root of the file system.
    return QStringLiteral("/5e0c1f3a9b7d42e8a6f1c2d3b4a59687.0a1b2c3d4e5f60718293a4b5c6d7e8f9");
}

} // namespace vantel
