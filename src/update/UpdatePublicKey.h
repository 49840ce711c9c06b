#pragma once
#include <array>
#include <span>

namespace vantel {

using UpdateKey = std::array<unsigned char, 32>;

// The Ed25519 keys a downloaded launcher or configuration may be signed with (set by the
// build). More than one lets a publisher rotate keys: a build that knows the old and the new
// key accepts releases signed with either.
extern const std::span<const UpdateKey> kUpdatePublicKeys;

} // namespace vantel
