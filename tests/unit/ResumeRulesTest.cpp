// How a resumed download reads a mirror's answer: which validator is sent back, whether a range
// answer continues the bytes on disk, starts over or is refused, and how thin slices may be.
#include "update/ResumeRules.h"

#include "CaseName.h"
#include "config/SizeLimits.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

// The signed size most rows pass as expectedSize, where 0 stands for a size not known.
constexpr uint64_t kSize = 1000;
// The cap passed to JudgeRangeAnswer. A whole answer longer than this is TooLarge, while a range
// total beyond it, with the size unknown, starts over.
constexpr uint64_t kCap = 4000;

// One mirror answer to judge: the offset the request resumed from, the HTTP status, the optional
// Content-Length and Content-Range, and the verdict expected.
struct AnswerCase {
    const char* name;
    uint64_t offset; // 0: no range asked
    long status;
    std::optional<uint64_t> length = std::nullopt; // none: no Content-Length
    QByteArray contentRange = {};                  // empty: no Content-Range
    uint64_t expectedSize;                         // 0: unknown
    RangeAnswer answer;
    uint64_t fileSize = 0;
    // The file offset just past the last byte this answer carries: for bytes 400-499 of a
    // 1000-byte file it is 500, while fileSize stays 1000.
    uint64_t bodyEnd = 0;
};

class RangeAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// The verdict's sizes only matter when the body is kept, so StartOver, Refused and TooLarge rows
// are compared on the answer alone.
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

