/*
 * Checks WithRelease, which takes a configuration document and a VantelRelease and returns the
 * whole document with the release's start tag written in, or nothing when it refuses. Each row
 * gives a document, the release's size and expiry, and the exact expected result, in which "@"
 * stands for kStartTag so the fixed serial, size and hash are not spelled out in every row. The
 * rows show that the first VantelRelease directly under the root has its start tag replaced in
 * place, with its content and every other byte kept. Look-alikes in comments, CDATA, attribute
 * values or deeper elements are passed over. With no such element, a new one goes just before the
 * root's end tag, followed by the document's own line break. Refused rows cover documents or
 * releases the reader would not take, and results too large to download.
 */
#include "config/ReleaseElement.h"

#include "CaseName.h"
#include "config/RemoteConfig.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

// The start tag every row's release gets, up to where it closes; "@" in an expected document.
constexpr char kStartTag[] =
    R"(<VantelRelease serial="1700000000" size="5000" )"
    R"(sha256="abababababababababababababababababababababababababababababababab")";
// One row: the input document and what WithRelease must return for it. The release itself is built
// in the test from the fixed serial and hash plus this row's size and expiry.
struct ReleaseElementCase {
    const char* name;
    const char* document;
    const char* edited; // the whole edited document, "@" for kStartTag; nullptr: refused
    // Without a value, no expires attribute is expected; with one, it follows the hash, as in
    // expiry_written. An old expires in the document is dropped either way, as element_replaced
    // shows.
    std::optional<int64_t> expires = std::nullopt;
    // Matches the size in kStartTag. A size the reader refuses, such as zero in
    // release_the_reader_refuses_not_written, makes WithRelease return nothing.
    uint64_t size = 5000;
    qsizetype paddedTo = 0; // "{pad}" in document grows to make the document this long
};

using vantel::test::PrintTo;

class WithReleaseTest : public ::testing::TestWithParam<ReleaseElementCase> {};

TEST_P(WithReleaseTest, WritesTheElementTheLaunchersReaderTakes) {
    const ReleaseElementCase& row = GetParam();
    QByteArray document = row.document;
    if (row.paddedTo > 0)
        document.replace("{pad}", QByteArray(row.paddedTo - document.size() + 5, ' '));
    // Serial and hash are the same for every row so that kStartTag can stand for the start tag;
    // the 32 hash bytes appear there as 64 lowercase hex digits.
    const VantelRelease release{.serial = 1700000000,
                                .size = row.size,
                                .sha256 = QByteArray(32, '\xab'),
                                .expires = row.expires};

    // The document goes in as raw bytes, and what comes back is the whole edited document, not
    // just the element.
    const std::optional<QByteArray> edited = WithRelease(document, release);

    if (!row.edited) {
        // The streamed text is built only when the check fails, that is when edited holds a value,
        // so the dereference never meets an empty optional.
        EXPECT_FALSE(edited) << edited->toStdString();
        return;
    }
    ASSERT_TRUE(edited);
    // replace edits the temporary copy of the expected text in place and turns every "@" into
    // kStartTag, so an expected document cannot use "@" for anything else.
    EXPECT_EQ(*edited, QByteArray(row.edited).replace("@", kStartTag));
}

