#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace vantel {

using UpdateKey = std::array<unsigned char, 32>;

// The Ed25519 keys a downloaded launcher or configuration may be signed with (set by the
// build). More than one lets a publisher rotate keys: a build that knows the old and the new
// key accepts releases signed with either.
extern const std::span<const UpdateKey> kUpdatePublicKeys;

// The lowest release serial a configuration document may carry for this build (set by the
// build: VANTEL_LOWEST_CONFIG_SERIAL, by default the time it was configured). Serials are the
// signing times, and a publisher signs a document after building what it offers, so a document
// from before this build can only be a replay.
extern const uint64_t kLowestConfigSerial;

} // namespace vantel
