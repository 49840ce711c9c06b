#pragma once
// A throwaway Ed25519 key pair for a test's or a benchmark's mirror: the launcher code under
// test is given the public key, and the mirror's documents are signed with the secret one.
#include <array>
#include <QByteArray>
#include <sodium.h>

namespace vantel {

struct MirrorKeyPair {
    MirrorKeyPair() {
        if (sodium_init() >= 0)
            crypto_sign_keypair(publicKey.data(), secretKey.data());
    }
    // The detached signature of data, as the mirror serves it beside the document.
    QByteArray sign(const QByteArray& data) const {
        QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(data.constData()),
                             static_cast<unsigned long long>(data.size()), secretKey.data());
        return signature;
    }
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey{};
};

} // namespace vantel
