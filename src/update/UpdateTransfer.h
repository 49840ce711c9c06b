#pragma once
// The update transfer: the new launcher executable, with progress, cancellation and bounded
// repeats of the whole transfer.
#include <atomic>
#include <cstdint>
#include <memory>
#include <QDateTime>
#include <QString>

namespace vantel {

// Receives the announced total and the bytes received so far after every read.
using ProgressCallback = void (*)(uint64_t total, uint64_t received, void* context);

// The largest launcher the update accepts: a bigger body is refused before it fills the disk.
inline constexpr uint64_t kMaxUpdateBytes = uint64_t(256) * 1024 * 1024;

struct UpdateSession;

struct TransferProgress {
    std::shared_ptr<UpdateSession> hInternet; // opened by OpenUpdateSession
    uint64_t received = 0;                    // bytes of the file on disk, a resumed start included
    uint64_t total = 0; // the whole file's size as the server announced it; 0 when none
    ProgressCallback onProgress = nullptr;
    uint64_t maxBytes = kMaxUpdateBytes; // the most a transfer takes (at most that too)
    uint64_t expectedSize = 0; // the signed size: a resumed range must be of a file this long
    bool exceededMax = false;  // the last attempt ended because the file was larger than maxBytes
    // Raised by whoever runs the transfer to stop it before its next read; none: never.
    const std::atomic<int>* cancel = nullptr;

    bool cancelled() const { return cancel && cancel->load() != 0; }
};

// Prepares the update's session: its agent follows the game ("tavo" → "ashenmere Downloader",
// any other → "duskharbor Downloader") and it connects directly, without a proxy.
bool OpenUpdateSession(TransferProgress& progress, const QString& gameName);

// Brings url (without query) into localPath: 0 when the file on disk is complete, 3 on failure
// or cancellation (progress.cancel). An attempt that ends short is repeated a bounded number of
// times with growing pauses; a status other than 200 or 206 ends it at once. A repeat, or a later
// call for the same localPath, continues from the bytes on disk with a range request when the
// mirror sent a validator for them (kept in ResumeValidatorPath); otherwise, and whenever the
// mirror's answer does not continue those bytes, the file starts over from zero. A cut-off or
// cancelled transfer leaves its bytes and validator for the next call; a failed write or a
// body past the limit removes both.
int TransferUpdateFile(void* context, TransferProgress& progress, const QString& url,
                       const QString& localPath);

// The address one update attempt requests: the whole URL lower-cased, '\' turned into '/',
// then "?time=" and the local time as "yyyy-MM-dd HH:mm:ss" (the space sent as %20).
QString UpdateRequestUrl(const QString& url, const QDateTime& now);

// The percentage a progress shows: received * 100 / total, truncated, 0 when total is 0,
// never above 100.
int UpdatePercent(uint64_t received, uint64_t total);

} // namespace vantel
