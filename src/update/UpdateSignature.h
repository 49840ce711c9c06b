#pragma once
// The check a downloaded launcher must pass before anything runs it.
#include "update/UpdateTransfer.h"
#include "update/UpdatePublicKey.h"

#include <array>
#include <QByteArray>
#include <QString>

namespace vantel {

class PinnedFile;

// Largest file the check reads; a launcher is far smaller.
inline constexpr qint64 kMaxSignedFileBytes = qint64(kMaxUpdateBytes);

// True when signature is the 64-byte Ed25519 detached signature of the whole file under key.
// A missing, unreadable or oversized file, or a signature of another length, is false.
bool VerifyUpdateSignature(const QString& file, const QByteArray& signature,
                           const std::array<unsigned char, 32>& key = kUpdatePublicKey);

// The same check on the bytes of a held file, read through its descriptor.
bool VerifyUpdateSignature(const PinnedFile& file, const QByteArray& signature,
                           const std::array<unsigned char, 32>& key = kUpdatePublicKey);

} // namespace vantel
