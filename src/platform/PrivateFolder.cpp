/*
 * Picks a folder only this user can use, accepting one only after lstat shows a real folder owned
 * by the effective user with mode exactly 0700.
 */
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace vantel {

namespace {

constexpr char16_t kOwnFolderName[] = u"vantel";

// Makes folder/vantel with mode 0700 when missing (an existing one is only checked).
std::optional<QString> OwnFolderUnder(const QString& folder) {
    if (folder.isEmpty())
        return std::nullopt;
    const QString own = QDir(folder).filePath(QString::fromUtf16(kOwnFolderName));
    QDir().mkpath(folder);
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    if (!IsPrivateFolder(own, ::geteuid()))
        return std::nullopt;
    return own;
}

} // namespace

bool IsPrivateFolder(const QString& path, uid_t uid) {
    struct stat info {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // Masking with 07777 keeps set-id and sticky bits in the comparison, so 01700 and 0755 both
    // fail.
    return S_ISDIR(info.st_mode) && info.st_uid == uid && (info.st_mode & 07777) == 0700;
}

std::optional<QString> PlayerPrivateFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (IsPrivateFolder(runtime, ::geteuid()))
        return runtime;
    for (const auto location :
         {QStandardPaths::GenericCacheLocation, QStandardPaths::GenericDataLocation}) {
        if (auto own = OwnFolderUnder(QStandardPaths::writableLocation(location)))
            return own;
    }
    return std::nullopt;
}

} // namespace vantel
