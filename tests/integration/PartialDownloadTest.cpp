// The folder beside the executable where a release's download is kept between starts: only
// this release's download stays there, nothing planted at its name is followed, a name that
// cannot be had gives way to a fresh private one, and other users' files are left alone.
#include "update/PartialDownload.h"

#include "CaseName.h"
#include "PlayerRights.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

struct stat Lstat(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        info.st_ino = 0;
    return info;
}

// A shared install folder with the executable in it.
QString SharedInstallFolder(const TempHome& home, mode_t mode) {
    const QString folder = home.path() + QStringLiteral("/Games");
    if (!WriteFile(folder + QStringLiteral("/vantel"), "#!/bin/sh\n") ||
        !MakeSharedInstallFolder(folder, mode))
        return {};
    return folder;
}

QString OwnName(const QString& folder, const QByteArray& sha) {
    return folder + QStringLiteral("/.vantel.") + QString::fromLatin1(sha.toHex().left(16)) +
           QStringLiteral(".part");
}

TEST(ReleaseDownloadTest, KeepsOnlyThisReleasesDownloadAndNeverFollowsALink) {
    TempHome home;
    const QString folder = home.path() + QStringLiteral("/Games");
    const QString running = folder + QStringLiteral("/vantel");
    ASSERT_TRUE(WriteFile(running, "#!/bin/sh\n"));
    const QByteArray sha = QCryptographicHash::hash("release", QCryptographicHash::Sha256);
    const QString own = folder + QStringLiteral("/.vantel.") +
                        QString::fromLatin1(sha.toHex().left(16)) + QStringLiteral(".part");
    const QString elsewhere = home.path() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(WriteFile(elsewhere, "not to be touched"));
    // Another release's download and validator, an older launcher's temporary, and a link
    // planted at this release's name.
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("/.vantel.fedcba9876543210.part"), "old"));
    ASSERT_TRUE(
        WriteFile(folder + QStringLiteral("/.vantel.fedcba9876543210.part.validator"), "\"o\""));
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("/.vantel.Ab12Cd.part"), "older"));
    ASSERT_TRUE(QFile::link(elsewhere, own));

    const auto prepared = PrepareReleaseDownload(running, sha);

    ASSERT_EQ(prepared, own);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral(".vantel.*")},
                                     QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QFileInfo(own).fileName()});
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadFile(elsewhere), "not to be touched");

    // The same release again: what was downloaded so far stays.
    ASSERT_TRUE(WriteFile(own, "half"));
    ASSERT_EQ(PrepareReleaseDownload(running, sha), own);
    EXPECT_EQ(ReadFile(own), "half");
}

// What holds the release's own name in a shared install folder, where this user cannot remove it.
enum class Holder { AnotherUsersFile, AnotherUsersLink, Folder, AnotherUsersValidator };

struct HeldNameCase {
    const char* name;
    Holder holder;
};

class HeldReleaseNameTest : public ::testing::TestWithParam<HeldNameCase> {};

TEST_P(HeldReleaseNameTest, GivesWayToAFreshPrivateNameBesideTheExecutable) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting another user's file needs root";
    TempHome home;
    const QString folder = SharedInstallFolder(home, 01777);
    ASSERT_FALSE(folder.isEmpty());
    const QByteArray sha = QCryptographicHash::hash("release", QCryptographicHash::Sha256);
    const QString own = OwnName(folder, sha);
    const QString elsewhere = home.path() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(WriteFile(elsewhere, "not to be touched"));
    QString planted = own;
    switch (GetParam().holder) {
    case Holder::AnotherUsersFile:
        ASSERT_TRUE(WriteFile(own, "planted"));
        break;
    case Holder::AnotherUsersLink:
        ASSERT_TRUE(QFile::link(elsewhere, own));
        break;
    case Holder::Folder:
        ASSERT_TRUE(QDir().mkpath(own));
        break;
    case Holder::AnotherUsersValidator:
        planted = ResumeValidatorPath(own);
        ASSERT_TRUE(WriteFile(planted, "\"planted\""));
        break;
    }
    if (GetParam().holder != Holder::Folder) {
        ASSERT_TRUE(GiveToOtherPlayer(planted));
    }
    const struct stat before = Lstat(planted);

    std::optional<QString> prepared, next;
    {
        PlayerRights player;
        ASSERT_TRUE(player.ok());
        prepared = PrepareReleaseDownload(folder + QStringLiteral("/vantel"), sha);
        ASSERT_TRUE(prepared.has_value());
        // The next start cleans the fresh name up as its own leftover, and takes another.
        next = PrepareReleaseDownload(folder + QStringLiteral("/vantel"), sha);
    }

    // Beside the executable (the swap renames it into place), with a name nobody could guess.
    EXPECT_EQ(QFileInfo(*prepared).path(), folder);
    const QRegularExpression fresh(QStringLiteral("^\\.vantel\\.") +
                                   QString::fromLatin1(sha.toHex().left(16)) +
                                   QStringLiteral("\\.[0-9a-f]{16}\\.part$"));
    EXPECT_TRUE(fresh.match(QFileInfo(*prepared).fileName()).hasMatch()) << prepared->toStdString();
    ASSERT_TRUE(next.has_value());
    EXPECT_NE(*next, *prepared);
    EXPECT_FALSE(QFileInfo::exists(*prepared));
    const struct stat made = Lstat(*next);
    EXPECT_TRUE(S_ISREG(made.st_mode));
    EXPECT_EQ(made.st_mode & 0777, 0600u);
    EXPECT_EQ(made.st_uid, ::geteuid());
    EXPECT_EQ(made.st_size, 0);
    // What held the name is untouched, and nothing was written through it.
    const struct stat after = Lstat(planted);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(ReadFile(elsewhere), "not to be touched");
}

INSTANTIATE_TEST_SUITE_P(
    Holders, HeldReleaseNameTest,
    ::testing::Values(HeldNameCase{"another_users_file", Holder::AnotherUsersFile},
                      HeldNameCase{"another_users_link", Holder::AnotherUsersLink},
                      HeldNameCase{"a_folder", Holder::Folder},
                      HeldNameCase{"another_users_validator", Holder::AnotherUsersValidator}),
    test::CaseName());

TEST(ReleaseDownloadTest, LeavesOtherUsersDownloadsAlone) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting another user's file needs root";
    TempHome home;
    // Without the sticky bit a player could remove anyone's file there; the launcher does not.
    const QString folder = SharedInstallFolder(home, 0777);
    ASSERT_FALSE(folder.isEmpty());
    const QString theirs = folder + QStringLiteral("/.vantel.fedcba9876543210.part");
    const QString mine = folder + QStringLiteral("/.vantel.0011223344556677.part");
    ASSERT_TRUE(WriteFile(theirs, "theirs"));
    ASSERT_TRUE(GiveToOtherPlayer(theirs));
    ASSERT_TRUE(WriteFile(mine, "mine"));

    {
        PlayerRights player;
        ASSERT_TRUE(player.ok());
        ASSERT_TRUE(PrepareReleaseDownload(
            folder + QStringLiteral("/vantel"),
            QCryptographicHash::hash("release", QCryptographicHash::Sha256)));
    }

    EXPECT_EQ(ReadFile(theirs), "theirs");
    EXPECT_FALSE(QFileInfo::exists(mine));
}

} // namespace
