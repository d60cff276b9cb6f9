#pragma once
// A digest of everything a round's future depends on, for two machines that play the same
// round to compare. It reads the state field by field (never its bytes in memory), so it
// comes out the same on every system and compiler.

#include <cstdint>

#include "engine/round_state.hpp"

namespace nivolt {

// 64 bits over every field of the round, its generators, sound player, segments and image.
// Reads the state and changes nothing.
std::uint64_t round_digest(const RoundState& state);

}  // namespace nivolt
