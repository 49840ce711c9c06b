/*
 * Makes a folder unwritable for the object's lifetime, by dropping the owner's write bit or, as
 * root, by a read-only bind mount, and undoes it on destruction.
 */
#include "ReadOnlyFolder.h"

#include <QFile>
#include <QProcess>
#include <unistd.h>

namespace vantel::test {

namespace {

bool Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

constexpr QFile::Permissions kOwnerAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

ReadOnlyFolder::ReadOnlyFolder(QString folder) : m_folder(std::move(folder)) {
    if (::geteuid() != 0) {
        m_ok = QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
        return;
    }
    // m_mounted is kept apart from m_ok so the destructor unmounts the bind mount even when the
    // read-only remount fails.
    m_mounted = Run(QStringLiteral("mount"), {QStringLiteral("--bind"), m_folder, m_folder});
    m_ok = m_mounted && Run(QStringLiteral("mount"),
                            {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), m_folder});
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (m_mounted)
        Run(QStringLiteral("umount"), {m_folder});
    else if (::geteuid() != 0)
        QFile::setPermissions(m_folder, kOwnerAll);
}

} // namespace vantel::test
