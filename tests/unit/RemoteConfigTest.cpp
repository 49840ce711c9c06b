// The configuration documents: the one built into the launcher, and a downloaded one, which
// may change only the web addresses and the offer, and whose release element is read exactly.
#include "config/RemoteConfig.h"

#include "CaseName.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

// ReadBuiltInConfig fills the values from the document built into the launcher. The checks pin
// some values exactly and others only by how they end, which leaves the start of each address free
// to change.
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
    // The three path directories must come out identical, so a change to one built-in path has to
    // be made to the others as well.
    EXPECT_EQ(config.CDNPathDir, config.CurServerPathDir);
    EXPECT_EQ(config.CDNPathDir, config.Server1PathDir);
    EXPECT_FALSE(config.VantelNewVersion.isEmpty());
}

// Only requires these fields to be non-empty, so their text may change without breaking the test.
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

// A document for ReadBuiltInConfigDocument and the values GameName and TipName must hold after it.
// A row expecting kBefore means the reader left that field alone.
struct BuiltInCase {
    const char* name;
    const char* document;
    // What the fields must read afterwards, starting from kBefore.
    QString GameName;
    QString TipName;
};

// Preset into both fields so that an untouched field, which keeps this text, can be told apart
// from one that was set to empty.
const char kBefore[] = "before";

class BuiltInDocumentTest : public ::testing::TestWithParam<BuiltInCase> {};

TEST_P(BuiltInDocumentTest, FollowsTheLookupRules) {
    RemoteConfigValues config;
    config.GameName = kBefore;
    config.TipName = kBefore;
    // Any result of the call is not checked; each row judges the reader only by the two fields.
    ReadBuiltInConfigDocument(GetParam().document, config);
    EXPECT_EQ(config.GameName, GetParam().GameName);
    EXPECT_EQ(config.TipName, GetParam().TipName);
}

// Together the rows give the lookup rules. A field comes from the name attribute of the first
// element with exactly that name, case included, directly under the root, whatever the root is
// called, with entities decoded. A missing attribute keeps the old value, while an empty one
// empties it. A document that fails to parse changes nothing, not even a field whose element was
// complete before the error, as not_well_formed_keeps_all shows for GameName.
const BuiltInCase kBuiltInCases[] = {
    {"plain", "<Cfg><GameName name=\"g\"/><TipName name=\"t\"/></Cfg>", "g", "t"},
    {"with_bom_and_declaration",
     "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!-- c -->\r\n<VantelCfg>\r\n"
     "<GameName name=\"g\"/></VantelCfg>",
     "g", kBefore},
    {"any_root_name", "<Other><GameName name=\"g\"/></Other>", "g", kBefore},
    {"missing_attribute_keeps", "<Cfg><GameName text=\"g\"/></Cfg>", kBefore, kBefore},
    {"empty_attribute_empties", "<Cfg><GameName name=\"\"/></Cfg>", "", kBefore},
    {"first_element_counts", "<Cfg><GameName name=\"a\"/><GameName name=\"b\"/></Cfg>", "a",
     kBefore},
    {"case_matters", "<Cfg><gamename name=\"g\"/><GameName Name=\"g\"/></Cfg>", kBefore, kBefore},
    {"entities", "<Cfg><TipName name=\"&quot;yes&quot; &amp; &lt;\"/></Cfg>", kBefore,
     "\"yes\" & <"},
    {"nested_deeper_ignored", "<Cfg><X><GameName name=\"g\"/></X></Cfg>", kBefore, kBefore},
    {"no_elements", "<!-- nothing -->", kBefore, kBefore},
    {"empty", "", kBefore, kBefore},
    {"not_well_formed_keeps_all", "<Cfg><GameName name=\"g\"/><TipName name=\"t\"", kBefore,
     kBefore},
    {"garbage", "\x01\x02\xff<<<>>>", kBefore, kBefore},
};

INSTANTIATE_TEST_SUITE_P(Documents, BuiltInDocumentTest, ::testing::ValuesIn(kBuiltInCases),
                         vantel::test::CaseName());

// A downloaded document, the result ReadDownloadedConfigDocument must report for it, and what
// OfficeNet, PayCenter and the offered version must hold afterwards. The test presets these to
// built-in office, built-in pay and unset, so a row expecting those values means nothing was
// applied.
struct DownloadedCase {
    const char* name;
    QByteArray document;
    DownloadedConfigResult result;
    QString OfficeNet;
    QString PayCenter;
    QString offeredVersion;
};

