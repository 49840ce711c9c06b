#pragma once
// The update transfer: the new launcher executable, with progress, cancellation and bounded
// repeats of the whole transfer.
#include "config/SizeLimits.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace vantel {

// Receives the announced total and the bytes received so far after every read.
using ProgressCallback = void (*)(uint64_t total, uint64_t received, void* context);

// What an update session holds: the agent its requests send (they never use a proxy).
struct UpdateSession {
    QByteArray agent;
};

struct TransferProgress {
    std::shared_ptr<UpdateSession> hInternet; // opened by OpenUpdateSession
    uint64_t received = 0;                    // bytes of the file on disk, a resumed start included
    uint64_t total = 0; // the whole file's size as the server announced it; 0 when none
    ProgressCallback onProgress = nullptr;
    uint64_t maxBytes = kMaxReleaseBytes; // the most a transfer takes (at most that too)
    uint64_t expectedSize = 0; // the signed size: a resumed range must be of a file this long
    bool exceededMax = false;  // the last attempt ended because the file was larger than maxBytes
    // The most body bytes the transfer may take in, every attempt and range together, and the
    // bytes taken so far; whoever runs the transfer sets the one and resets the other. An answer
    // that would carry taken past the budget ends the transfer, its bytes on disk kept.
    uint64_t byteBudget = UINT64_MAX;
    uint64_t taken = 0;
    // Raised by whoever runs the transfer to stop it before its next read; none: never.
    const std::atomic<int>* cancel = nullptr;

    bool cancelled() const { return cancel && cancel->load() != 0; }
};

// Prepares the update's session: its agent follows the game ("tavo" → "ashenmere Downloader",
// any other → "duskharbor Downloader") and it connects directly, without a proxy.
[[nodiscard]] bool OpenUpdateSession(TransferProgress& progress, const QString& gameName);

// Brings url (without query) into localPath: 0 when the file on disk is complete, 3 on failure
// or cancellation (progress.cancel). An attempt that ends short is repeated a bounded number of
// times with growing pauses; a status other than 200 or 206 ends it at once, and so does an
// answer that would take in more than progress.byteBudget allows (a whole file that cannot fit
// is refused before its first byte). A repeat, or a later call for the same localPath, continues
// from the bytes on disk with a range request when the mirror sent a validator for them (kept in
// ResumeValidatorPath); otherwise, and whenever the mirror's answer does not continue those
// bytes, the file starts over from zero. A range answer that ends before the file does is
// followed at once by a request for the next range, without counting as a failed attempt, for
// as many slices as MaxSlicesFollowed allows. A cut-off or cancelled transfer leaves its bytes
// and validator for the next call; a failed write or a body past the limit removes both.
[[nodiscard]] int TransferUpdateFile(void* context, TransferProgress& progress, const QString& url,
                                     const QString& localPath);

// The address one update attempt requests: the whole URL lower-cased, '\' turned into '/',
// then "?time=" and the local time as "yyyy-MM-dd HH:mm:ss" (the space sent as %20).
[[nodiscard]] QString UpdateRequestUrl(const QString& url, const QDateTime& now);

// The percentage a progress shows: received * 100 / total, truncated, 0 when total is 0,
// never above 100.
[[nodiscard]] int UpdatePercent(uint64_t received, uint64_t total);

} // namespace vantel
