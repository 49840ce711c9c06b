// How a resumed download reads a mirror's answer: which validator is sent back, and whether a
// range answer continues the bytes on disk, starts over or is refused.
#include "update/ResumeRules.h"

#include "CaseName.h"
#include "NetTestSupport.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

// Table tests for resuming a download. AnswerCase feeds the asked offset, status, Content-Length
// and Content-Range to JudgeRangeAnswer with a cap of kCap. It checks the verdict, plus fileSize
// and bodyEnd for Whole and Append. ValidatorCase pairs an ETag and a Last-Modified value with
// what ResumeValidator must return, and IsSendableValidator must agree with that result. kSize is
// the expected file size in most rows.
constexpr uint64_t kSize = 1000;
// The same cap is used for every row. A whole body longer than it is TooLarge, and a range whose
// total exceeds it, with no expected size, is StartOver.
constexpr uint64_t kCap = 4000;

// fileSize and bodyEnd are compared only for Whole and Append, so the other rows leave them at
// zero.
struct AnswerCase {
    const char* name;
    uint64_t offset; // 0: no range asked
    long status;
    // std::nullopt stands for an answer with no Content-Length. The rows show Append can still
    // follow from Content-Range alone.
    std::optional<uint64_t> length;
    QByteArray contentRange;
    uint64_t expectedSize; // 0: unknown
    RangeAnswer answer;
    uint64_t fileSize = 0;
    uint64_t bodyEnd = 0;
};

class RangeAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// For Continues, a range of 400-999/1000 at offset 400 gives fileSize 1000 and bodyEnd 1000. For
// ContinuesPartOfTheRest, 400-499 gives bodyEnd 500 while fileSize stays 1000.
TEST_P(RangeAnswerTest, ContinuesOnlyExactlyWhereTheFileStops) {
    const AnswerCase& row = GetParam();
    const RangeVerdict verdict = JudgeRangeAnswer(row.offset, row.status, row.length,
                                                  row.contentRange, row.expectedSize, kCap);
    EXPECT_EQ(verdict.answer, row.answer);
    if (row.answer == RangeAnswer::Whole || row.answer == RangeAnswer::Append) {
        EXPECT_EQ(verdict.fileSize, row.fileSize);
        EXPECT_EQ(verdict.bodyEnd, row.bodyEnd);
    }
}

// Traced: any 200, or a 206 when no range was asked, is Whole. Append needs the range to start
// exactly at the offset and end before the total. The total must equal the expected size, or stay
// within the cap when the size is unknown. A given length must equal end minus start plus one, for
// example 600 for 400-999. A missing or unparsable Content-Range, an unknown total, another unit
// or a 416 with a range gives StartOver. A 404 while resuming, or a 416 without a range, is
// Refused. WholeWithoutLength gives fileSize 0, so the size comes from the answer rather than the
// expected size.
INSTANTIATE_TEST_SUITE_P(
    Answers, RangeAnswerTest,
    ::testing::Values(
        AnswerCase{"WholeFile", 0, 200, kSize, {}, kSize, RangeAnswer::Whole, kSize, kSize},
        AnswerCase{"WholeWithoutLength", 0, 200, {}, {}, kSize, RangeAnswer::Whole, 0, 0},
        // The mirror ignored the range, or the validator no longer holds: the file anew.
        AnswerCase{"RangeIgnored", 400, 200, kSize, {}, kSize, RangeAnswer::Whole, kSize, kSize},
        AnswerCase{"PartialWithoutARangeAsked",
                   0,
                   206,
                   kSize,
                   {},
                   kSize,
                   RangeAnswer::Whole,
                   kSize,
                   kSize},
        AnswerCase{"WholeBeyondTheCap", 0, 200, kCap + 1, {}, 0, RangeAnswer::TooLarge},
        AnswerCase{"Continues", 400, 206, 600, "bytes 400-999/1000", kSize, RangeAnswer::Append,
                   kSize, kSize},
        AnswerCase{"ContinuesWithoutLength",
                   400,
                   206,
                   {},
                   "bytes 400-999/1000",
                   kSize,
                   RangeAnswer::Append,
                   kSize,
                   kSize},
        AnswerCase{"ContinuesPartOfTheRest", 400, 206, 100, "bytes 400-499/1000", kSize,
                   RangeAnswer::Append, kSize, 500},
        AnswerCase{"UnsignedTotalWithinTheCap",
                   400,
                   206,
                   {},
                   "bytes 400-1999/2000",
                   0,
                   RangeAnswer::Append,
                   2000,
                   2000},
        AnswerCase{"WrongStart", 400, 206, kSize, "bytes 0-999/1000", kSize,
                   RangeAnswer::StartOver},
        AnswerCase{"StartOneOff", 400, 206, 599, "bytes 401-999/1000", kSize,
                   RangeAnswer::StartOver},
        AnswerCase{"TotalIsNotTheSignedSize", 400, 206, 800, "bytes 400-1199/1200", kSize,
                   RangeAnswer::StartOver},
        AnswerCase{"UnsignedTotalBeyondTheCap",
                   400,
                   206,
                   {},
                   "bytes 400-4000/4001",
                   0,
                   RangeAnswer::StartOver},
        AnswerCase{"LengthDisagrees", 400, 206, 700, "bytes 400-999/1000", kSize,
                   RangeAnswer::StartOver},
        AnswerCase{"NoContentRange", 400, 206, 600, {}, kSize, RangeAnswer::StartOver},
        AnswerCase{"UnknownTotal", 400, 206, 600, "bytes 400-999/*", kSize, RangeAnswer::StartOver},
        AnswerCase{"OtherUnit", 400, 206, 600, "items 400-999/1000", kSize, RangeAnswer::StartOver},
        AnswerCase{
            "EndBeforeStart", 400, 206, {}, "bytes 400-300/1000", kSize, RangeAnswer::StartOver},
        AnswerCase{
            "EndAtTheTotal", 400, 206, {}, "bytes 400-1000/1000", kSize, RangeAnswer::StartOver},
        AnswerCase{
            "SignedNumber", 400, 206, {}, "bytes +400-999/1000", kSize, RangeAnswer::StartOver},
        AnswerCase{"OverflowingTotal",
                   400,
                   206,
                   {},
                   "bytes 400-999/99999999999999999999",
                   0,
                   RangeAnswer::StartOver},
        AnswerCase{"NotSatisfiable", 400, 416, {}, "bytes */1000", kSize, RangeAnswer::StartOver},
        AnswerCase{"NotFoundWhileResuming", 400, 404, {}, {}, kSize, RangeAnswer::Refused},
        AnswerCase{"NotSatisfiableWithoutARange", 0, 416, {}, {}, kSize, RangeAnswer::Refused}),
    test::CaseName());

