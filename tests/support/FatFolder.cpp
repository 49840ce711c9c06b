/*
 * Builds a FAT test folder: the constructor sizes an empty 32 MiB image in a temporary directory,
 * formats it and mounts it through FUSE at path(), recording success in m_mounted; the destructor
 * unmounts only what was mounted.
 */
#include "FatFolder.h"

#include <QDir>
#include <QProcess>
#include <unistd.h>

namespace vantel::test {

namespace {

bool Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Fails on a 30-second timeout, a crash or a nonzero exit; the merged output is never read.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

FatFolder::FatFolder() {
    const QString image = m_dir.filePath(QStringLiteral("fat.img"));
    QFile file(image);
    if (!m_dir.isValid() || !QDir().mkpath(path()) || !file.open(QIODevice::WriteOnly) ||
        !file.resize(32 * 1024 * 1024))
        return;
    file.close();
    m_mounted = Run(QStringLiteral("mkfs.vfat"), {image}) &&
                Run(QStringLiteral("fusefat"),
                    {QStringLiteral("-o"),
                     QStringLiteral("rw+,uid=%1,gid=%2").arg(::geteuid()).arg(::getegid()), image,
                     path()});
}

FatFolder::~FatFolder() {
    if (m_mounted)
        Run(QStringLiteral("fusermount"), {QStringLiteral("-u"), path()});
}

} // namespace vantel::test