// A 200 answer, or a 206 when no range was asked, is the whole file; without Content-Length, its
// size and end stay 0. Append needs a 206 after a range was asked, with a bytes Content-Range
// starting exactly at the offset and ending below the total. The total must equal the signed size
// or, with the size unknown, lie within the cap. A Content-Length, when sent, must equal end -
// start + 1. In continues, 400-999/1000 with length 600 gives Append, fileSize 1000 and bodyEnd
// 1000. Any failure after a range was asked, 416 included, starts over. A 404 while resuming, or a
// 416 with no range asked, is Refused.
INSTANTIATE_TEST_SUITE_P(
    Answers, RangeAnswerTest,
    ::testing::Values(
        AnswerCase{.name = "whole_file",
                   .offset = 0,
                   .status = 200,
                   .length = kSize,
                   .expectedSize = kSize,
                   .answer = RangeAnswer::Whole,
                   .fileSize = kSize,
                   .bodyEnd = kSize},
        AnswerCase{.name = "whole_without_length",
                   .offset = 0,
                   .status = 200,
                   .expectedSize = kSize,
                   .answer = RangeAnswer::Whole,
                   .fileSize = 0,
                   .bodyEnd = 0},
        // The mirror ignored the range, or the validator no longer holds: the file anew.
        AnswerCase{.name = "range_ignored",
                   .offset = 400,
                   .status = 200,
                   .length = kSize,
                   .expectedSize = kSize,
                   .answer = RangeAnswer::Whole,
                   .fileSize = kSize,
                   .bodyEnd = kSize},
        AnswerCase{.name = "partial_without_a_range_asked",
                   .offset = 0,
                   .status = 206,
                   .length = kSize,
                   .expectedSize = kSize,
                   .answer = RangeAnswer::Whole,
                   .fileSize = kSize,
                   .bodyEnd = kSize},
        AnswerCase{.name = "whole_beyond_the_cap",
                   .offset = 0,
                   .status = 200,
                   .length = kCap + 1,
                   .expectedSize = 0,
                   .answer = RangeAnswer::TooLarge},
        AnswerCase{.name = "continues",
                   .offset = 400,
                   .status = 206,
                   .length = 600,
                   .contentRange = "bytes 400-999/1000",
                   .expectedSize = kSize,
                   .answer = RangeAnswer::Append,
                   .fileSize = kSize,
                   .bodyEnd = kSize},
        AnswerCase{.name = "continues_without_length",
                   .offset = 400,
                   .status = 206,
                   .contentRange = "bytes 400-999/1000",
                   .expectedSize = kSize,
                   .answer = RangeAnswer::Append,
                   .fileSize = kSize,
                   .bodyEnd = kSize},
        AnswerCase{.name = "continues_part_of_the_rest",
                   .offset = 400,
                   .status = 206,
                   .length = 100,
                   .contentRange = "bytes 400-499/1000",
                   .expectedSize = kSize,
                   .answer = RangeAnswer::Append,
                   .fileSize = kSize,
                   .bodyEnd = 500},
        AnswerCase{.name = "unsigned_total_within_the_cap",
                   .offset = 400,
                   .status = 206,
                   .contentRange = "bytes 400-1999/2000",
                   .expectedSize = 0,
                   .answer = RangeAnswer::Append,
                   .fileSize = 2000,
                   .bodyEnd = 2000},
        AnswerCase{.name = "wrong_start",
                   .offset = 400,
                   .status = 206,
                   .length = kSize,
                   .contentRange = "bytes 0-999/1000",
                   .expectedSize = kSize,
                   .answer = RangeAnswer::StartOver},
        AnswerCase{.name = "start_one_off",
                   .offset = 400,
                   .status = 206,
                   .length = 599,
                   .contentRange = "bytes 401-999/1000",
                   .expectedSize = kSize,
                   .answer = RangeAnswer::StartOver},
        AnswerCase{.name = "total_is_not_the_signed_size",
                   .offset = 400,
                   .status = 206,
                   .length = 800,
                   .contentRange = "bytes 400-1199/1200",
                   .expectedSize = kSize,
                   .answer = RangeAnswer::StartOver},
        AnswerCase{.name = "unsigned_total_beyond_the_cap",
                   .offset = 400,
                   .status = 206,
                   .contentRange = "bytes 400-4000/4001",
                   .expectedSize = 0,
                   .answer = RangeAnswer::StartOver},
        AnswerCase{.name = "length_disagrees",
                   .offset = 400,
                   .status = 206,
                   .length = 700,
                   .contentRange = "bytes 400-999/1000",
                   .expectedSize = kSize,
                   .answer = RangeAnswer::StartOver},
        AnswerCase{.name = "no_content_range",
                   .offset = 400,
                   .status = 206,
                   .length = 600,
                   .expectedSize = kSize,
                   .answer = RangeAnswer::StartOver},
        AnswerCase{.name = "unknown_total",
                   .offset = 400,
                   .status = 206,
                   .length = 600,
                   .contentRange = "bytes 400-999/*",
                   .expectedSize = kSize,
                   .answer = RangeAnswer::StartOver},
        AnswerCase{.name = "other_unit",
                   .offset = 400,
                   .status = 206,
                   .length = 600,
                   .contentRange = "items 400-999/1000",
                   .expectedSize = kSize,
                   .answer = RangeAnswer::StartOver},
        AnswerCase{.name = "end_before_start",
                   .offset = 400,
                   .status = 206,
                   .contentRange = "bytes 400-300/1000",
                   .expectedSize = kSize,
                   .answer = RangeAnswer::StartOver},
        AnswerCase{.name = "end_at_the_total",
                   .offset = 400,
                   .status = 206,
                   .contentRange = "bytes 400-1000/1000",
                   .expectedSize = kSize,
                   .answer = RangeAnswer::StartOver},
        AnswerCase{.name = "signed_number",
                   .offset = 400,
                   .status = 206,
                   .contentRange = "bytes +400-999/1000",
                   .expectedSize = kSize,
                   .answer = RangeAnswer::StartOver},
        AnswerCase{.name = "overflowing_total",
                   .offset = 400,
                   .status = 206,
                   .contentRange = "bytes 400-999/99999999999999999999",
                   .expectedSize = 0,
                   .answer = RangeAnswer::StartOver},
        AnswerCase{.name = "not_satisfiable",
                   .offset = 400,
                   .status = 416,
                   .contentRange = "bytes */1000",
                   .expectedSize = kSize,
                   .answer = RangeAnswer::StartOver},
        AnswerCase{.name = "not_found_while_resuming",
                   .offset = 400,
                   .status = 404,
                   .expectedSize = kSize,
                   .answer = RangeAnswer::Refused},
        AnswerCase{.name = "not_satisfiable_without_a_range",
                   .offset = 0,
                   .status = 416,
                   .expectedSize = kSize,
                   .answer = RangeAnswer::Refused}),
    test::CaseName());

// A file size and the most bytes a mirror returns per range. followed says whether the download
// keeps asking for ranges to the end of the file.
struct SliceCase {
    const char* name;
    uint64_t fileSize;
    uint64_t sliceBytes; // every range answered with at most this many bytes
    bool followed;       // the slices are followed to the end of the file
};

class SlicesFollowedTest : public ::testing::TestWithParam<SliceCase> {};

