// vantel-sign as a publisher runs it, in a folder where another user may have planted links:
// the secret key is never readable by others, and no output is written through a link.
#include "CaseName.h"
#include "config/RemoteConfig.h"
#include "NetTestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

// The result of one run of the sign tool: its exit code and everything it printed on each stream,
// so a test can check both the status and the words of a refusal.
struct ToolRun {
    int exitCode = -1; // -1 when the tool did not end by itself
    QByteArray out, err;
};

// Starts the tool and waits up to 30 seconds; the exit code is kept only when the process ended
// normally in that time, so a crash, a kill or a hang leaves -1 and never passes for 0.
ToolRun RunTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(VANTEL_SIGN_TOOL), arguments);
    ToolRun run;
    if (tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit)
        run.exitCode = tool.exitCode();
    // Read after the wait, so each stream holds all the output the tool wrote, or whatever was
    // buffered when the wait gave up.
    run.out = tool.readAllStandardOutput();
    run.err = tool.readAllStandardError();
    return run;
}

// For the tests that need only the status; an abnormal end shows here as -1.
int RunSign(const QStringList& arguments) {
    return RunTool(arguments).exitCode;
}

// Every entry of folder, hidden ones too, by name: a link's target, a file's bytes, or
// "folder".
std::map<QString, QByteArray> Entries(const QString& folder) {
    // A std::map keyed by name, so two snapshots of the same folder compare equal with == exactly
    // when every name and its recorded content match.
    std::map<QString, QByteArray> entries;
    const QDir dir(folder);
    // Hidden and System are included so that dot-names and entries that are neither plain files
    // nor folders are listed too; a link is recorded by its target and never read through, so a
    // dangling link still compares.
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        entries[entry.fileName()] = entry.isSymLink() ? "link to " + entry.symLinkTarget().toUtf8()
                                    : entry.isDir()   ? QByteArray("folder")
                                                      : ReadFile(entry.filePath());
    return entries;
}

// lstat reports the entry itself, so a link at the path gives the link's own mode, not its
// target's; the mask keeps the permission, setuid, setgid and sticky bits, and a failed lstat
// gives 0, which fails any mode check.
mode_t ModeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// What sits in the tool's way before it runs: nothing, or a symbolic link to the victim file at
// one of the names the tool writes.
enum class Plant { Nothing, LinkAtKeyTemporary, LinkAtKey, LinkAtSignature };

// succeeds is whether keygen and then sign both exit with 0.
struct SignCase {
    const char* name;
    Plant plant;
    bool succeeds;
};

// Each row gets a fresh temporary folder holding the victim file, whose bytes must never change,
// and a 3000-byte build to sign.
class SignToolTest : public ::testing::TestWithParam<SignCase> {
protected:
    void SetUp() override {
        // The victim's bytes are compared after the run, so any write that followed a planted link
        // shows up there.
        ASSERT_TRUE(WriteFile(victim(), "the publisher's own file"));
        ASSERT_TRUE(WriteFile(build(), Payload(3000)));
    }
    QString keys() const { return dir.filePath("keys"); }
    QString victim() const { return dir.filePath("victim"); }
    QString build() const { return dir.filePath("vantel"); }

    // Removed with everything in it when the fixture ends, so no row sees another's keys or links.
    QTemporaryDir dir;
};