class DownloadedDocumentTest : public ::testing::TestWithParam<DownloadedCase> {};

// Besides the three values a download may change, GameName and CDNPathDir are compared with a copy
// taken before the call. This shows the download cannot touch them, even when the document names
// them, as in cannot_change_other_fields.
TEST_P(DownloadedDocumentTest, ChangesOnlyTheAddressesAndTheOffer) {
    RemoteConfigValues config;
    config.OfficeNet = "built-in office";
    config.PayCenter = "built-in pay";
    config.GameName = "tavo";
    config.CDNPathDir = "http://mirror/";
    // Stays "unset" unless the reader writes an offered version, so rows without VantelNewVersion,
    // or refused ones, expect it unchanged.
    QString offered = "unset";
    const RemoteConfigValues before = config;

    // The result decides whether anything is applied. In every NoOfficeNet or Unreadable row, all
    // three values keep their preset text.
    EXPECT_EQ(ReadDownloadedConfigDocument(GetParam().document, config, offered),
              GetParam().result);
    EXPECT_EQ(config.OfficeNet, GetParam().OfficeNet);
    EXPECT_EQ(config.PayCenter, GetParam().PayCenter);
    EXPECT_EQ(offered, GetParam().offeredVersion);
    EXPECT_EQ(config.GameName, before.GameName);
    EXPECT_EQ(config.CDNPathDir, before.CDNPathDir);
}

