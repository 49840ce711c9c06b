#pragma once
// The check a downloaded launcher or configuration must pass before anything uses it.
#include "update/UpdatePublicKey.h"
#include "update/UpdateTransfer.h"

#include <array>
#include <QByteArray>
#include <QString>
#include <span>

namespace vantel {

class PinnedFile;

// True when signature is the 64-byte Ed25519 detached signature of data under one of keys.
[[nodiscard]] bool VerifyDetachedSignature(const QByteArray& data, const QByteArray& signature,
                                           std::span<const UpdateKey> keys = kUpdatePublicKeys);

// True when signature is the 64-byte Ed25519 detached signature of the whole file under one of
// keys. A missing, unreadable or oversized file, or a signature of another length, is false.
[[nodiscard]] bool VerifyUpdateSignature(const QString& file, const QByteArray& signature,
                                         std::span<const UpdateKey> keys = kUpdatePublicKeys);
[[nodiscard]] bool VerifyUpdateSignature(const QString& file, const QByteArray& signature,
                                         const UpdateKey& key);

// The same check on the bytes of a held file, read through its descriptor.
[[nodiscard]] bool VerifyUpdateSignature(const PinnedFile& file, const QByteArray& signature,
                                         std::span<const UpdateKey> keys = kUpdatePublicKeys);

} // namespace vantel
