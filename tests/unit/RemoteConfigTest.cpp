#include "config/RemoteConfig.h"

#include "CaseName.h"
#include "TempHome.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

TEST(BuiltInConfig, HoldsTheShippedValues) {
    RemoteConfigValues config;
    ReadBuiltInConfig(config);
    EXPECT_EQ(config.GameName, "tavo");
    EXPECT_EQ(config.PlatformName, "sirel");
    EXPECT_EQ(config.MsgLv, "0");
    EXPECT_EQ(config.FlashHide, "0");
    EXPECT_EQ(config.RECT1_L, "307");
    EXPECT_EQ(config.RECT8_B, "495");
    EXPECT_EQ(config.TitleName, QString::fromUtf8("Orvane游戏登录器"));
    EXPECT_EQ(config.UpdatingText, QString::fromUtf8("正在更新中。。。"));
    EXPECT_TRUE(config.StaticText.endsWith(QString::fromUtf8("输入\"yes\"")));
    EXPECT_TRUE(config.GuestReg.endsWith("/public/reg?refer=/tavo/&gameid=20"));
    EXPECT_TRUE(config.VantelMain.endsWith("/tavo/login/index.html"));
    EXPECT_TRUE(config.CDNPathDir.endsWith("/tavo/config/vantel/zh_cn/"));
    EXPECT_EQ(config.CDNPathDir, config.CurServerPathDir);
    EXPECT_EQ(config.CDNPathDir, config.Server1PathDir);
    EXPECT_FALSE(config.VantelNewVersion.isEmpty());
}

TEST(BuiltInConfig, EveryFieldIsSet) {
    RemoteConfigValues config;
    ReadBuiltInConfig(config);
    const QString fields[] = {
        config.OfficeNet,  config.PayCenter,       config.GameForum,        config.CustomSystem,
        config.TipName,    config.MessageName,     config.MessageText,      config.MessageText2,
        config.RefushName, config.ClearConentName, config.FlashSettingName, config.ShowWindowName,
        config.ExitName,   config.ClearIEBufName,  config.ClearFlashName,   config.BtnClearName,
        config.RECT7_T};
    for (const QString& value : fields)
        EXPECT_FALSE(value.isEmpty());
}

struct BuiltInCase {
    const char* name;
    const char* document;
    // What the fields must read afterwards, starting from kBefore.
    QString GameName;
    QString TipName;
};

const char kBefore[] = "before";

class BuiltInDocumentTest : public ::testing::TestWithParam<BuiltInCase> {};

TEST_P(BuiltInDocumentTest, FollowsTheLookupRules) {
    RemoteConfigValues config;
    config.GameName = kBefore;
    config.TipName = kBefore;
    ReadBuiltInConfigDocument(GetParam().document, config);
    EXPECT_EQ(config.GameName, GetParam().GameName);
    EXPECT_EQ(config.TipName, GetParam().TipName);
}

const BuiltInCase kBuiltInCases[] = {
    {"Plain", "<Cfg><GameName name=\"g\"/><TipName name=\"t\"/></Cfg>", "g", "t"},
    {"WithBomAndDeclaration",
     "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!-- c -->\r\n<VantelCfg>\r\n"
     "<GameName name=\"g\"/></VantelCfg>",
     "g", kBefore},
    {"AnyRootName", "<Other><GameName name=\"g\"/></Other>", "g", kBefore},
    {"MissingAttributeKeeps", "<Cfg><GameName text=\"g\"/></Cfg>", kBefore, kBefore},
    {"EmptyAttributeEmpties", "<Cfg><GameName name=\"\"/></Cfg>", "", kBefore},
    {"FirstElementCounts", "<Cfg><GameName name=\"a\"/><GameName name=\"b\"/></Cfg>", "a", kBefore},
    {"CaseMatters", "<Cfg><gamename name=\"g\"/><GameName Name=\"g\"/></Cfg>", kBefore, kBefore},
    {"Entities", "<Cfg><TipName name=\"&quot;yes&quot; &amp; &lt;\"/></Cfg>", kBefore,
     "\"yes\" & <"},
    {"NestedDeeperIgnored", "<Cfg><X><GameName name=\"g\"/></X></Cfg>", kBefore, kBefore},
    {"NoElements", "<!-- nothing -->", kBefore, kBefore},
    {"Empty", "", kBefore, kBefore},
    {"NotWellFormedKeepsAll", "<Cfg><GameName name=\"g\"/><TipName name=\"t\"", kBefore, kBefore},
    {"Garbage", "\x01\x02\xff<<<>>>", kBefore, kBefore},
};

INSTANTIATE_TEST_SUITE_P(Documents, BuiltInDocumentTest, ::testing::ValuesIn(kBuiltInCases),
                         vantel::test::CaseName());

