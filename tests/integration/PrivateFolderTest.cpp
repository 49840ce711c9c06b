// The one rule for where the lock and the banner may live: a folder of the player's own, never
// the shared temporary folder; and a write there that never follows a link.
#include "platform/PrivateFolder.h"

#include "CaseName.h"
#include "platform/FileContents.h"
#include "platform/SingleInstance.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantel;
using vantel::test::ReadFile;
using vantel::test::TempHome;
using vantel::test::WriteFile;

namespace {

// How the runtime folder under the temporary home is altered before the choice; Private leaves it
// as TempHome made it, and that case expects it to be chosen.
enum class Runtime { Private, Unset, Missing, OpenToOthers, Link, OtherOwner };
enum class Cache { Usable, PlantedLink, OpenToOthers };
// Which of the three candidates, in their order of preference, the case must end on.
enum class Expect { RuntimeFolder, CacheFolder, DataFolder };

struct FolderCase {
    const char* name;
    Runtime runtime;
    Cache cache;
    Expect expected;
};

using vantel::test::PrintTo;

class PrivateFolderTest : public ::testing::TestWithParam<FolderCase> {
protected:
    // The candidates in the order the cases show PlayerPrivateFolder falling back through:
    // runtime, then the own cache folder, then the own data folder.
    QString runtime() const { return home.path() + "/runtime"; }
    QString cacheOwn() const { return home.path() + "/.cache/vantel"; }
    QString dataOwn() const { return home.path() + "/.local/share/vantel"; }
    QString elsewhere() const { return home.path() + "/elsewhere"; }

    void makePrivate(const QString& path) {
        ASSERT_TRUE(QDir().mkpath(path));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0700), 0);
    }

    TempHome home;
};

TEST_P(PrivateFolderTest, ChoosesOnlyAFolderOfThePlayersOwn) {
    const FolderCase& row = GetParam();
    // Mode 0700 makes the link target a folder that would itself qualify, so a link is refused for
    // being a link, not for where it points.
    makePrivate(elsewhere());
    switch (row.runtime) {
    case Runtime::Private:
        break;
    case Runtime::Unset:
        // An empty XDG_RUNTIME_DIR counts as unset, and the choice moves on to the cache folder.
        qputenv("XDG_RUNTIME_DIR", "");
        break;
    case Runtime::Missing:
        ASSERT_TRUE(QDir(runtime()).removeRecursively());
        break;
    case Runtime::OpenToOthers:
        // Mode 0755 lets others read and enter it, which is already enough to rule it out.
        ASSERT_EQ(::chmod(QFile::encodeName(runtime()).constData(), 0755), 0);
        break;
    case Runtime::Link:
        ASSERT_TRUE(QDir(runtime()).removeRecursively());
        ASSERT_TRUE(QFile::link(elsewhere(), runtime()));
        break;
    case Runtime::OtherOwner:
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can give a folder to another user";
        // Still mode 0700 but owned by another user; changing the owner needs root, hence the skip
        // above.
        ASSERT_EQ(::chown(QFile::encodeName(runtime()).constData(), 4242, 4242), 0);
        break;
    }
    switch (row.cache) {
    case Cache::Usable:
        break;
    case Cache::PlantedLink:
        ASSERT_TRUE(QDir().mkpath(home.path() + "/.cache"));
        // A link at the cache folder's own name, even to a private folder, sends the choice on to
        // the data folder.
        ASSERT_TRUE(QFile::link(elsewhere(), cacheOwn()));
        break;
    case Cache::OpenToOthers:
        ASSERT_TRUE(QDir().mkpath(cacheOwn()));
        ASSERT_EQ(::chmod(QFile::encodeName(cacheOwn()).constData(), 0777), 0);
        break;
    }

    const auto folder = PlayerPrivateFolder();
    ASSERT_TRUE(folder.has_value());
    const QString expected = row.expected == Expect::RuntimeFolder ? runtime()
                             : row.expected == Expect::CacheFolder ? cacheOwn()
                                                                   : dataOwn();
    EXPECT_EQ(*folder, expected);
    // The chosen folder must also pass IsPrivateFolder for the effective user running the test.
    EXPECT_TRUE(IsPrivateFolder(*folder, ::geteuid()));

    // The lock follows the same rule.
    const QString lock = SingleInstanceLock(SingleInstanceName("tavo")).filePath();
    // The lock file sits directly in the chosen folder, whichever case applies.
    EXPECT_EQ(QFileInfo(lock).path(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PrivateFolderTest,
    ::testing::Values(
        FolderCase{"runtime_folder", Runtime::Private, Cache::Usable, Expect::RuntimeFolder},
        FolderCase{"no_runtime_folder", Runtime::Unset, Cache::Usable, Expect::CacheFolder},
        FolderCase{"runtime_folder_missing", Runtime::Missing, Cache::Usable, Expect::CacheFolder},
        FolderCase{"runtime_open_to_others", Runtime::OpenToOthers, Cache::Usable,
                   Expect::CacheFolder},
        FolderCase{"runtime_is_a_link", Runtime::Link, Cache::Usable, Expect::CacheFolder},
        FolderCase{"runtime_of_another_user", Runtime::OtherOwner, Cache::Usable,
                   Expect::CacheFolder},
        FolderCase{"cache_folder_planted_as_a_link", Runtime::Unset, Cache::PlantedLink,
                   Expect::DataFolder},
        FolderCase{"cache_folder_open_to_others", Runtime::Unset, Cache::OpenToOthers,
                   Expect::DataFolder}),
    vantel::test::CaseName());

TEST(PrivateFolder, NoneWhenNoFolderQualifies) {
    TempHome home;
    qputenv("XDG_RUNTIME_DIR", "");
    // Files where the own folders would go: nothing can be made there.
    ASSERT_TRUE(WriteFile(home.path() + "/.cache", "x"));
    // With the runtime folder unset and files where .cache and .local/share should be, neither own
    // folder can be made, so no candidate remains.
    ASSERT_TRUE(WriteFile(home.path() + "/.local/share", "x"));
    EXPECT_EQ(PlayerPrivateFolder(), std::nullopt);
    // No lock file at all rather than one in the shared temporary folder.
    SingleInstanceLock lock(SingleInstanceName("tavo"));
    EXPECT_TRUE(lock.filePath().isEmpty());
    // Without a private folder the lock has no file at all, and acquire still reports success
    // rather than falling back to the shared temporary folder.
    EXPECT_TRUE(lock.acquire());
}

TEST(ReplaceFile, ReplacesALinkInsteadOfWritingThroughIt) {
    TempHome home;
    const QString victim = home.path() + "/precious.txt";
    const QString path = home.path() + "/runtime/vantel.swf";
    ASSERT_TRUE(WriteFile(victim, "the player's own file"));
    ASSERT_TRUE(QFile::link(victim, path));

    // The link at path is replaced by a regular file, and the folder listing afterwards shows no
    // temporary file left beside it.
    ASSERT_TRUE(ReplaceFile(path, "movie"));

    EXPECT_EQ(ReadFile(victim), "the player's own file");
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(ReadFile(path), "movie");
    EXPECT_EQ(QDir(home.path() + "/runtime").entryList(QDir::Files | QDir::Hidden),
              QStringList{"vantel.swf"});
}

} // namespace