TEST_P(SlicesFollowedTest, FollowsWhatCdnsSliceButNotAByteAtATime) {
    const SliceCase& row = GetParam();
    // From the first byte, every slice but the last ends before the file does.
    const uint64_t shortSlices = (row.fileSize - 1) / row.sliceBytes;
    // A file cut into sliceBytes pieces has (fileSize - 1) / sliceBytes slices that end early.
    // 307200 bytes in 1 MiB slices give 307199 / 1048576 = 0 such slices, while in one-byte slices
    // they give 307199. The slices are followed when that count is within MaxSlicesFollowed for
    // the size.
    EXPECT_EQ(shortSlices <= MaxSlicesFollowed(row.fileSize), row.followed);
}

constexpr uint64_t kMiB = 1024 * 1024;

// The rows fix both ends. Slices of kThinnestSliceFollowed bytes are followed even across the
// largest release, half that width across it is not, and one-byte slices are not followed even for
// a small file. A file one byte longer than the thinnest slice has exactly one short slice, which
// is followed.
INSTANTIATE_TEST_SUITE_P(
    Slices, SlicesFollowedTest,
    ::testing::Values(
        SliceCase{"one_mib_slices_of_the_largest_release", kMaxReleaseBytes, kMiB, true},
        SliceCase{"thinnest_slices_of_the_largest_release", kMaxReleaseBytes,
                  kThinnestSliceFollowed, true},
        SliceCase{"one_mib_slices_of_a_small_file", 300 * 1024, kMiB, true},
        SliceCase{"thinnest_slices_of_a_file_just_past_them", kThinnestSliceFollowed + 1,
                  kThinnestSliceFollowed, true},
        SliceCase{"half_the_thinnest_of_the_largest_release", kMaxReleaseBytes,
                  kThinnestSliceFollowed / 2, false},
        SliceCase{"one_byte_slices_of_a_small_file", 300 * 1024, 1, false},
        SliceCase{"one_byte_slices_of_the_largest_release", kMaxReleaseBytes, 1, false}),
    test::CaseName());

// A mirror's ETag and Last-Modified values and the validator a resumed request must send back.
struct ValidatorCase {
    const char* name;
    QByteArray etag;
    QByteArray lastModified;
    QByteArray sent; // empty: nothing may be sent back
};

class ResumeValidatorTest : public ::testing::TestWithParam<ValidatorCase> {};

// ResumeValidator picks what to send, and IsSendableValidator must accept exactly the non-empty
// picks, so the two functions agree on every row.
TEST_P(ResumeValidatorTest, SendsBackOnlyAStrongTagOrAPlainDate) {
    const ValidatorCase& row = GetParam();
    const QByteArray sent = ResumeValidator(row.etag, row.lastModified);
    EXPECT_EQ(sent, row.sent);
    EXPECT_EQ(IsSendableValidator(sent), !row.sent.isEmpty());
}

// A plain date with no line break and well within kMaxValidatorBytes, so every row that falls back
// to it gets it back unchanged.
const QByteArray kDate = "Sun, 13 Dec 2026 14:00:00 GMT";

// A strong tag is sent as it is: quoted, with no quote, CR or LF inside, and short enough. Any
// other tag falls back to the date, and a tag whose letters alone fill kMaxValidatorBytes is too
// long. A date holding a line break, which would start a header of its own, or longer than
// kMaxValidatorBytes is dropped. A weak tag is never sent, even when no date exists.
INSTANTIATE_TEST_SUITE_P(
    Validators, ResumeValidatorTest,
    ::testing::Values(ValidatorCase{"strong_tag", "\"abc-123\"", kDate, "\"abc-123\""},
                      ValidatorCase{"weak_tag_gives_the_date", "W/\"abc\"", kDate, kDate},
                      ValidatorCase{"unquoted_tag_gives_the_date", "abc", kDate, kDate},
                      ValidatorCase{"tag_with_a_line_break", "\"a\r\nX-Evil: 1\"", kDate, kDate},
                      ValidatorCase{"tag_with_a_quote_inside", "\"a\"b\"", kDate, kDate},
                      ValidatorCase{"overlong_tag", '"' + QByteArray(kMaxValidatorBytes, 'a') + '"',
                                    kDate, kDate},
                      ValidatorCase{"date_only", {}, kDate, kDate},
                      ValidatorCase{"date_with_a_line_break", {}, "Sun,\r\nX-Evil: 1", {}},
                      ValidatorCase{
                          "overlong_date", {}, QByteArray(kMaxValidatorBytes + 1, 'a'), {}},
                      ValidatorCase{"weak_tag_alone", "W/\"abc\"", {}, {}},
                      ValidatorCase{"nothing", {}, {}, {}}),
    test::CaseName());

} // namespace
