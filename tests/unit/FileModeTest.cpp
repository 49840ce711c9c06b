/*
 * Checks that QtPermissions maps the nine permission bits of a POSIX mode one to one onto
 * QFileDevice flags and drops every bit above them, such as the regular-file type bit 0100000.
 * kExecutableMode must read as read, write and execute for the owner plus read and execute for
 * group and other, the flags of 0755, and a zero mode gives no flags.
 */
#include "platform/FileMode.h"

#include "CaseName.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

struct ModeCase {
    const char* name;
    mode_t mode;
    QFileDevice::Permissions expected;
};

class QtPermissionsTable : public testing::TestWithParam<ModeCase> {};

TEST_P(QtPermissionsTable, MapsEachOfTheNineBits) {
    EXPECT_EQ(QtPermissions(GetParam().mode), GetParam().expected);
}

using P = QFileDevice;
INSTANTIATE_TEST_SUITE_P(
    Modes, QtPermissionsTable,
    testing::Values(ModeCase{"executable", kExecutableMode,
                             P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup |
                                 P::ExeGroup | P::ReadOther | P::ExeOther},
                    ModeCase{"owner_only", 0600, P::ReadOwner | P::WriteOwner},
                    ModeCase{"group_and_other_write", 0022, P::WriteGroup | P::WriteOther},
                    ModeCase{"type_bits_ignored", 0100000 | 0004, P::ReadOther},
                    ModeCase{"nothing", 0, {}}),
    vantel::test::CaseName());

} // namespace
