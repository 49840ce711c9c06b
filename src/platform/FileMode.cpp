/*
 * Translates a POSIX mode into Qt's permission flags by testing each of the nine rwx bits against
 * a fixed table.
 */
#include "platform/FileMode.h"

#include <array>
#include <utility>

namespace vantel {

QFileDevice::Permissions QtPermissions(mode_t mode) {
    static constexpr std::array<std::pair<mode_t, QFileDevice::Permission>, 9> kBits = {{
        {0400, QFileDevice::ReadOwner},
        {0200, QFileDevice::WriteOwner},
        {0100, QFileDevice::ExeOwner},
        {0040, QFileDevice::ReadGroup},
        {0020, QFileDevice::WriteGroup},
        {0010, QFileDevice::ExeGroup},
        {0004, QFileDevice::ReadOther},
        {0002, QFileDevice::WriteOther},
        {0001, QFileDevice::ExeOther},
    }};
    QFileDevice::Permissions permissions;
    for (const auto& [bit, permission] : kBits) {
        // Bits outside the nine, such as setuid or the file type, match no entry and are dropped;
        // 0755 yields owner read, write and execute, and read and execute for group and others.
        if (mode & bit)
            permissions |= permission;
    }
    return permissions;
}

} // namespace vantel