struct DownloadedCase {
    const char* name;
    QByteArray document;
    DownloadedConfigResult result;
    QString OfficeNet;
    QString PayCenter;
    QString offeredVersion;
};

class DownloadedDocumentTest : public ::testing::TestWithParam<DownloadedCase> {};

TEST_P(DownloadedDocumentTest, ChangesOnlyTheAddressesAndTheOffer) {
    RemoteConfigValues config;
    config.OfficeNet = "built-in office";
    config.PayCenter = "built-in pay";
    config.GameName = "tavo";
    config.CDNPathDir = "http://mirror/";
    QString offered = "unset";
    const RemoteConfigValues before = config;

    EXPECT_EQ(ReadDownloadedConfigDocument(GetParam().document, config, offered),
              GetParam().result);
    EXPECT_EQ(config.OfficeNet, GetParam().OfficeNet);
    EXPECT_EQ(config.PayCenter, GetParam().PayCenter);
    EXPECT_EQ(offered, GetParam().offeredVersion);
    EXPECT_EQ(config.GameName, before.GameName);
    EXPECT_EQ(config.CDNPathDir, before.CDNPathDir);
}

const DownloadedCase kDownloadedCases[] = {
    {"Full",
     "<VantelCfg><OfficeNet url=\"o\"/><PayCenter url=\"p\"/>"
     "<VantelNewVersion strversion=\"2.0\"/></VantelCfg>",
     DownloadedConfigResult::Read, "o", "p", "2.0"},
    {"OfficeNetLast",
     "<C><PayCenter url=\"p\"/><VantelNewVersion strversion=\"2\"/><OfficeNet url=\"o\"/></C>",
     DownloadedConfigResult::Read, "o", "p", "2"},
    {"OfficeNetWithoutUrlStillReadsTheRest", "<C><OfficeNet/><PayCenter url=\"p\"/></C>",
     DownloadedConfigResult::Read, "built-in office", "p", "unset"},
    {"EmptyAddressEmpties", "<C><OfficeNet url=\"o\"/><PayCenter url=\"\"/></C>",
     DownloadedConfigResult::Read, "o", "", "unset"},
    {"NoOfficeNetUsesNothing", "<C><PayCenter url=\"p\"/><VantelNewVersion strversion=\"2\"/></C>",
     DownloadedConfigResult::NoOfficeNet, "built-in office", "built-in pay", "unset"},
    {"CannotChangeOtherFields",
     "<C><OfficeNet url=\"o\"/><GameName name=\"x\"/><CDNPathDir url=\"http://evil/\"/></C>",
     DownloadedConfigResult::Read, "o", "built-in pay", "unset"},
    {"HtmlPage", "<html><body>Not found</body></html>", DownloadedConfigResult::NoOfficeNet,
     "built-in office", "built-in pay", "unset"},
    {"Truncated", "<C><OfficeNet url=\"o\"/><PayCenter url=\"p\"",
     DownloadedConfigResult::Unreadable, "built-in office", "built-in pay", "unset"},
    {"NestedDeepEnoughToExhaustTheStack",
     "<C><OfficeNet url=\"o\"/>" + QByteArray("<a>").repeated(200000) + "</C>",
     DownloadedConfigResult::Unreadable, "built-in office", "built-in pay", "unset"},
    // What the parser skips must count for nothing in the nesting check: neither the end tags
    // nor the quotes hidden in it may let a deep nest through.
    {"EndTagsInACommentHideADeepNest",
     "<VantelCfg><OfficeNet url=\"http://x/\"/><!--" + QByteArray("</").repeated(70000) + "-->" +
         QByteArray("<a>").repeated(70000),
     DownloadedConfigResult::Unreadable, "built-in office", "built-in pay", "unset"},
    {"QuoteInACommentHidesADeepNest",
     "<r><!-- <x a=\" -->" + QByteArray("<a>").repeated(100000) + "<b c=\"\"/>",
     DownloadedConfigResult::Unreadable, "built-in office", "built-in pay", "unset"},
    {"EndTagsInCdataHideADeepNest",
     "<r><OfficeNet url=\"o\"/><![CDATA[" + QByteArray("</").repeated(100000) + "]]>" +
         QByteArray("<a>").repeated(100000),
     DownloadedConfigResult::Unreadable, "built-in office", "built-in pay", "unset"},
    {"EndTagsInAProcessingInstructionHideADeepNest",
     "<r><OfficeNet url=\"o\"/><?pi " + QByteArray("</").repeated(100000) + "?>" +
         QByteArray("<a>").repeated(100000),
     DownloadedConfigResult::Unreadable, "built-in office", "built-in pay", "unset"},
    {"EndTagsInADoctypeHideADeepNest",
     "<!DOCTYPE r [ <!ELEMENT r ANY> [" + QByteArray("</").repeated(100000) + "] ]><r>" +
         QByteArray("<a>").repeated(100000),
     DownloadedConfigResult::Unreadable, "built-in office", "built-in pay", "unset"},
    {"EndTagsInADeclarationHideADeepNest",
     "<r><!ELEMENT " + QByteArray("</").repeated(100000) + ">" + QByteArray("<a>").repeated(100000),
     DownloadedConfigResult::Unreadable, "built-in office", "built-in pay", "unset"},
    // Markup the parser skips holds no elements: a document around it reads normally.
    {"TagsInACommentAreNoNesting",
     "<r><!-- " + QByteArray("<a>").repeated(100) + " --><OfficeNet url=\"o\"/></r>",
     DownloadedConfigResult::Read, "o", "built-in pay", "unset"},
    {"TagsInCdataAreNoNesting",
     "<r><![CDATA[" + QByteArray("<a>").repeated(100) + "]]><OfficeNet url=\"o\"/></r>",
     DownloadedConfigResult::Read, "o", "built-in pay", "unset"},
    {"TagsInADoctypeAreNoNesting",
     "<!DOCTYPE r [ [" + QByteArray("<a>").repeated(100) + "] ]><r><OfficeNet url=\"o\"/></r>",
     DownloadedConfigResult::Read, "o", "built-in pay", "unset"},
    {"TagsInAttributeValuesAreNoNesting",
     "<r><OfficeNet url=\"" + QByteArray("<a>").repeated(100) + "\"/></r>",
     DownloadedConfigResult::Read, QString("<a>").repeated(100), "built-in pay", "unset"},
    {"QuotesInTextAreText", "<r>it's \"<OfficeNet url='o'/><PayCenter url=\"p\"/></r>",
     DownloadedConfigResult::Read, "o", "p", "unset"},
    {"NestingAtTheLimitIsRead",
     "<r><OfficeNet url=\"o\"/>" + QByteArray("<a>").repeated(31) +
         QByteArray("</a>").repeated(31) + "</r>",
     DownloadedConfigResult::Read, "o", "built-in pay", "unset"},
    {"NulEndsTheDocument",
     "<r><OfficeNet url=\"o\"/></r>" + QByteArray(1, '\0') + QByteArray("<a>").repeated(100000),
     DownloadedConfigResult::Read, "o", "built-in pay", "unset"},
    {"TooLarge", "<C><OfficeNet url=\"o\"/>" + QByteArray(kMaxDownloadedConfigBytes, ' ') + "</C>",
     DownloadedConfigResult::Unreadable, "built-in office", "built-in pay", "unset"},
};

