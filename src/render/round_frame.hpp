#pragma once
// The round's screen: the surround, both players' views in their windows, and the panels.

#include <optional>

#include "engine/round_state.hpp"
#include "render/frame.hpp"
#include "render/surround.hpp"

namespace nivolt {

// Both views are always drawn, whatever the number of players, on the surround (black
// without one). The marker switch turns the vantor markers on.
Frame compose_round_frame(const RoundState& state, const std::optional<Surround>& surround, bool markers);

}  // namespace nivolt
