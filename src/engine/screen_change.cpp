/*
 * Moves a vantor between screens, through passages and igloo doors, and settles which of the two
 * shares the other's view. A vantor with `blank` set is a visitor seen in the other's view, so
 * `view_edge` then gives the host's `map_x` in place of its own. Passages and igloo entries end
 * the old sharing: a departing visitor gets an edge of its own, and a departing host releases its
 * visitor. Refusals are tested before anything is written, so a false return leaves the round
 * unchanged.
 */
#include "engine/screen_change.hpp"

#include <algorithm>

#include "engine/terrain.hpp"

namespace nivolt {

namespace {

// The interior behind an outdoor screen's door has that screen's number plus 10: the door on
// screen 4 leads to 14.
constexpr std::uint16_t interior_offset = 10;
constexpr std::int32_t max_view_edge = 268;

// Where along its column a passage is taken.
constexpr std::int32_t passage_from = 10;
constexpr std::int32_t passage_to = 13;
constexpr std::uint16_t level_passage_up = 2;
constexpr std::uint16_t level_passage_up_recoloured = 24;
constexpr std::uint16_t level_passage_down = 10;
constexpr std::uint16_t level_igloo = 16;

// Arrivals inside and outside an igloo, from the start of the door's column.
constexpr std::int32_t inside_x = 15;
constexpr std::int32_t inside_y = 48;
constexpr std::int32_t outside_x = 22;
constexpr std::int32_t outside_y = 42;

// Keeps a view edge within 0..268, so a column starting at 5 gives 5 - 8 = -3 and the view stays
// at 0.
std::int32_t clamp_edge(std::int32_t map_x) { return std::clamp(map_x, 0, max_view_edge); }

bool two_play(const RoundState& state) { return state.players == 2; }

// Whether the other vantor is inside the igloo behind this outdoor screen's door.
bool other_inside(const RoundState& state, std::size_t vantor) {
  return two_play(state) &&
         state.vantors[other_vantor(vantor)].screen == state.vantors[vantor].screen + interior_offset;
}

// Whether x lies inside the other vantor's view window, as a visitor's place there.
bool in_window_of(const VantorState& host, std::int32_t x) { return x > host.map_x - 4 && x < host.map_x + 41; }

void put(VantorState& v, std::uint16_t screen, std::int32_t x, std::int32_t y) {
  v.screen = screen;
  v.x = from_units(x);
  v.y = from_units(y);
}

// A host leaving its screen sends its visitor back to a view of its own.
void release_visitor(RoundState& state, std::size_t host, std::int32_t map_x) {
  VantorState& visitor = state.vantors[other_vantor(host)];
  visitor.blank = false;
  visitor.map_x = map_x;
}

}  // namespace

// Two screen numbers share one row of the table, and only the even one has level words. The column
// needs its own bound: one too large would still give a valid index, but into the next screen's
// row.
std::optional<std::uint16_t> level_at(const RoundState& state, std::uint16_t screen, std::size_t column) {
  const std::size_t index = (screen / 2u) * level_columns + column;
  if (screen % 2 != 0 || column >= level_columns || index >= state.levels.size()) return std::nullopt;
  return state.levels[index];
}

bool hosts_visitor(const RoundState& state, std::size_t vantor) {
  return two_play(state) && state.vantors[other_vantor(vantor)].blank;
}

// The result is a reference, so a caller that writes through it for a visitor scrolls the host's
// view.
std::int32_t& view_edge(RoundState& state, std::size_t vantor) {
  if (two_play(state) && state.vantors[vantor].blank) return state.vantors[other_vantor(vantor)].map_x;
  return state.vantors[vantor].map_x;
}

bool take_passage(RoundState& state, std::size_t vantor) {
  VantorState& v = state.vantors[vantor];
  const std::int32_t x = to_units(v.x);
  const std::size_t column = column_of(state.terrain, x);
  const std::int32_t along = x - column_start(state.terrain, column);
  // The passage is four units wide: in a column starting at 40 it is taken from x 50 to 53.
  if (along < passage_from || along > passage_to || v.screen >= 19) return false;
  const auto level = level_at(state, v.screen, column);
  if (!level) return false;

  std::uint16_t screen = 0;
  std::int32_t arrival = 0;
  if (v.step_dy < 0) {
    if (*level != level_passage_up && *level != level_passage_up_recoloured) return false;
    screen = static_cast<std::uint16_t>(v.screen + 2);
    arrival = passage_up_arrival;
  } else {
    if (*level != level_passage_down || v.screen < 2) return false;
    screen = static_cast<std::uint16_t>(v.screen - 2);
    arrival = passage_down_arrival;
  }

  // The old sharing is undone before the arrival test below, which may set `blank` again for the
  // new screen. A visitor that leaves gets a view with x in its middle, 22 units from the edge.
  const bool was_visitor = v.blank;
  v.blank = false;
  if (was_visitor) {
    v.map_x = clamp_edge(x - 22);
  } else if (hosts_visitor(state, vantor)) {
    release_visitor(state, vantor, v.map_x);
  }
  put(v, screen, x, arrival);

  // Arriving inside the other vantor's view makes this one its visitor, looking in from
  // a view just beside the host's.
  const VantorState& other = state.vantors[other_vantor(vantor)];
  if (two_play(state) && other.screen == screen && other.map_x <= x && x <= other.map_x + 44) {
    v.blank = true;
    // The new visitor's own edge goes one view width to the side of the host on which it stands.
    // With the host's edge at 100 and the host at x 120, arriving at 110 gives 56, and arriving at
    // 130 gives 144.
    v.map_x = clamp_edge(x < to_units(other.x) ? other.map_x - 44 : other.map_x + 44);
  }
  return true;
}

bool enter_igloo_walking(RoundState& state, std::size_t vantor, std::int32_t door_column_start) {
  // This must come before `put`, because the test adds the interior offset to the outdoor screen
  // number.
  if (other_inside(state, vantor)) return false;
  VantorState& v = state.vantors[vantor];
  // Kept because `map_x` is overwritten below, while a visitor left outside must go on with the
  // view it was seen in.
  const std::int32_t old_map_x = v.map_x;
  const bool had_visitor = hosts_visitor(state, vantor);
  put(v, static_cast<std::uint16_t>(v.screen + interior_offset), door_column_start + inside_x, inside_y);
  v.map_x = clamp_edge(door_column_start - 8);
  v.blank = false;
  v.walk_frame = 2;
  v.walk_step = 0;
  if (had_visitor) release_visitor(state, vantor, old_map_x);
  return true;
}

bool enter_igloo_by_key(RoundState& state, std::size_t vantor, bool fire_edge) {
  VantorState& v = state.vantors[vantor];
  if (state.rules.igloo_entry != igloo_entry_key || !fire_edge || is_indoors(v.screen)) return false;
  const std::int32_t x = to_units(v.x);
  const std::int32_t y = to_units(v.y);
  const std::size_t column = column_of(state.terrain, x);
  const std::int32_t door = column_start(state.terrain, column);
  // Only the two units in front of the door count. `leave_igloo` sets a vantor down at offset 22
  // and y 42, inside this range, so a new press there can lead straight back in.
  if (x - door != 21 && x - door != 22) return false;
  if (level_at(state, v.screen, column) != level_igloo) return false;
  if (y < 40 || y > 44 || other_inside(state, vantor)) return false;

  put(v, static_cast<std::uint16_t>(v.screen + interior_offset), door + inside_x, inside_y);
  v.map_x = clamp_edge(door - 8);
  v.walk_frame = 2;
  v.walk_step = 0;
  if (v.blank) {
    v.blank = false;
    v.map_x = clamp_edge(door - 7);
  } else if (hosts_visitor(state, vantor)) {
    release_visitor(state, vantor, v.map_x);
  }
  return true;
}

void leave_igloo(RoundState& state, std::size_t vantor, std::int32_t exit_column_start) {
  VantorState& v = state.vantors[vantor];
  const std::int32_t x = exit_column_start + outside_x;
  put(v, static_cast<std::uint16_t>(v.screen - interior_offset), x, outside_y);
  v.walk_frame = 2;
  const VantorState& other = state.vantors[other_vantor(vantor)];
  // `v.screen` is already the outdoor screen here. The vantor joins the other's view only if that
  // one is not a visitor itself; otherwise it keeps its own `map_x` as it was.
  if (two_play(state) && other.screen == v.screen && !other.blank && in_window_of(other, x)) v.blank = true;
}

}  // namespace nivolt
