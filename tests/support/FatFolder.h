#pragma once
// A folder on a FAT file system, as on a USB stick or a shared partition: no hard links, no
// permission modes (every file carries the mount's). A fresh image is formatted (mkfs.vfat)
// and mounted through FUSE (fusefat) at the folder; it is unmounted when the object goes.
#include <QString>
#include <QTemporaryDir>

namespace vantel::test {

class FatFolder {
public:
    FatFolder();
    ~FatFolder();
    FatFolder(const FatFolder&) = delete;
    FatFolder& operator=(const FatFolder&) = delete;

    // False when no FAT folder could be had (no fusefat or no FUSE device here).
    bool ok() const { return m_mounted; }
    QString path() const { return m_dir.filePath(QStringLiteral("fat")); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace vantel::test
