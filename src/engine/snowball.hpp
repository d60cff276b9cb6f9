#pragma once
// Snowballs thrown from empty hands at the other vantor.

#include <cstddef>

#include "engine/round_state.hpp"
#include "engine/tool_use.hpp"

namespace nivolt {

// Empty hands and fire with left or right: a snowball at the other vantor, when both
// share a view and the ground allows a throw. Right wins over left.
void throw_snowball(RoundState& state, std::size_t vantor, UseDirections directions);

// Moves a vantor's snowball one frame along, when it flies; a ball still in the
// thrower's hand leaves it when the throw reaches frame 8.
void move_snowball(RoundState& state, std::size_t vantor);

}  // namespace nivolt