INSTANTIATE_TEST_SUITE_P(Documents, DownloadedDocumentTest, ::testing::ValuesIn(kDownloadedCases),
                         vantel::test::CaseName());

TEST(DownloadedConfigFile, MissingOrEmptyPathIsUnreadable) {
    vantel::test::TempHome home;
    RemoteConfigValues config;
    QString offered;
    EXPECT_EQ(ReadDownloadedConfig({}, config, offered), DownloadedConfigResult::Unreadable);
    EXPECT_EQ(ReadDownloadedConfig(home.path() + "/absent.xml", config, offered),
              DownloadedConfigResult::Unreadable);
    ASSERT_TRUE(vantel::test::WriteFile(home.path() + "/cfg.ini", "<C><OfficeNet url=\"o\"/></C>"));
    EXPECT_EQ(ReadDownloadedConfig(home.path() + "/cfg.ini", config, offered),
              DownloadedConfigResult::Read);
    EXPECT_EQ(config.OfficeNet, "o");
}

// The VantelRelease element of a downloaded document: read exactly, or the whole document is
// refused.
struct ReleaseCase {
    const char* name;
    QByteArray element;
    DownloadedConfigResult result;
    std::optional<VantelRelease> release;
};

const QByteArray kHash(64, 'b');

VantelRelease MakeRelease(uint64_t serial, uint64_t size, std::optional<int64_t> expires = {}) {
    return {serial, size, QByteArray::fromHex(kHash), expires};
}

class ReleaseElementTest : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleaseElementTest, IsReadExactlyOrRefusesTheDocument) {
    RemoteConfigValues config;
    config.OfficeNet = "built-in office";
    QString offered;
    std::optional<VantelRelease> release = MakeRelease(1, 1);
    const QByteArray document =
        "<VantelCfg><OfficeNet url=\"o\"/>" + GetParam().element + "</VantelCfg>";

    EXPECT_EQ(ReadDownloadedConfigDocument(document, config, offered, &release), GetParam().result);
    EXPECT_EQ(release, GetParam().release);
    if (GetParam().result == DownloadedConfigResult::Unreadable) {
        EXPECT_EQ(config.OfficeNet, "built-in office");
    }
}

