#pragma once
// Using what is in hand: the plunger, the saw, the bucket, the ice pick, hiding, and the
// booby-trapped item that blows up in the other vantor's hands.

#include <cstddef>
#include <cstdint>

#include "engine/round_state.hpp"

namespace nivolt {

// The four directions a use of an item is aimed with.
struct UseDirections {
  bool up = false;
  bool down = false;
  bool left = false;
  bool right = false;
};

// Fire with a direction: a snowball from empty hands, the plunger, the saw, the bucket,
// the ice pick, or hiding (planting dynamite) for anything else.
void use_item(RoundState& state, std::size_t vantor, UseDirections directions);

// The picker lifts an item booby-trapped by the other vantor at `slot`: it explodes.
void explode_booby_trap(RoundState& state, std::size_t picker, std::uint32_t slot);

}  // namespace nivolt