// A document is used only when it has an OfficeNet element, in any position. That element without
// a url still counts and leaves OfficeNet as it was, and an empty url empties a field. An HTML
// error page reads as NoOfficeNet, not Unreadable. Apostrophes and quotes in text do not open an
// attribute value, so later elements are still found. Tags inside comments, CDATA, a doctype or an
// attribute value add no nesting, and an attribute value comes back as written.
const DownloadedCase kDownloadedCases[] = {
    {.name = "full",
     .document = "<VantelCfg><OfficeNet url=\"o\"/><PayCenter url=\"p\"/><VantelNewVersion "
                 "strversion=\"2.0\"/></VantelCfg>",
     .result = DownloadedConfigResult::Read,
     .OfficeNet = "o",
     .PayCenter = "p",
     .offeredVersion = "2.0"},
    {.name = "office_net_last",
     .document =
         "<C><PayCenter url=\"p\"/><VantelNewVersion strversion=\"2\"/><OfficeNet url=\"o\"/></C>",
     .result = DownloadedConfigResult::Read,
     .OfficeNet = "o",
     .PayCenter = "p",
     .offeredVersion = "2"},
    {.name = "office_net_without_url_still_reads_the_rest",
     .document = "<C><OfficeNet/><PayCenter url=\"p\"/></C>",
     .result = DownloadedConfigResult::Read,
     .OfficeNet = "built-in office",
     .PayCenter = "p",
     .offeredVersion = "unset"},
    {.name = "empty_address_empties",
     .document = "<C><OfficeNet url=\"o\"/><PayCenter url=\"\"/></C>",
     .result = DownloadedConfigResult::Read,
     .OfficeNet = "o",
     .PayCenter = "",
     .offeredVersion = "unset"},
    {.name = "no_office_net_uses_nothing",
     .document = "<C><PayCenter url=\"p\"/><VantelNewVersion strversion=\"2\"/></C>",
     .result = DownloadedConfigResult::NoOfficeNet,
     .OfficeNet = "built-in office",
     .PayCenter = "built-in pay",
     .offeredVersion = "unset"},
    {.name = "cannot_change_other_fields",
     .document =
         "<C><OfficeNet url=\"o\"/><GameName name=\"x\"/><CDNPathDir url=\"http://evil/\"/></C>",
     .result = DownloadedConfigResult::Read,
     .OfficeNet = "o",
     .PayCenter = "built-in pay",
     .offeredVersion = "unset"},
    {.name = "html_page",
     .document = "<html><body>Not found</body></html>",
     .result = DownloadedConfigResult::NoOfficeNet,
     .OfficeNet = "built-in office",
     .PayCenter = "built-in pay",
     .offeredVersion = "unset"},
    {.name = "truncated",
     .document = "<C><OfficeNet url=\"o\"/><PayCenter url=\"p\"",
     .result = DownloadedConfigResult::Unreadable,
     .OfficeNet = "built-in office",
     .PayCenter = "built-in pay",
     .offeredVersion = "unset"},
    {.name = "nested_deep_enough_to_exhaust_the_stack",
     .document = "<C><OfficeNet url=\"o\"/>" + QByteArray("<a>").repeated(200000) + "</C>",
     .result = DownloadedConfigResult::Unreadable,
     .OfficeNet = "built-in office",
     .PayCenter = "built-in pay",
     .offeredVersion = "unset"},
    // What the parser skips must count for nothing in the nesting check: neither the end tags
    // nor the quotes hidden in it may let a deep nest through.
    {.name = "end_tags_in_a_comment_hide_a_deep_nest",
     .document = "<VantelCfg><OfficeNet url=\"http://x/\"/><!--" +
                 QByteArray("</").repeated(70000) + "-->" + QByteArray("<a>").repeated(70000),
     .result = DownloadedConfigResult::Unreadable,
     .OfficeNet = "built-in office",
     .PayCenter = "built-in pay",
     .offeredVersion = "unset"},
    {.name = "quote_in_a_comment_hides_a_deep_nest",
     .document = "<r><!-- <x a=\" -->" + QByteArray("<a>").repeated(100000) + "<b c=\"\"/>",
     .result = DownloadedConfigResult::Unreadable,
     .OfficeNet = "built-in office",
     .PayCenter = "built-in pay",
     .offeredVersion = "unset"},
    {.name = "end_tags_in_cdata_hide_a_deep_nest",
     .document = "<r><OfficeNet url=\"o\"/><![CDATA[" + QByteArray("</").repeated(100000) + "]]>" +
                 QByteArray("<a>").repeated(100000),
     .result = DownloadedConfigResult::Unreadable,
     .OfficeNet = "built-in office",
     .PayCenter = "built-in pay",
     .offeredVersion = "unset"},
    {.name = "end_tags_in_a_processing_instruction_hide_a_deep_nest",
     .document = "<r><OfficeNet url=\"o\"/><?pi " + QByteArray("</").repeated(100000) + "?>" +
                 QByteArray("<a>").repeated(100000),
     .result = DownloadedConfigResult::Unreadable,
     .OfficeNet = "built-in office",
     .PayCenter = "built-in pay",
     .offeredVersion = "unset"},
    {.name = "end_tags_in_a_doctype_hide_a_deep_nest",
     .document = "<!DOCTYPE r [ <!ELEMENT r ANY> [" + QByteArray("</").repeated(100000) +
                 "] ]><r>" + QByteArray("<a>").repeated(100000),
     .result = DownloadedConfigResult::Unreadable,
     .OfficeNet = "built-in office",
     .PayCenter = "built-in pay",
     .offeredVersion = "unset"},
    {.name = "end_tags_in_a_declaration_hide_a_deep_nest",
     .document = "<r><!ELEMENT " + QByteArray("</").repeated(100000) + ">" +
                 QByteArray("<a>").repeated(100000),
     .result = DownloadedConfigResult::Unreadable,
     .OfficeNet = "built-in office",
     .PayCenter = "built-in pay",
     .offeredVersion = "unset"},
    // Markup the parser skips holds no elements: a document around it reads normally.
    {.name = "tags_in_a_comment_are_no_nesting",
     .document = "<r><!-- " + QByteArray("<a>").repeated(100) + " --><OfficeNet url=\"o\"/></r>",
     .result = DownloadedConfigResult::Read,
     .OfficeNet = "o",
     .PayCenter = "built-in pay",
     .offeredVersion = "unset"},
    {.name = "tags_in_cdata_are_no_nesting",
     .document = "<r><![CDATA[" + QByteArray("<a>").repeated(100) + "]]><OfficeNet url=\"o\"/></r>",
     .result = DownloadedConfigResult::Read,
     .OfficeNet = "o",
     .PayCenter = "built-in pay",
     .offeredVersion = "unset"},
    {.name = "tags_in_a_doctype_are_no_nesting",
     .document =
         "<!DOCTYPE r [ [" + QByteArray("<a>").repeated(100) + "] ]><r><OfficeNet url=\"o\"/></r>",
     .result = DownloadedConfigResult::Read,
     .OfficeNet = "o",
     .PayCenter = "built-in pay",
     .offeredVersion = "unset"},
    {.name = "tags_in_attribute_values_are_no_nesting",
     .document = "<r><OfficeNet url=\"" + QByteArray("<a>").repeated(100) + "\"/></r>",
     .result = DownloadedConfigResult::Read,
     .OfficeNet = QString("<a>").repeated(100),
     .PayCenter = "built-in pay",
     .offeredVersion = "unset"},
    {.name = "quotes_in_text_are_text",
     .document = "<r>it's \"<OfficeNet url='o'/><PayCenter url=\"p\"/></r>",
     .result = DownloadedConfigResult::Read,
     .OfficeNet = "o",
     .PayCenter = "p",
     .offeredVersion = "unset"},
    {.name = "nesting_at_the_limit_is_read",
     .document = "<r><OfficeNet url=\"o\"/>" + QByteArray("<a>").repeated(31) +
                 QByteArray("</a>").repeated(31) + "</r>",
     .result = DownloadedConfigResult::Read,
     .OfficeNet = "o",
     .PayCenter = "built-in pay",
     .offeredVersion = "unset"},
    {.name = "nul_ends_the_document",
     .document =
         "<r><OfficeNet url=\"o\"/></r>" + QByteArray(1, '\0') + QByteArray("<a>").repeated(100000),
     .result = DownloadedConfigResult::Read,
     .OfficeNet = "o",
     .PayCenter = "built-in pay",
     .offeredVersion = "unset"},
    {.name = "too_large",
     .document = "<C><OfficeNet url=\"o\"/>" + QByteArray(kMaxDownloadedConfigBytes, ' ') + "</C>",
     .result = DownloadedConfigResult::Unreadable,
     .OfficeNet = "built-in office",
     .PayCenter = "built-in pay",
     .offeredVersion = "unset"},
};