const ReleaseCase kReleaseCases[] = {
    {"none", "", DownloadedConfigResult::Read, std::nullopt},
    {"plain", "<VantelRelease serial=\"1765630000\" size=\"4096\" sha256=\"" + kHash + "\"/>",
     DownloadedConfigResult::Read, MakeRelease(1765630000, 4096)},
    {"with_expiry",
     "<VantelRelease expires=\"1800000000\" sha256=\"" + kHash + "\" size=\"1\" serial=\"0\"/>",
     DownloadedConfigResult::Read, MakeRelease(0, 1, 1800000000)},
    {"largest_serial",
     "<VantelRelease serial=\"18446744073709551615\" size=\"1\" sha256=\"" + kHash + "\"/>",
     DownloadedConfigResult::Read, MakeRelease(UINT64_MAX, 1)},
    {"first_element_counts",
     "<VantelRelease serial=\"2\" size=\"3\" sha256=\"" + kHash +
         "\"/><VantelRelease serial=\"9\"/>",
     DownloadedConfigResult::Read, MakeRelease(2, 3)},
    {"serial_overflows",
     "<VantelRelease serial=\"18446744073709551616\" size=\"1\" sha256=\"" + kHash + "\"/>",
     DownloadedConfigResult::Unreadable, std::nullopt},
    {"serial_signed", "<VantelRelease serial=\"+5\" size=\"1\" sha256=\"" + kHash + "\"/>",
     DownloadedConfigResult::Unreadable, std::nullopt},
    {"serial_with_blank", "<VantelRelease serial=\" 5\" size=\"1\" sha256=\"" + kHash + "\"/>",
     DownloadedConfigResult::Unreadable, std::nullopt},
    {"serial_missing", "<VantelRelease size=\"1\" sha256=\"" + kHash + "\"/>",
     DownloadedConfigResult::Unreadable, std::nullopt},
    {"size_zero", "<VantelRelease serial=\"5\" size=\"0\" sha256=\"" + kHash + "\"/>",
     DownloadedConfigResult::Unreadable, std::nullopt},
    {"size_beyond_the_update_limit",
     "<VantelRelease serial=\"5\" size=\"268435457\" sha256=\"" + kHash + "\"/>",
     DownloadedConfigResult::Unreadable, std::nullopt},
    {"hash_upper_case",
     "<VantelRelease serial=\"5\" size=\"1\" sha256=\"" + kHash.toUpper() + "\"/>",
     DownloadedConfigResult::Unreadable, std::nullopt},
    {"hash_short", "<VantelRelease serial=\"5\" size=\"1\" sha256=\"" + kHash.left(63) + "\"/>",
     DownloadedConfigResult::Unreadable, std::nullopt},
    {"expiry_empty",
     "<VantelRelease serial=\"5\" size=\"1\" sha256=\"" + kHash + "\" expires=\"\"/>",
     DownloadedConfigResult::Unreadable, std::nullopt},
    {"expiry_negative",
     "<VantelRelease serial=\"5\" size=\"1\" sha256=\"" + kHash + "\" expires=\"-1\"/>",
     DownloadedConfigResult::Unreadable, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Elements, ReleaseElementTest, ::testing::ValuesIn(kReleaseCases),
                         vantel::test::CaseName());

struct VerdictCase {
    const char* name;
    std::optional<VantelRelease> release;
    std::optional<uint64_t> highest;
    ReleaseVerdict verdict;
};

class ReleaseVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(ReleaseVerdictTest, RefusesOlderAndExpiredDocuments) {
    constexpr int64_t kNow = 1000;
    EXPECT_EQ(JudgeRelease(GetParam().release, GetParam().highest, kNow), GetParam().verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Releases, ReleaseVerdictTest,
    ::testing::Values(
        VerdictCase{"first_release", MakeRelease(5, 1), std::nullopt, ReleaseVerdict::Accepted},
        VerdictCase{"higher_serial", MakeRelease(6, 1), 5, ReleaseVerdict::Accepted},
        VerdictCase{"equal_serial", MakeRelease(5, 1), 5, ReleaseVerdict::Accepted},
        VerdictCase{"lower_serial", MakeRelease(4, 1), 5, ReleaseVerdict::Older},
        VerdictCase{"no_release_before_any", std::nullopt, std::nullopt, ReleaseVerdict::Accepted},
        VerdictCase{"no_release_after_one", std::nullopt, 5, ReleaseVerdict::Older},
        VerdictCase{"expires_now", MakeRelease(5, 1, 1000), 5, ReleaseVerdict::Accepted},
        VerdictCase{"expired", MakeRelease(5, 1, 999), 5, ReleaseVerdict::Expired},
        // Older wins over expired: either way refused, and the reason that lasts is named.
        VerdictCase{"lower_and_expired", MakeRelease(4, 1, 999), 5, ReleaseVerdict::Older}),
    vantel::test::CaseName());

} // namespace