// Each row plants at most one link, runs keygen and sign with a wide-open umask, and checks the
// victim, the key's mode, the signature and any leftovers.
TEST_P(SignToolTest, WritesEveryOutputInOneStepAndNeverThroughALink) {
    const SignCase& row = GetParam();
    ASSERT_TRUE(QDir().mkpath(keys()));
    switch (row.plant) {
    case Plant::Nothing:
        break;
    case Plant::LinkAtKeyTemporary:
        // The link sits at update.key.tmp; keygen must still succeed, so it may not write the
        // secret key through that name.
        ASSERT_TRUE(QFile::link(victim(), keys() + "/update.key.tmp"));
        break;
    case Plant::LinkAtKey:
        // A link at the secret key's own name: keygen has to refuse, which also means sign never
        // runs.
        ASSERT_TRUE(QFile::link(victim(), keys() + "/update.key"));
        break;
    case Plant::LinkAtSignature:
        // A link at the build's signature name: keygen succeeds and sign has to refuse.
        ASSERT_TRUE(QFile::link(victim(), build() + ".sig"));
        break;
    }

    // A wide-open umask must not widen the secret key, not even for a moment.
    const mode_t umaskBefore = ::umask(0);
    // With the umask at 0 nothing masks bits off what the tool creates, so the 0600 check below
    // sees the exact mode the tool asked for when it created the key file.
    const bool made = RunSign({"keygen", keys()}) == 0;
    // The && skips sign when keygen failed, so signedOk is false for the LinkAtKey row without a
    // second run.
    const bool signedOk = made && RunSign({"sign", keys() + "/update.key", build()}) == 0;
    ::umask(umaskBefore);

    // Only the rows with a link at the key or at the signature expect a failure.
    EXPECT_EQ(made && signedOk, row.succeeds);
    // Checked in every row, whichever step refused.
    EXPECT_EQ(ReadFile(victim()), "the publisher's own file");
    if (made) {
        // Exactly 0600: any group or other bit, or a set-id or sticky bit, fails the check.
        EXPECT_EQ(ModeOf(keys() + "/update.key"), 0600u);
    }
    if (signedOk) {
        // The signature the tool wrote verifies with the public half of the pair keygen just made.
        EXPECT_EQ(RunSign({"verify", keys() + "/update.pub", build()}), 0);
        // The planted link is absent in every row that reaches here, so a link would mean the tool
        // made one itself.
        EXPECT_FALSE(QFileInfo(build() + ".sig").isSymLink());
    }
    // No temporary of the tool's own is left behind.
    for (const QString& folder : {keys(), dir.path()}) {
        // Every name the tool is expected to leave (update.key, update.pub, vantel, vantel.sig,
        // victim) and the planted update.key.tmp lack a leading dot, so any dot-file found here is
        // a leftover.
        for (const QString& name :
             QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
            EXPECT_FALSE(name.startsWith('.')) << name.toStdString();
    }
}

// Four rows: two in which the tool works around or is not in the way of a link, and two in which
// it must refuse.
INSTANTIATE_TEST_SUITE_P(
    Plants, SignToolTest,
    ::testing::Values(SignCase{"NothingPlanted", Plant::Nothing, true},
                      SignCase{"LinkAtTheOldFixedTemporary", Plant::LinkAtKeyTemporary, true},
                      SignCase{"LinkAtTheSecretKey", Plant::LinkAtKey, false},
                      SignCase{"LinkAtTheSignature", Plant::LinkAtSignature, false}),
    vantel::test::CaseName());

// What is at a key file's name before keygen runs.
enum class Entry { Nothing, OldFile, DanglingLink, Folder };

// atKey and atPub say what is planted at update.key and update.pub before keygen runs.
struct KeygenCase {
    const char* name;
    Entry atKey, atPub;
    const char* refusedFor; // the file the refusal names; nullptr: keygen makes the pair
};

// keygen makes a pair only where neither file is there: a secret key that launchers trust is
// never replaced, and a refusal writes nothing.
class SignKeygenTest : public ::testing::TestWithParam<KeygenCase> {
protected:
    QString keys() const { return dir.filePath("keys"); }
    // Makes the given kind of entry at keys/name, or nothing for Entry::Nothing.
    void plant(const QString& name, Entry entry) const {
        const QString path = keys() + '/' + name;
        switch (entry) {
        case Entry::Nothing:
            break;
        case Entry::OldFile:
            // The content names the file, e.g. "the publisher's old update.pub", so a swap or
            // rewrite of either file changes the snapshot.
            ASSERT_TRUE(WriteFile(path, "the publisher's old " + name.toUtf8() + "\n"));
            break;
        case Entry::DanglingLink:
            // The target under dir does not exist, so the name holds a dangling link that keygen
            // must still count as taken.
            ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), path));
            break;
        case Entry::Folder:
            // A folder at the key's name, which keygen may neither write into nor replace.
            ASSERT_TRUE(QDir().mkpath(path));
            break;
        }
    }

    QTemporaryDir dir;
};

