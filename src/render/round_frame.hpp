#pragma once
// The round's screen: the surround, both players' views in their windows, and the panels.

#include "engine/round_state.hpp"
#include "render/frame.hpp"

namespace nivolt {

// Both views are always drawn, whatever the number of players. The marker switch turns the
// vantor markers on.
Frame compose_round_frame(const RoundState& state, bool markers);

}  // namespace nivolt
