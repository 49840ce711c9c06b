#include "update/ReleaseIdentity.h"

#include "platform/PinnedFile.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace vantel {

QByteArray FileSha256(const QString& path) {
    const auto bytes = PinnedFile::Open(path).readAll(qint64(kMaxReleaseBytes));
    return bytes ? QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256) : QByteArray();
}

bool IsReleaseFile(const QString& path, const VantelRelease& release) {
    // The size first: the digest is read only for a file that could be the release.
    return QFileInfo(path).size() == qint64(release.size) && FileSha256(path) == release.sha256;
}

} // namespace vantel