// Plants both names, snapshots the folder, runs keygen once, and either checks a working pair or
// checks the refusal and the untouched folder.
TEST_P(SignKeygenTest, MakesAPairOnlyWhereNeitherFileIsThere) {
    const KeygenCase& row = GetParam();
    ASSERT_TRUE(QDir().mkpath(keys()));
    plant("update.key", row.atKey);
    plant("update.pub", row.atPub);
    // Taken after planting, so it records the old files, the link and the folder that a refusal
    // must leave alone.
    const auto before = Entries(keys());

    const ToolRun run = RunTool({"keygen", keys()});

    if (!row.refusedFor) {
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Only a freshly made pair is checked: the secret key must be readable by its owner alone.
        EXPECT_EQ(ModeOf(keys() + "/update.key"), 0600u);
        ASSERT_TRUE(WriteFile(dir.filePath("file"), "signed"));
        // The new pair signs a new file and verifies it, so keygen wrote a matching secret and
        // public key.
        EXPECT_EQ(RunSign({"sign", keys() + "/update.key", dir.filePath("file")}), 0);
        EXPECT_EQ(RunSign({"verify", keys() + "/update.pub", dir.filePath("file")}), 0);
        return;
    }
    // Greater than 0 rejects both success and the -1 of a crashed or hung run.
    EXPECT_GT(run.exitCode, 0);
    // The message must name the full path of the file that caused the refusal; with both keys
    // present the rows expect update.key.
    EXPECT_TRUE(run.err.contains(QFile::encodeName(keys() + '/' + row.refusedFor)))
        << run.err.toStdString();
    // A refusal writes nothing: not a temporary file, not a replaced link, not a changed file.
    EXPECT_EQ(Entries(keys()), before);
}

// Six rows: one empty folder that yields a pair, and five in which either name is taken by a file,
// a dangling link or a folder.
INSTANTIATE_TEST_SUITE_P(
    Keys, SignKeygenTest,
    ::testing::Values(
        KeygenCase{"empty_folder", Entry::Nothing, Entry::Nothing, nullptr},
        KeygenCase{"secret_key_without_public_key", Entry::OldFile, Entry::Nothing, "update.key"},
        KeygenCase{"public_key_without_secret_key", Entry::Nothing, Entry::OldFile, "update.pub"},
        KeygenCase{"both_keys_present", Entry::OldFile, Entry::OldFile, "update.key"},
        KeygenCase{"dangling_link_at_public_key", Entry::Nothing, Entry::DanglingLink,
                   "update.pub"},
        KeygenCase{"folder_at_secret_key", Entry::Folder, Entry::Nothing, "update.key"}),
    vantel::test::CaseName());

// vantel-sign release: the document bound to the folder's build, both signed, the element
// filled in the first time and replaced afterwards.
class SignReleaseTest : public ::testing::Test {
protected:
    // Each test starts with a new key pair, a mirror folder holding a 5000-byte build, and the
    // CRLF document with no release element.
    void SetUp() override {
        ASSERT_EQ(RunSign({"keygen", dir.filePath("keys")}), 0);
        ASSERT_TRUE(QDir().mkpath(mirror()));
        ASSERT_TRUE(WriteFile(mirror() + "/vantel", program));
        ASSERT_TRUE(WriteFile(mirror() + "/vantel_cfg.xml", kDocument));
    }
    QString mirror() const { return dir.filePath("mirror"); }
    QString key() const { return dir.filePath("keys/update.key"); }
    QByteArray document() const { return ReadFile(mirror() + "/vantel_cfg.xml"); }
    // The serial of the document's one VantelRelease element; 0 when it has none or several.
    uint64_t serial() const {
        const QByteArray text = document();
        if (text.count("<VantelRelease") != 1)
            return 0;
        // 8 is the length of serial=" itself, so at points at the first digit.
        const qsizetype at = text.indexOf("serial=\"") + 8;
        return text.mid(at, text.indexOf('"', at) - at).toULongLong();
    }

