#pragma once
// The round's screen: the surround, both players' views in their windows, and the panels.

#include <optional>

#include "engine/round_state.hpp"
#include "render/frame.hpp"

namespace nivolt {

// Both views are always drawn, whatever the number of players, on the surround (320 x 200
// colour indexes; black without one). The marker switch turns the vantor markers on.
Frame compose_round_frame(const RoundState& state, const std::optional<Bytes>& surround, bool markers);

}  // namespace nivolt
