/*
 * Checks Ed25519 detached signatures with libsodium against a list of keys. The path and
 * single-key overloads lead to the PinnedFile overload. That overload reads the file up to
 * kMaxReleaseBytes and passes the bytes to VerifyDetachedSignature, which initialises libsodium
 * once and accepts on the first key that verifies.
 */
#include "update/UpdateSignature.h"

#include "platform/PinnedFile.h"

#include <mutex>
#include <sodium.h>

namespace vantel {

namespace {

bool SodiumReady() {
    static std::once_flag once;
    static bool ready = false;
    // call_once runs sodium_init exactly once even when several threads verify at the same time.
    // If initialisation fails, every later check returns false.
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    return ready;
}

} // namespace

bool VerifyDetachedSignature(const QByteArray& data, const QByteArray& signature,
                             std::span<const UpdateKey> keys) {
    static_assert(crypto_sign_PUBLICKEYBYTES == sizeof(UpdateKey));
    if (signature.size() != crypto_sign_BYTES || !SodiumReady())
        return false;
    for (const UpdateKey& key : keys) {
        if (crypto_sign_verify_detached(
                reinterpret_cast<const unsigned char*>(signature.constData()),
                reinterpret_cast<const unsigned char*>(data.constData()),
                static_cast<unsigned long long>(data.size()), key.data()) == 0)
            return true;
    }
    return false;
}

bool VerifyUpdateSignature(const QString& file, const QByteArray& signature,
                           std::span<const UpdateKey> keys) {
    return VerifyUpdateSignature(PinnedFile::Open(file), signature, keys);
}

bool VerifyUpdateSignature(const QString& file, const QByteArray& signature, const UpdateKey& key) {
    return VerifyUpdateSignature(file, signature, std::span<const UpdateKey>(&key, 1));
}

bool VerifyUpdateSignature(const PinnedFile& file, const QByteArray& signature,
                           std::span<const UpdateKey> keys) {
    // A signature of the wrong length is refused before the file is read, so no read is spent on
    // it.
    if (signature.size() != crypto_sign_BYTES)
        return false;
    const std::optional<QByteArray> data = file.readAll(qint64(kMaxReleaseBytes));
    return data && VerifyDetachedSignature(*data, signature, keys);
}

} // namespace vantel
