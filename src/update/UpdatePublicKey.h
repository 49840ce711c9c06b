#pragma once
#include <array>

namespace vantel {

// The Ed25519 key every downloaded launcher must be signed with (set by the build).
extern const std::array<unsigned char, 32> kUpdatePublicKey;

} // namespace vantel