// In element_breaking_its_rule_refused an existing element with a bad hash refuses the document
// instead of being overwritten. In too_large_once_edited_refused the padded input sits 16 bytes
// under kMaxDownloadedConfigBytes, which the added start tag alone outgrows, so only the edited
// size causes the refusal. The last argument names each instance after its row.
INSTANTIATE_TEST_SUITE_P(
    Documents, WithReleaseTest,
    ::testing::Values(
        ReleaseElementCase{
            .name = "element_replaced",
            .document =
                "<VantelCfg>\n<OfficeNet url=\"http://office/?a=1&amp;b=2\"/>\n"
                "<VantelRelease serial=\"1\" size=\"2\"\n"
                "sha256=\"0000000000000000000000000000000000000000000000000000000000000000\"\n"
                "    expires=\"5\" />\n"
                "</VantelCfg>\n",
            .edited = "<VantelCfg>\n<OfficeNet url=\"http://office/?a=1&amp;b=2\"/>\n@/>\n"
                      "</VantelCfg>\n"},
        ReleaseElementCase{
            .name = "element_with_content_keeps_content",
            .document =
                "<VantelCfg><OfficeNet url='http://office/'/>"
                "<VantelRelease serial='1' size='2'\n"
                "sha256='0000000000000000000000000000000000000000000000000000000000000000' >"
                "notes<!-- x -->"
                "</VantelRelease></VantelCfg>",
            .edited = "<VantelCfg><OfficeNet url='http://office/'/>@>notes<!-- x -->"
                      "</VantelRelease></VantelCfg>"},
        ReleaseElementCase{
            .name = "first_of_two_elements_replaced",
            .document =
                "<VantelCfg>\n<OfficeNet url=\"http://office/\"/>\n"
                "<VantelRelease serial=\"1\" size=\"2\"\n"
                "sha256=\"0000000000000000000000000000000000000000000000000000000000000000\"/>\n"
                "<VantelRelease serial=\"2\"/>\n</VantelCfg>\n",
            .edited = "<VantelCfg>\n<OfficeNet url=\"http://office/\"/>\n@/>\n"
                      "<VantelRelease serial=\"2\"/>\n</VantelCfg>\n"},
        ReleaseElementCase{.name = "element_in_comment_untouched_and_real_one_inserted",
                           .document = "<VantelCfg>\n<!-- <VantelRelease serial=\"1\"/> -->\n"
                                       "<OfficeNet url=\"http://office/\"/>\n</VantelCfg>\n",
                           .edited = "<VantelCfg>\n<!-- <VantelRelease serial=\"1\"/> -->\n"
                                     "<OfficeNet url=\"http://office/\"/>\n@/>\n</VantelCfg>\n"},
        ReleaseElementCase{.name = "element_inside_cdata",
                           .document = "<VantelCfg>\n<OfficeNet url=\"http://office/\"/>\n"
                                       "<![CDATA[<VantelRelease serial=\"1\"/></VantelCfg>]]>\n"
                                       "</VantelCfg>\n",
                           .edited = "<VantelCfg>\n<OfficeNet url=\"http://office/\"/>\n"
                                     "<![CDATA[<VantelRelease serial=\"1\"/></VantelCfg>]]>\n@/>\n"
                                     "</VantelCfg>\n"},
        ReleaseElementCase{.name = "element_in_attribute_value_untouched",
                           .document = "<VantelCfg>\n<OfficeNet url=\"http://office/<VantelRelease "
                                       "serial=1>\"/>\n</VantelCfg>\n",
                           .edited = "<VantelCfg>\n<OfficeNet url=\"http://office/<VantelRelease "
                                     "serial=1>\"/>\n@/>\n</VantelCfg>\n"},
        ReleaseElementCase{.name = "element_nested_deeper_untouched",
                           .document = "<VantelCfg>\n<Old><VantelRelease serial=\"1\"/></Old>\n"
                                       "<OfficeNet url=\"http://office/\"/>\n</VantelCfg>\n",
                           .edited = "<VantelCfg>\n<Old><VantelRelease serial=\"1\"/></Old>\n"
                                     "<OfficeNet url=\"http://office/\"/>\n@/>\n</VantelCfg>\n"},
        ReleaseElementCase{
            .name = "no_element_inserted_before_root_end",
            .document = "<VantelCfg>\n\t<OfficeNet url=\"http://office/\"/>\n</VantelCfg>\n",
            .edited = "<VantelCfg>\n\t<OfficeNet url=\"http://office/\"/>\n@/>\n</VantelCfg>\n"},
        ReleaseElementCase{
            .name = "root_end_after_nested_content_and_markup",
            .document = "<VantelCfg>\n<OfficeNet url=\"http://office/\"/>\n"
                        "<Group><Inner>text &lt;/VantelCfg&gt;</Inner>tail</Group>\n"
                        "<!-- </VantelCfg> --><?note </VantelCfg> ?><!ENTITY x '</VantelCfg'>\n"
                        "</VantelCfg >\n<!-- after the root: </VantelCfg> -->\n",
            .edited = "<VantelCfg>\n<OfficeNet url=\"http://office/\"/>\n"
                      "<Group><Inner>text &lt;/VantelCfg&gt;</Inner>tail</Group>\n"
                      "<!-- </VantelCfg> --><?note </VantelCfg> ?><!ENTITY x '</VantelCfg'>\n"
                      "@/>\n</VantelCfg >\n<!-- after the root: </VantelCfg> -->\n"},
        ReleaseElementCase{
            .name = "root_end_after_text",
            .document = "<VantelCfg><OfficeNet url=\"http://office/\"/>some text</VantelCfg>",
            .edited = "<VantelCfg><OfficeNet url=\"http://office/\"/>some text@/>\n</VantelCfg>"},
        ReleaseElementCase{
            .name = "crlf_document_keeps_crlf",
            .document = "<?xml version=\"1.0\"?>\r\n<VantelCfg>\r\n"
                        "<OfficeNet url=\"http://office/\"/>\r\n</VantelCfg>\r\n",
            .edited = "<?xml version=\"1.0\"?>\r\n<VantelCfg>\r\n"
                      "<OfficeNet url=\"http://office/\"/>\r\n@/>\r\n</VantelCfg>\r\n"},
        ReleaseElementCase{
            .name = "byte_order_mark_and_declaration_kept",
            .document = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                        "<!DOCTYPE VantelCfg [<!ELEMENT VantelCfg ANY>]>\n"
                        "<VantelCfg>\n<OfficeNet url=\"http://office/\"/>\n</VantelCfg>\n",
            .edited = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<!DOCTYPE VantelCfg [<!ELEMENT VantelCfg ANY>]>\n"
                      "<VantelCfg>\n<OfficeNet url=\"http://office/\"/>\n@/>\n</VantelCfg>\n"},
        ReleaseElementCase{
            .name = "expiry_written",
            .document =
                "<VantelCfg>\n<OfficeNet url=\"http://office/\"/>\n"
                "<VantelRelease serial=\"1\" size=\"2\"\n"
                "sha256=\"0000000000000000000000000000000000000000000000000000000000000000\"/>\n</"
                "VantelCfg>\n",
            .edited = "<VantelCfg>\n<OfficeNet url=\"http://office/\"/>\n"
                      "@ expires=\"1800000000\"/>\n</VantelCfg>\n",
            .expires = 1800000000},
        ReleaseElementCase{.name = "not_well_formed_refused",
                           .document = "<VantelCfg>\n<OfficeNet url=\"http://office/\"/>\n",
                           .edited = nullptr},
        ReleaseElementCase{.name = "no_root_refused",
                           .document = "<?xml version=\"1.0\"?>\n<!-- <VantelCfg><OfficeNet "
                                       "url=\"http://office/\"/></VantelCfg> -->\n",
                           .edited = nullptr},
        ReleaseElementCase{
            .name = "no_office_net_refused",
            .document = "<VantelCfg>\n<VantelNewVersion strversion=\"2\"/>\n</VantelCfg>\n",
            .edited = nullptr},
        ReleaseElementCase{
            .name = "element_breaking_its_rule_refused",
            .document = "<VantelCfg>\n<OfficeNet url=\"http://office/\"/>\n"
                        "<VantelRelease serial=\"1\" size=\"2\" sha256=\"AB\"/>\n</VantelCfg>\n",
            .edited = nullptr},
        ReleaseElementCase{
            .name = "release_the_reader_refuses_not_written",
            .document = "<VantelCfg>\n<OfficeNet url=\"http://office/\"/>\n</VantelCfg>\n",
            .edited = nullptr,
            .size = 0},
        ReleaseElementCase{
            .name = "too_large_once_edited_refused",
            .document = "<VantelCfg>\n<OfficeNet url=\"http://office/\"/>\n<!--{pad}-->\n"
                        "</VantelCfg>\n",
            .edited = nullptr,
            .paddedTo = kMaxDownloadedConfigBytes - 16}),
    vantel::test::CaseName());

} // namespace