// etag and lastModified are the values as the mirror gave them, and sent is what ResumeValidator
// must return for them.
struct ValidatorCase {
    const char* name;
    QByteArray etag;
    QByteArray lastModified;
    QByteArray sent; // empty: nothing may be sent back
};

class ResumeValidatorTest : public ::testing::TestWithParam<ValidatorCase> {};

// A strong, quoted tag is preferred. The date is used instead when the tag is weak, unquoted,
// contains a line break or an inner quote, or is too long. A tag of kMaxValidatorBytes characters
// between its quotes is already too long. A date with a line break or over kMaxValidatorBytes
// gives nothing, and so does a weak tag without a date.
TEST_P(ResumeValidatorTest, SendsBackOnlyAStrongTagOrAPlainDate) {
    const ValidatorCase& row = GetParam();
    const QByteArray sent = ResumeValidator(row.etag, row.lastModified);
    EXPECT_EQ(sent, row.sent);
    // The sendability check must agree with the result: every non-empty value passes it and the
    // empty value fails it.
    EXPECT_EQ(IsSendableValidator(sent), !row.sent.isEmpty());
}

// A well-formed Last-Modified value used as the fallback in most rows.
const QByteArray kDate = "Sun, 13 Dec 2026 14:00:00 GMT";

INSTANTIATE_TEST_SUITE_P(
    Validators, ResumeValidatorTest,
    ::testing::Values(
        ValidatorCase{"StrongTag", "\"abc-123\"", kDate, "\"abc-123\""},
        ValidatorCase{"WeakTagGivesTheDate", "W/\"abc\"", kDate, kDate},
        ValidatorCase{"UnquotedTagGivesTheDate", "abc", kDate, kDate},
        ValidatorCase{"TagWithALineBreak", "\"a\r\nX-Evil: 1\"", kDate, kDate},
        ValidatorCase{"TagWithAQuoteInside", "\"a\"b\"", kDate, kDate},
        ValidatorCase{"OverlongTag", '"' + QByteArray(kMaxValidatorBytes, 'a') + '"', kDate, kDate},
        ValidatorCase{"DateOnly", {}, kDate, kDate},
        ValidatorCase{"DateWithALineBreak", {}, "Sun,\r\nX-Evil: 1", {}},
        ValidatorCase{"OverlongDate", {}, QByteArray(kMaxValidatorBytes + 1, 'a'), {}},
        ValidatorCase{"WeakTagAlone", "W/\"abc\"", {}, {}}, ValidatorCase{"Nothing", {}, {}, {}}),
    test::CaseName());

} // namespace
