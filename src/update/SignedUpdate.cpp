#include "update/SignedUpdate.h"

#include "update/PartialDownload.h"
#include "update/SignatureFetch.h"
#include "update/UpdateSignature.h"

#include <algorithm>
#include <optional>
#include <QCryptographicHash>

namespace vantel {

namespace {

// The bytes of the held file, read once through its descriptor, when they are the release's
// by size and SHA-256. The signature is later checked on these very bytes.
std::optional<QByteArray> ReleaseBytes(const PinnedFile& file, const VantelRelease& release) {
    std::optional<QByteArray> data = file.readAll(qint64(release.size));
    if (!data || uint64_t(data->size()) != release.size ||
        QCryptographicHash::hash(*data, QCryptographicHash::Sha256) != release.sha256)
        return std::nullopt;
    return data;
}

// An earlier call left a plain file of this user at target, as long as the release.
bool WholeFileOnDisk(const QString& target, const VantelRelease& release) {
    PartialDownload file(target);
    return file.openExisting() && file.size() == release.size;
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

    // The checks read the file through the descriptor that the swap later installs from.
    PinnedFile file;
    std::optional<QByteArray> data;
    if (WholeFileOnDisk(target, release)) {
        // An earlier start brought the whole file in but not its signature: it is checked, not
        // asked for again (a range at its end is a waste, and some mirrors resend it all).
        file = PinnedFile::Open(target);
        data = ReleaseBytes(file, release);
        if (data) {
            progress.received = progress.total = release.size;
            if (progress.onProgress)
                progress.onProgress(progress.total, progress.received, context);
        } else {
            // Other bytes than the release's: they go, and the file is fetched anew.
            file.close();
            DiscardPartialDownload(target);
        }
    }
    if (!data) {
        // A local path is used as it is: a backslash is an ordinary character of a file name.
        if (TransferUpdateFile(context, progress, url, target) != 0) {
            if (progress.exceededMax) {
                DiscardPartialDownload(target); // larger than the signed size: not the release's
                return UpdateDownloadResult::BadSignature;
            }
            // The bytes that arrived stay for the next start; an empty file would only be litter.
            DiscardEmptyPartialDownload(target);
            return progress.cancelled() ? UpdateDownloadResult::Cancelled
                                        : UpdateDownloadResult::Failed;
        }
        file = PinnedFile::Open(target);
        data = ReleaseBytes(file, release);
        if (!data) {
            // Not the file the signed document names: removed at once, with its validator, so it
            // can neither be started, nor loop the update, nor be resumed.
            DiscardPartialDownload(target);
            return UpdateDownloadResult::BadSignature;
        }
    }
    // Nothing is left to resume (best effort: a validator left behind is removed with the next
    // release's download).
    (void)WriteResumeValidator(target, {});

    const FetchedSignature signature =
        FetchUpdateSignature(*progress.hInternet, url + QStringLiteral(".sig"), progress.cancel);
    switch (signature.end) {
    case SignatureFetchEnd::Cancelled:
        // The file has passed its size and SHA-256: the next start only needs the signature.
        return UpdateDownloadResult::Cancelled;
    case SignatureFetchEnd::Unavailable:
        // Kept as it is, neither executable nor trusted, for the next start to fetch only the
        // signature.
        return UpdateDownloadResult::SignatureUnavailable;
    case SignatureFetchEnd::Answered:
        break;
    }
    // A file whose signature does not verify is removed at once, so it can neither be started
    // nor loop the update.
    if (!VerifyDetachedSignature(*data, signature.bytes) || !file.makeExecutableAndFlush()) {
        DiscardPartialDownload(target);
        return UpdateDownloadResult::BadSignature;
    }
    verified = std::move(file);
    return UpdateDownloadResult::Complete;
}

} // namespace vantel