    // Lines end in CRLF and there is no VantelRelease element yet, so the first release must add
    // one and keep the document's line ends.
    static constexpr char kDocument[] =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<VantelCfg>\r\n"
        "<OfficeNet url=\"http://office/\"/>\r\n<VantelNewVersion strversion=\"2\"/>\r\n"
        "</VantelCfg>\r\n";
    QTemporaryDir dir;
    QByteArray program = Payload(5000, 9);
};

// Runs release twice in the same folder: first without, then with an expiry, checking the
// document, the serial and both signatures each time.
TEST_F(SignReleaseTest, BindsTheDocumentToTheBuildAndSignsBoth) {
    // Taken before the run, so a serial not below it is at least the current Unix time in seconds.
    const uint64_t before = uint64_t(QDateTime::currentSecsSinceEpoch());
    ASSERT_EQ(RunSign({"release", key(), mirror()}), 0);

    const QByteArray hash = QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex();
    // The new element is the last line before the closing tag, with the size and the lowercase hex
    // SHA-256 of the build, and ends in CRLF like the rest.
    EXPECT_TRUE(document().contains("\" size=\"5000\" sha256=\"" + hash + "\"/>\r\n</VantelCfg>"))
        << document().toStdString();
    EXPECT_GE(serial(), before);
    // No --expires-in was given, so the element carries no expiry attribute.
    EXPECT_FALSE(document().contains("expires="));
    // The tool signed the build and the document it rewrote, and both verify with the public key.
    EXPECT_EQ(RunSign({"verify", dir.filePath("keys/update.pub"), mirror() + "/vantel"}), 0);
    EXPECT_EQ(RunSign({"verify", dir.filePath("keys/update.pub"), mirror() + "/vantel_cfg.xml"}),
              0);

    // A new build in the same folder: the element is replaced, with a higher serial, and an
    // expiry when asked for.
    const uint64_t first = serial();
    // A different build of 7000 bytes replaces the first one in the mirror.
    program = Payload(7000, 10);
    ASSERT_TRUE(WriteFile(mirror() + "/vantel", program));
    ASSERT_EQ(RunSign({"release", key(), mirror(), "--expires-in", "30"}), 0);
    // serial() returns 0 unless there is exactly one element, so a larger serial here also proves
    // the old element was replaced rather than a second one added.
    EXPECT_GT(serial(), first);
    EXPECT_TRUE(document().contains("size=\"7000\""));
    EXPECT_TRUE(document().contains(" expires=\""));
    EXPECT_EQ(RunSign({"verify", dir.filePath("keys/update.pub"), mirror() + "/vantel_cfg.xml"}),
              0);
    EXPECT_EQ(RunSign({"verify", dir.filePath("keys/update.pub"), mirror() + "/vantel"}), 0);
}

// Four unusable requests in a row: a missing build, an expiry of 0 days, an expiry that is not a
// number, and the public key given as the secret key.
TEST_F(SignReleaseTest, RefusesAnUnusableRequestAndChangesNothing) {
    ASSERT_TRUE(QFile::remove(mirror() + "/vantel"));
    EXPECT_NE(RunSign({"release", key(), mirror()}), 0);
    ASSERT_TRUE(WriteFile(mirror() + "/vantel", program));
    EXPECT_NE(RunSign({"release", key(), mirror(), "--expires-in", "0"}), 0);
    EXPECT_NE(RunSign({"release", key(), mirror(), "--expires-in", "ten"}), 0);
    EXPECT_NE(RunSign({"release", dir.filePath("keys/update.pub"), mirror()}), 0);
    // After all four refusals the document is still byte for byte the fixture's, and no signature
    // of it was written.
    EXPECT_EQ(document(), QByteArray(kDocument));
    EXPECT_FALSE(QFile::exists(mirror() + "/vantel_cfg.xml.sig"));
}

// refusal is text the tool's error output must contain; nullptr means the release must be written
// and signed.
struct TemplateCase {
    const char* name;
    const char* document;
    const char* refusal; // what the refusal says; nullptr: the release is written and signed
};

