/*
 * Turns the selector's state into the view that is drawn, showing the cursor rectangle when the
 * state differs from a default one.
 */
#include "frontend/selector_view.hpp"

namespace nivolt {

SelectorView selector_view(const SelectorState& state) {
  // Every field not cleared on this copy counts as a touch, including one added to the struct
  // later.
  SelectorState compared = state;
  compared.panel_frames = 0;  // idle time is not a choice
  static const SelectorState untouched{};
  return SelectorView{.island = state.island,
                      .launch = static_cast<std::uint16_t>(state.launch_show ? 1 : 0),
                      .two_players = state.two_players,
                      .difficulty = state.difficulty,
                      .cursor_shown = compared != untouched,
                      .cursor_zone = state.cursor_zone};
}

std::optional<Frame> draw_selector(const SelectorInputs& inputs, const SelectorState& state) {
  return draw_selector(inputs, selector_view(state));
}

}  // namespace nivolt
