// The folder beside the executable where a release's download is kept between starts: only
// this release's download stays there, and nothing planted at its name is followed.
#include "update/PartialDownload.h"

#include "TempHome.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

using namespace vantel;
using namespace vantel::test;

namespace {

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

} // namespace
