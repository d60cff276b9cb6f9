/*
 * Turns the start options, and then key names, into changes of the setup panel's state. The
 * options are forced into range once; after that a key either works the zone under the cursor or
 * moves the cursor, and the numeric choices stay in range by wrapping. Pressing GO! only sets a
 * flag here, which the code that owns the state has to read.
 */
#include "frontend/selector_state.hpp"

#include <algorithm>

namespace nivolt {

SelectorState initial_selector_state(const SelectorStart& start) {
  SelectorState state;
  state.island = std::min<std::uint64_t>(start.island, island_count - 1);
  state.launch_show = start.launch != 0;
  state.two_players = start.players != 0;
  state.difficulty = std::min<std::uint64_t>(start.difficulty, difficulty_count - 1);
  // Anything from 8 up lands on GO!, and an odd number drops to the zone before it, so 5 gives 4.
  state.cursor_zone = start.cursor >= zone_go ? zone_go : static_cast<std::uint8_t>(start.cursor & ~1u);
  if (start.go) {
    state.cursor_zone = zone_go;
    state.started = true;
  }
  return state;
}

namespace {

// The panel's layout: the island on top, launch site below it, players and difficulty side by
// side under that, GO! at the bottom. Only "down" leaves the island zone.
std::uint8_t zone_after_move(std::uint8_t zone, std::string_view key) {
  // Zones 0 and 2 go to the island; 4, 6 and 8 go to the launch site.
  if (key == "up") return zone < 3 ? zone_island : zone_launch;
  if (key == "down") return zone == zone_island ? zone_launch : zone_go;
  if (key == "left") return zone == zone_island ? zone : zone_players;
  if (key == "right") return zone == zone_island ? zone : zone_difficulty;
  return zone;
}

void act_on_zone(SelectorState& state) {
  switch (state.cursor_zone) {
    case zone_island:
      state.island = (state.island + 1) % island_count;
      break;
    case zone_launch:
      state.launch_show = !state.launch_show;
      break;
    case zone_players:
      state.two_players = !state.two_players;
      break;
    case zone_difficulty:
      state.difficulty = (state.difficulty + 1) % difficulty_count;
      state.panel_frames = 0;
      break;
    case zone_go:
      state.started = true;
      break;
    default:
      break;
  }
}

}  // namespace

void apply_key(SelectorState& state, std::string_view key) {
  if (key == "return" || key == "enter" || key == "space") {
    act_on_zone(state);
    return;
  }
  state.cursor_zone = zone_after_move(state.cursor_zone, key);
}

}  // namespace nivolt
