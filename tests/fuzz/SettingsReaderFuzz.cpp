// Fuzz target: the settings reader on any file content, and each line on its own.
#include "config/LocalSettings.h"

#include <cstdint>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <unistd.h>

using namespace vantel;

namespace {
QString s_path;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A file in memory where there is such a folder: the target writes one per input.
    const QString folder =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    s_path = folder + QStringLiteral("/vantel-fuzz-settings-%1.cfg").arg(qint64(::getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    LocalSettings settings;
    ApplySettingsLine(QString::fromUtf8(bytes), settings);

    QFile file(s_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return 0;
    file.close();
    LocalSettings fromFile;
    ReadSettingsFile(s_path, fromFile);
    return 0;
}