// Unreadable takes precedence over a missing OfficeNet: quote_in_a_comment_hides_a_deep_nest and
// the doctype row have no OfficeNet yet are Unreadable. A root holding 31 nested elements, 32
// levels in all, is still read. A NUL byte ends the document, so the 100000 unclosed tags after it
// in nul_ends_the_document are never seen. too_large adds kMaxDownloadedConfigBytes spaces on top
// of the tags, which puts the document past the limit.
INSTANTIATE_TEST_SUITE_P(Documents, DownloadedDocumentTest, ::testing::ValuesIn(kDownloadedCases),
                         vantel::test::CaseName());

// The VantelRelease element of a downloaded document: read exactly, or the whole document is
// refused.
struct ReleaseCase {
    const char* name;
    QByteArray element;
    DownloadedConfigResult result;
    // Expected release afterwards: nullopt both when the document has no VantelRelease and when
    // the document is refused.
    std::optional<VantelRelease> release;
};

// 64 hex digits, which fromHex turns into the 32 bytes a parsed release holds; rows upper-case or
// shorten this text to test the hash rules.
const QByteArray kHash(64, 'b');

// Builds the release a row expects, with kHash as bytes; expires stays empty unless given.
VantelRelease MakeRelease(uint64_t serial, uint64_t size, std::optional<int64_t> expires = {}) {
    return {serial, size, QByteArray::fromHex(kHash), expires};
}

class ReleaseElementTest : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleaseElementTest, IsReadExactlyOrRefusesTheDocument) {
    RemoteConfigValues config;
    config.OfficeNet = "built-in office";
    QString offered;
    // Preset to serial 1 and size 1, which no row expects, so every nullopt row proves that the
    // reader clears it. This holds both when there is no element and when the document is refused.
    std::optional<VantelRelease> release = MakeRelease(1, 1);
    const QByteArray document =
        "<VantelCfg><OfficeNet url=\"o\"/>" + GetParam().element + "</VantelCfg>";

    // The fourth argument receives the release; the earlier table calls the reader without it.
    EXPECT_EQ(ReadDownloadedConfigDocument(document, config, offered, &release), GetParam().result);
    EXPECT_EQ(release, GetParam().release);
    // A refused release refuses the whole document: the OfficeNet element that precedes it is not
    // applied either.
    if (GetParam().result == DownloadedConfigResult::Unreadable) {
        EXPECT_EQ(config.OfficeNet, "built-in office");
    }
}

// Attribute order is free, serial 0 is accepted, and only the first VantelRelease counts. The
// serial must be present and fit in 64 bits, so one more than UINT64_MAX refuses the document, as
// do a sign or a leading blank. A size of zero, or one past the update limit, is refused. The hash
// must be exactly 64 lowercase hex digits. An expires attribute, when present, must be a
// non-empty, non-negative number.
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

} // namespace
