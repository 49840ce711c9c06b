#include "PlayerRights.h"

#include <initializer_list>
#include <linux/capability.h>
#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vantel::test {

namespace {

// The calling thread's capability sets (the raw calls: libcap is not needed for three bits).
bool ReadCapabilities(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool WriteCapabilities(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

bool MakeSharedInstallFolder(const QString& folder, mode_t mode) {
    const QByteArray native = QFile::encodeName(folder);
    return QDir().mkpath(folder) && ::chown(native.constData(), kInstaller, kInstaller) == 0 &&
           ::chmod(native.constData(), mode) == 0;
}

bool GiveToOtherPlayer(const QString& path) {
    return ::lchown(QFile::encodeName(path).constData(), kOtherPlayer, kOtherPlayer) == 0;
}

PlayerRights::PlayerRights() {
    __user_cap_data_struct data[2] = {};
    if (!ReadCapabilities(data))
        return;
    m_savedEffective[0] = data[0].effective;
    m_savedEffective[1] = data[1].effective;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        data[0].effective &= ~(uint32_t(1) << capability);
    m_dropped = WriteCapabilities(data);
    m_ok = m_dropped;
}

PlayerRights::~PlayerRights() {
    if (!m_dropped)
        return;
    __user_cap_data_struct data[2] = {};
    if (!ReadCapabilities(data))
        return;
    data[0].effective = m_savedEffective[0];
    data[1].effective = m_savedEffective[1];
    // Best effort: they stay in the permitted set, so this cannot fail for a thread that had them.
    (void)WriteCapabilities(data);
}

} // namespace vantel::test
