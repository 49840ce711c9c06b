#pragma once
// The whole download step of a self-update: the new launcher and its signature from the same
// mirror, and the check between them.
#include "config/VantelRelease.h"
#include "platform/PinnedFile.h"
#include "update/UpdateTransfer.h"

#include <QString>

namespace vantel {

// The executable's file name in update URLs, downloads and shortcuts.
inline constexpr char16_t kUpdateFileName[] = u"vantel";

enum class UpdateDownloadResult {
    Complete,       // on disk at the target, signature verified, executable
    Failed,         // the transfer did not complete
    Cancelled,      // the transfer's cancel flag was raised
    BadSignature,   // signature unreadable or not matching, or the file is not the release's
                    // (size or SHA-256); the file was deleted
    AlreadyRunning, // the release's file is the running executable: nothing was downloaded
    // The file is complete and is the release's by size and SHA-256, but its signature could
    // not be had in the bounded tries: the file stays at the target, neither executable nor
    // trusted, and the next call for the release fetches only the signature.
    SignatureUnavailable,
};

// Downloads baseUrl + "vantel" into target with TransferUpdateFile, checks its size and SHA-256
// against those the signed configuration names in release, then fetches the signature from the
// same address with ".sig" appended to its path (asked again, a bounded number of times, when it
// cannot be had) and checks it, every check on the bytes of the file held open in verified. The
// download stops at the release's size, takes in less than twice that size in all (every
// attempt and range together; Failed once the next bytes would reach it), and resumes the bytes
// an earlier call left at target; a file an earlier call left whole is checked rather than
// fetched again, and fetched anew only when its SHA-256 is not the release's. A transfer that
// fails or is cancelled leaves the bytes it has for the next call (an empty file is removed); a
// file that fails a check is removed with its validator. Only a verified file is left behind as
// complete, executable and held: the swap installs that very file, whatever happens to the path
// meanwhile.
[[nodiscard]] UpdateDownloadResult
DownloadSignedUpdate(void* context, TransferProgress& progress, const QString& baseUrl,
                     const QString& target, const VantelRelease& release, PinnedFile& verified);

} // namespace vantel