// The document as a publisher may have left it: the release goes into the element the
// launcher's reader takes, never into a comment, and a document that reader would not use is
// refused with the folder left as it was.
class SignReleaseTemplateTest : public SignReleaseTest,
                                public ::testing::WithParamInterface<TemplateCase> {};

// Writes the row's document, runs release, and then either checks the refusal and the untouched
// folder or reads the result with the launcher's own reader.
TEST_P(SignReleaseTemplateTest, WritesTheReleaseTheLauncherReadsOrNothing) {
    const TemplateCase& row = GetParam();
    ASSERT_TRUE(WriteFile(mirror() + "/vantel_cfg.xml", row.document));
    // Taken after the row's document is written, so a refusal must leave both it and the build
    // exactly as they are here.
    const auto before = Entries(mirror());

    const ToolRun run = RunTool({"release", key(), mirror()});

    if (row.refusal) {
        EXPECT_GT(run.exitCode, 0);
        EXPECT_TRUE(run.err.contains(row.refusal)) << run.err.toStdString();
        EXPECT_EQ(Entries(mirror()), before);
        return;
    }
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // ReadDownloadedConfigDocument is the reader the test treats as the launcher's, so the release
    // must be one it accepts and returns.
    vantel::RemoteConfigValues config;
    QString version;
    std::optional<vantel::VantelRelease> release;
    ASSERT_EQ(vantel::ReadDownloadedConfigDocument(document(), config, version, &release),
              vantel::DownloadedConfigResult::Read)
        << document().toStdString();
    ASSERT_TRUE(release) << document().toStdString();
    EXPECT_EQ(release->size, uint64_t(program.size()));
    EXPECT_EQ(release->sha256, QCryptographicHash::hash(program, QCryptographicHash::Sha256));
    // The commented-out element in the first row has serial 9999999999; a serial that high would
    // mean the tool read the comment.
    EXPECT_LT(release->serial, 9999999999u) << "the serial of a comment was taken";
    // Apart from the element's own line, the document is the publisher's, comment and all.
    QByteArray rest = document();
    // Finds the written element by its serial, so the comment's element with another serial is
    // never matched.
    const qsizetype at =
        rest.indexOf("<VantelRelease serial=\"" + QByteArray::number(release->serial));
    ASSERT_GE(at, 0);
    // Cuts from the element's start through its "/>\n" ending (3 bytes); what remains must equal
    // the row's document exactly, so the element was added on a line of its own and nothing else
    // was touched.
    rest.remove(at, rest.indexOf("/>\n", at) + 3 - at);
    EXPECT_EQ(rest, QByteArray(row.document));
    // The rewritten document is signed, and its signature verifies.
    EXPECT_EQ(RunSign({"verify", dir.filePath("keys/update.pub"), mirror() + "/vantel_cfg.xml"}),
              0);
}

// One row the tool writes into, past an element in a comment, and five it must refuse: unreadable
// XML, no OfficeNet, a root only inside a comment, an element that breaks its rule, and a serial
// at the largest 64-bit value.
INSTANTIATE_TEST_SUITE_P(
    Templates, SignReleaseTemplateTest,
    ::testing::Values(
        TemplateCase{
            .name = "element_in_comment",
            .document =
                "<?xml version=\"1.0\"?>\n<VantelCfg>\n"
                "<!-- retired: <VantelRelease serial=\"9999999999\" size=\"1\" "
                "sha256=\"0000000000000000000000000000000000000000000000000000000000000000\"/> "
                "-->\n<OfficeNet url=\"http://office/\"/>\n</VantelCfg>\n",
            .refusal = nullptr},
        TemplateCase{.name = "not_well_formed",
                     .document = "<VantelCfg>\n<OfficeNet url=\"http://office/>\n</VantelCfg>\n",
                     .refusal = "cannot read"},
        TemplateCase{
            .name = "no_office_net",
            .document = "<VantelCfg>\n<VantelNewVersion strversion=\"2\"/>\n</VantelCfg>\n",
            .refusal = "OfficeNet"},
        TemplateCase{.name = "root_only_in_a_comment",
                     .document = "<?xml version=\"1.0\"?>\n<!-- <VantelCfg>\n</VantelCfg> -->\n",
                     .refusal = "OfficeNet"},
        TemplateCase{
            .name = "release_element_breaks_its_rule",
            .document =
                "<VantelCfg>\n<OfficeNet url=\"http://office/\"/>\n"
                "<VantelRelease serial=\"1\" size=\"0\" "
                "sha256=\"0000000000000000000000000000000000000000000000000000000000000000\"/>\n"
                "</VantelCfg>\n",
            .refusal = "cannot read"},
        TemplateCase{
            .name = "serial_at_its_largest",
            .document =
                "<VantelCfg>\n<OfficeNet url=\"http://office/\"/>\n"
                "<VantelRelease serial=\"18446744073709551615\" size=\"1\" "
                "sha256=\"0000000000000000000000000000000000000000000000000000000000000000\"/>\n"
                "</VantelCfg>\n",
            .refusal = "largest"}),
    vantel::test::CaseName());

