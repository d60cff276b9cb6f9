#pragma once
// --layout: where the round's set-up put every object, in placement order.

#include <string>
#include <vector>

#include "engine/round_state.hpp"

namespace nivolt {

// The heading line (with the hatch's place when the set-up found one), then one line per object.
std::vector<std::string> layout_lines(const RoundState& state);

}  // namespace nivolt
