#pragma once
// --retreat: keys made up tick by tick that walk one vantor away from the other, for watching
// a chase without writing a script.

#include <cstddef>
#include <cstdint>

#include "engine/keys.hpp"
#include "engine/round_state.hpp"

namespace nivolt {

// Vantor 1 retreats when vantor 0 is the computer's, else vantor 0 does.
inline std::size_t retreating_vantor(bool cpu1) { return cpu1 ? 1 : 0; }

// The keys of tick `tick` (1-based), from the round as it stands before that tick: only the
// retreating vantor's direction keys can be down.
TickKeys retreat_keys(const RoundState& state, std::size_t retreating, std::uint64_t tick);

}  // namespace nivolt