// days is given as --expires-in; 0 means the option is left out.
struct SummaryCase {
    const char* name;
    int days; // --expires-in DAYS; 0: none given
};

// The line release prints says what the document now offers, its expiry included: a publisher
// who asked for none sees so, and one who did sees the date by which to sign again.
class SignReleaseSummaryTest : public SignReleaseTest,
                               public ::testing::WithParamInterface<SummaryCase> {};

// Runs release with or without an expiry, reads the element back, and compares the one line
// printed on standard output with what the document now holds.
TEST_P(SignReleaseSummaryTest, SaysWhatWasWrittenAndUntilWhen) {
    const SummaryCase& row = GetParam();
    QStringList arguments{"release", key(), mirror()};
    if (row.days > 0)
        arguments << "--expires-in" << QString::number(row.days);
    // before and after bracket the run, so the expiry must lie in the lifetime added to one of the
    // two, e.g. 30 days adds 2592000 seconds to each bound.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const ToolRun run = RunTool(arguments);
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    vantel::RemoteConfigValues config;
    QString version;
    std::optional<vantel::VantelRelease> release;
    ASSERT_EQ(vantel::ReadDownloadedConfigDocument(document(), config, version, &release),
              vantel::DownloadedConfigResult::Read);
    ASSERT_TRUE(release);
    QByteArray expiry = "no expiry";
    if (row.days > 0) {
        ASSERT_TRUE(release->expires);
        // The cast keeps the product 64-bit: 36500 days is 3153600000 seconds, more than a 32-bit
        // int holds.
        const qint64 lifetime = qint64(row.days) * 86400;
        EXPECT_GE(*release->expires, before + lifetime);
        EXPECT_LE(*release->expires, after + lifetime);
        // The expected text is "expires ", the UTC date and time as yyyy-MM-dd HH:mm:ss, " UTC",
        // and the raw seconds in parentheses.
        expiry = "expires " +
                 QDateTime::fromSecsSinceEpoch(*release->expires, Qt::UTC)
                     .toString("yyyy-MM-dd HH:mm:ss")
                     .toUtf8() +
                 " UTC (" + QByteArray::number(*release->expires) + ")";
    } else {
        EXPECT_FALSE(release->expires);
    }
    // The whole standard output must be exactly one line: the serial, the byte count, the hex
    // SHA-256 and the expiry text, ending in a newline.
    EXPECT_EQ(run.out, "release " + QByteArray::number(release->serial) + ": " +
                           QByteArray::number(program.size()) + " bytes, sha256 " +
                           QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex() +
                           ", " + expiry + "\n");
}

// Three rows: no expiry, 30 days, and 36500 days, whose expiry in seconds is past what 32 bits can
// hold.
INSTANTIATE_TEST_SUITE_P(Expiries, SignReleaseSummaryTest,
                         ::testing::Values(SummaryCase{"no_expires_in", 0},
                                           SummaryCase{"expires_in_30_days", 30},
                                           SummaryCase{"expires_in_36500_days", 36500}),
                         vantel::test::CaseName());

} // namespace
