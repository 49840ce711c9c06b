#include "update/UpdateSignature.h"

#include "platform/PinnedFile.h"

#include <mutex>
#include <sodium.h>

namespace vantel {

namespace {

bool SodiumReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    return ready;
}

} // namespace

bool VerifyUpdateSignature(const QString& file, const QByteArray& signature,
                           const std::array<unsigned char, 32>& key) {
    return VerifyUpdateSignature(PinnedFile::Open(file), signature, key);
}

bool VerifyUpdateSignature(const PinnedFile& file, const QByteArray& signature,
                           const std::array<unsigned char, 32>& key) {
    static_assert(crypto_sign_PUBLICKEYBYTES == 32);
    if (signature.size() != crypto_sign_BYTES || !SodiumReady())
        return false;
    const std::optional<QByteArray> data = file.readAll(kMaxSignedFileBytes);
    if (!data)
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.constData()),
               reinterpret_cast<const unsigned char*>(data->constData()),
               static_cast<unsigned long long>(data->size()), key.data()) == 0;
}

} // namespace vantel
