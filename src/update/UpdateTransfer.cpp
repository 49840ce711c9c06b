#include "update/UpdateTransfer.h"

#include "config/RemoteConfig.h"
#include "net/HttpGet.h"
#include "net/NetworkLimits.h"
#include "update/PartialDownload.h"
#include "update/ResumeRules.h"
#include "update/RetryPause.h"

#include <algorithm>

namespace vantel {

namespace {

constexpr int kFailed = 3;
// Large reads keep a big download as fast as a plain client; progress still follows each read.
constexpr long kReadBytes = 128 * 1024;

enum class Attempt {
    Complete,
    Sliced, // a range that ended, as announced, before the file does: the rest is still to ask
    Short,
    Failed,
    Cancelled
};

// One request for the file. With bytes on disk and the validator the mirror sent for them, it
// asks only for the rest ("Range", guarded by "If-Range"); whatever the mirror answers that does
// not continue those bytes exactly starts the file over.
Attempt TransferOnce(void* context, TransferProgress& progress, const UpdateSession& session,
                     const QByteArray& url, PartialDownload& file, QByteArray& validator,
                     const NetworkLimits& limits) {
    const uint64_t cap = std::min(progress.maxBytes, kMaxReleaseBytes);
    const uint64_t onDisk = file.isOpen() ? file.size() : 0;
    // Nothing is left to ask for at the cap: a file that long is complete or not the release.
    const uint64_t offset = !validator.isEmpty() && onDisk < cap ? onDisk : 0;
    progress.received = offset;
    progress.total = 0;
    progress.exceededMax = false;

    bool writeFailed = false, tooLong = false, startOver = false, accepted = false,
         overBudget = false, sliced = false;
    uint64_t limit = cap;                // the body may not carry the file past this
    std::optional<uint64_t> expectedEnd; // the file's size once this body is in, when announced
    HttpGetSink sink;
    sink.onHead = [&](const HttpResponseHead& head) {
        const RangeVerdict verdict = JudgeRangeAnswer(
            offset, head.status, head.length, head.contentRange, progress.expectedSize, cap);
        switch (verdict.answer) {
        case RangeAnswer::Refused:
            return false;
        case RangeAnswer::TooLarge:
            progress.exceededMax = true;
            return false;
        case RangeAnswer::StartOver:
            startOver = true;
            return false;
        case RangeAnswer::Whole:
            // A whole file that the budget cannot hold would only be cut off again: the bytes on
            // disk are worth more to a mirror that resumes at the next start.
            if (head.length.value_or(progress.expectedSize ? progress.expectedSize : cap) >
                progress.byteBudget - progress.taken) {
                overBudget = true;
                return false;
            }
            // The bytes on disk are of no use now: the body is the file from its first byte.
            validator = ResumeValidator(head.etag, head.lastModified);
            if (!(file.isOpen() ? file.truncate() : file.create()) ||
                !WriteResumeValidator(file.path(), validator)) {
                writeFailed = true;
                return false;
            }
            progress.received = 0;
            if (head.length)
                expectedEnd = head.length;
            break;
        case RangeAnswer::Append:
            limit = verdict.bodyEnd;
            expectedEnd = verdict.bodyEnd;
            sliced = verdict.bodyEnd < verdict.fileSize;
            break;
        }
        accepted = true;
        progress.total = verdict.fileSize;
        return true;
    };
    sink.onData = [&](const char* data, size_t size) {
        if (progress.received + size > limit) {
            // Not the file that was offered: asking again would not help. A range body longer
            // than it said is merely unusable.
            if (limit == cap)
                tooLong = progress.exceededMax = true;
            else
                startOver = true;
            return false;
        }
        if (size > progress.byteBudget - progress.taken) {
            overBudget = true;
            return false;
        }
        if (!file.write(data, size)) {
            writeFailed = true;
            return false;
        }
        progress.taken += size;
        progress.received += size;
        if (progress.onProgress)
            progress.onProgress(progress.total, progress.received, context);
        return true;
    };

    HttpGetRequest request =
        BoundedRequest(RequestKind::Update, url, session.agent, limits, progress.cancel);
    request.bufferSize = kReadBytes;
    if (offset > 0) {
        request.headers.push_back("Range: bytes=" + QByteArray::number(offset) + '-');
        request.headers.push_back("If-Range: " + validator);
    }
    const HttpGetEnd end = HttpGet(request, sink);

    if (end == HttpGetEnd::Cancelled)
        return Attempt::Cancelled; // what arrived stays on disk, for the next start to resume
    if (writeFailed || tooLong) {
        // A full disk, a folder without rights or a body beyond the limit: a torn file helps
        // nobody and takes space.
        file.close();
        DiscardPartialDownload(file.path());
        validator.clear();
        return Attempt::Failed;
    }
    if (overBudget)
        return Attempt::Failed; // what is on disk is good: kept, with its validator, for later
    if (startOver) {
        // From zero on the next attempt, without a range.
        // Best effort, both: the validator in memory is gone, so nothing is resumed on it.
        if (file.isOpen())
            (void)file.truncate();
        (void)WriteResumeValidator(file.path(), {});
        validator.clear();
        return Attempt::Short;
    }
    if (!accepted)
        return Attempt::Failed; // no connection, no answer, or a status that is not accepted
    if (end != HttpGetEnd::Complete)
        return Attempt::Short;
    // Without an announced length, a body that ended cleanly is the whole file.
    if (expectedEnd && file.size() != *expectedEnd)
        return Attempt::Short;
    return sliced ? Attempt::Sliced : Attempt::Complete;
}

} // namespace

bool OpenUpdateSession(TransferProgress& progress, const QString& gameName) {
    if (!HttpReady())
        return false;
    auto session = std::make_shared<UpdateSession>();
    session->agent = IsTavoGame(gameName) ? QByteArrayLiteral("ashenmere Downloader")
                                          : QByteArrayLiteral("duskharbor Downloader");
    progress.hInternet = std::move(session);
    return true;
}

QString UpdateRequestUrl(const QString& url, const QDateTime& now) {
    QString request = url.toLower();
    request.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return request + QStringLiteral("?time=") + now.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral("%20") + now.toString(QStringLiteral("HH:mm:ss"));
}

int TransferUpdateFile(void* context, TransferProgress& progress, const QString& url,
                       const QString& localPath) {
    if (!progress.hInternet)
        return kFailed;
    const NetworkLimits limits = CurrentNetworkLimits();
    // A local path is used as it is: a backslash is an ordinary character of a file name here.
    PartialDownload file(localPath);
    // What an earlier run left is resumed only with the validator the mirror sent for it.
    QByteArray validator;
    if (file.openExisting())
        validator = ReadResumeValidator(localPath);
    int failures = 0;
    uint64_t slices = 0;
    for (;;) {
        if (progress.cancelled())
            return kFailed;
        // A new stamp for every attempt, so no cache on the way can answer it.
        const QByteArray request =
            EncodeWebUrl(UpdateRequestUrl(url, QDateTime::currentDateTime()));
        if (request.isEmpty())
            return kFailed;
        switch (TransferOnce(context, progress, *progress.hInternet, request, file, validator,
                             limits)) {
        case Attempt::Complete:
            return 0;
        case Attempt::Sliced:
            // Progress, not a failure: the next range at once, unless the slices are so thin
            // that following them would mean asking again for every few bytes.
            if (++slices > MaxSlicesFollowed(progress.total))
                return kFailed;
            continue;
        case Attempt::Failed:
        case Attempt::Cancelled:
            return kFailed;
        case Attempt::Short:
            break;
        }
        ++failures;
        if (failures >= limits.updateAttempts ||
            !PauseBeforeRetry(failures, limits, progress.cancel))
            return kFailed;
    }
}

int UpdatePercent(uint64_t received, uint64_t total) {
    if (total == 0)
        return 0;
    if (received >= total)
        return 100;
    // received * 100 would overflow 64 bits for files beyond 184 petabytes: take the two
    // decimal digits of received / total one at a time, each by repeated addition modulo
    // total, so no step ever exceeds total.
    int percent = 0;
    uint64_t remainder = received; // always below total
    for (int digit = 0; digit < 2; ++digit) {
        uint64_t scaled = 0; // remainder * 10 modulo total
        int quotient = 0;
        for (int i = 0; i < 10; ++i) {
            if (scaled >= total - remainder) {
                scaled -= total - remainder;
                ++quotient;
            } else {
                scaled += remainder;
            }
        }
        percent = percent * 10 + quotient;
        remainder = scaled;
    }
    return percent;
}

} // namespace vantel
