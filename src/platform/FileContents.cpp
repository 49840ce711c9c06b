#include "platform/FileContents.h"

#include <cstdio>
#include <QFile>
#include <QTemporaryFile>
#include <unistd.h>

namespace vantel {

std::optional<QByteArray> ReadFileCapped(const QString& path, qint64 maxBytes) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte past the limit tells a file that is too large from one that fits exactly.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool ReplaceFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile would write through a link at path; a temporary of our own never does.
    QTemporaryFile temporary(path + QStringLiteral(".XXXXXX"));
    if (!temporary.open() || temporary.write(bytes) != bytes.size() || !temporary.flush() ||
        ::fsync(temporary.handle()) != 0)
        return false;
    temporary.close();
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0)
        return false;
    temporary.setAutoRemove(false);
    return true;
}

} // namespace vantel
