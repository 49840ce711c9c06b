#include "update/SignedUpdate.h"

#include "net/HttpGet.h"
#include "net/NetworkLimits.h"
#include "update/PartialDownload.h"
#include "update/UpdateSignature.h"

#include <algorithm>
#include <optional>
#include <QCryptographicHash>

namespace vantel {

namespace {

// The held file is the release's file and carries a good signature. Its bytes are read once,
// through the descriptor, and every check runs on those bytes.
bool IsSignedRelease(const PinnedFile& file, const QByteArray& signature,
                     const VantelRelease& release) {
    const std::optional<QByteArray> data = file.readAll(qint64(release.size));
    return data && uint64_t(data->size()) == release.size &&
           QCryptographicHash::hash(*data, QCryptographicHash::Sha256) == release.sha256 &&
           VerifyDetachedSignature(*data, signature);
}

// The raw signature at url (asked like the update itself: same agent, no proxy, time stamp).
// Nothing unless the answer is 200 with a body of at most the signature's size.
std::optional<QByteArray> FetchSignature(const UpdateSession& session, const QString& url,
                                         const std::atomic<int>* cancel) {
    const NetworkLimits limits = CurrentNetworkLimits();
    HttpGetRequest request = BoundedRequest(
        RequestKind::Update, EncodeWebUrl(UpdateRequestUrl(url, QDateTime::currentDateTime())),
        session.agent, limits, cancel);
    if (request.url.isEmpty())
        return std::nullopt;
    request.totalTimeout = limits.downloadTotal;

    QByteArray signature;
    HttpGetSink sink;
    sink.onHead = [](const HttpResponseHead& head) { return head.status == 200; };
    sink.onData = [&](const char* data, size_t size) {
        if (signature.size() + qsizetype(size) > kSignatureBytes)
            return false; // not a signature: stop reading rather than take it all in
        signature.append(data, qsizetype(size));
        return true;
    };
    if (HttpGet(request, sink) != HttpGetEnd::Complete)
        return std::nullopt;
    return signature;
}

} // namespace

UpdateDownloadResult DownloadSignedUpdate(void* context, TransferProgress& progress,
                                          const QString& baseUrl, const QString& target,
                                          const VantelRelease& release, PinnedFile& verified) {
    verified = PinnedFile();
    const QString url = baseUrl + QString::fromUtf16(kUpdateFileName);
    // The signed size is all the mirror may send, and the size a resumed range must belong to.
    progress.maxBytes = release.size;
    progress.expectedSize = release.size;
    // Every attempt and range of one download together take in less than the file twice over:
    // a mirror that ignores ranges and breaks off cannot make each start fetch it again and again.
    progress.byteBudget = release.size > 0 ? 2 * std::min(release.size, kMaxReleaseBytes) - 1 : 0;
    progress.taken = 0;
    // A local path is used as it is: a backslash is an ordinary character of a file name here.
    if (TransferUpdateFile(context, progress, url, target) != 0) {
        if (progress.exceededMax) {
            DiscardPartialDownload(target); // larger than the signed size: not the release's file
            return UpdateDownloadResult::BadSignature;
        }
        // The bytes that arrived stay for the next start; an empty file would only be litter.
        DiscardEmptyPartialDownload(target);
        return progress.cancelled() ? UpdateDownloadResult::Cancelled
                                    : UpdateDownloadResult::Failed;
    }

    const auto signature =
        FetchSignature(*progress.hInternet, url + QStringLiteral(".sig"), progress.cancel);
    if (progress.cancelled()) {
        DiscardPartialDownload(target); // never checked, so never kept
        return UpdateDownloadResult::Cancelled;
    }
    // The check reads the file through the descriptor that the swap later installs from.
    PinnedFile file = PinnedFile::Open(target);
    // An unverified file is removed at once, with its validator, so it can neither be started,
    // nor loop the update, nor be resumed.
    if (!signature || !IsSignedRelease(file, *signature, release) ||
        !file.makeExecutableAndFlush()) {
        DiscardPartialDownload(target);
        return UpdateDownloadResult::BadSignature;
    }
    // Complete: nothing is left to resume (best effort: a validator left behind is removed
    // with the next release's download).
    (void)WriteResumeValidator(target, {});
    verified = std::move(file);
    return UpdateDownloadResult::Complete;
}

} // namespace vantel
