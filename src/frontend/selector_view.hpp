#pragma once
// How the selector's state is drawn: its choices, and whether the cursor shows.

#include <optional>

#include "frontend/selector_state.hpp"
#include "render/frame.hpp"
#include "render/selector_draw.hpp"

namespace nivolt {

// The view of a selector state. The cursor is hidden only while the selector is untouched, in
// the state it starts in without options (island 1, HIDE, one player, difficulty 1, the
// cursor on the island, neither GO! nor the demo), so the first screen shows no rectangle;
// once anything has been chosen or moved the rectangle marks the zone, zone 0 included.
SelectorView selector_view(const SelectorState& state);

std::optional<Frame> draw_selector(const SelectorInputs& inputs, const SelectorState& state);

}  // namespace nivolt
