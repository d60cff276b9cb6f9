/*
 * Runs one vantor's frame and turns its keys into walking, using, stashing, searching or panel
 * work. vantor_frame lets a running animation go first, then cold and floor traps, and reads the
 * keys last. Walking goes through walk_step and move_step, where terrain, igloo doors and the
 * other vantor can stop a step before the view follows. start_action and advance_action open and
 * close animations through anim, raised and the saved pose. With two players, a vantor whose blank
 * flag is set is a visitor in the other's view, and visitor_check sets and clears that flag.
 */
#include "engine/movement.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/hazards.hpp"
#include "engine/items.hpp"
#include "engine/poses.hpp"
#include "engine/screen_change.hpp"
#include "engine/terrain.hpp"
#include "engine/tool_use.hpp"
#include "engine/trap_panel.hpp"

namespace nivolt {

namespace {

constexpr std::int32_t band_back = 34;
constexpr std::int32_t band_front = 58;
constexpr int max_catch_up_moves = 16;
// Two below the first frame, so the first advance_action after a start lands on frame 0.
constexpr std::int16_t action_start_frame = -2;

constexpr std::uint8_t terrain_void = 1;
constexpr std::uint8_t terrain_deep_void = 23;
constexpr std::uint8_t terrain_wall = 5;
constexpr std::uint8_t terrain_hot_rock = 6;
constexpr std::uint8_t terrain_door = 7;
constexpr std::uint8_t terrain_exit = 8;

struct Directions {
  bool up = false;
  bool down = false;
  bool left = false;
  bool right = false;
  bool any() const { return up || down || left || right; }
};

Directions held(const VantorKeys& keys) { return {keys[key_up], keys[key_down], keys[key_left], keys[key_right]}; }

// Compares with the keys last stored, not with those of the last frame. Animation frames skip
// store_keys, so a direction pressed during one and still held afterwards counts as new; fire is
// tracked in each such frame and does not.
Directions edges(const VantorState& v, const VantorKeys& keys) {
  const Directions now = held(keys);
  return {now.up && !v.previous_keys[0], now.down && !v.previous_keys[1], now.left && !v.previous_keys[2],
          now.right && !v.previous_keys[3]};
}

void store_keys(VantorState& v, const VantorKeys& keys) {
  v.previous_keys = {keys[key_up], keys[key_down], keys[key_left], keys[key_right]};
}

std::int32_t unit_x(const VantorState& v) { return to_units(v.x); }
std::int32_t unit_y(const VantorState& v) { return to_units(v.y); }

// The ground effect where the vantor's step leads (where it stands when it has none).
void terrain_effect_ahead(RoundState& state, std::size_t vantor) {
  const VantorState& v = state.vantors[vantor];
  apply_terrain_effect(state, vantor, v.screen, unit_x(v) + v.step_dx, unit_y(v) + v.step_dy);
}

// Swings the frame between 0 and 4: from 4 with step 2 the sum is 6, so the step turns to -2 and
// the frame becomes 2.
void advance_walk_frame(VantorState& v) {
  const std::int16_t frame = static_cast<std::int16_t>(v.walk_frame);
  std::int32_t next = frame + v.walk_step;
  if (next < 0 || next > 4) {
    v.walk_step = static_cast<std::int16_t>(-v.walk_step);
    next = frame + v.walk_step;
  }
  v.walk_frame = static_cast<std::uint16_t>(next);
}

// A scrolling view keeps the vantor's legs still: the frame goes back where it was.
void step_walk_frame_back(VantorState& v) {
  if (v.raised) return;
  // Also right just after a turn of the swing, because walk_step already has the sign that was
  // last added. Action frames are left alone.
  v.walk_frame = static_cast<std::uint16_t>(static_cast<std::int16_t>(v.walk_frame) - v.walk_step);
}

// A visitor may push its host's view only while the host stays in it.
bool visitor_may_scroll(const RoundState& state, std::size_t vantor, std::int32_t edge, int direction) {
  if (!(state.players == 2 && state.vantors[vantor].blank)) return true;
  // With the edge at 20, a visitor pushes left from x 24 up while the host is at 48 or less, and
  // right below x 54 while the host is at 28 or more.
  const std::int32_t x = unit_x(state.vantors[vantor]);
  const std::int32_t host_x = unit_x(state.vantors[other_vantor(vantor)]);
  if (direction < 0) return edge <= x - 4 && host_x <= edge + 28;
  return x < edge + 34 && edge <= host_x - 8;
}

enum class Scroll { none, moved, clamped };

// Moves the view 2 units; a view pushed past either end stops there.
Scroll scroll_view(RoundState& state, std::size_t vantor, int direction) {
  std::int32_t& edge = view_edge(state, vantor);
  const std::int32_t next = edge + 2 * direction;
  // From edge 1 a move left gives -1, so the view stops at 0 and reports clamped; callers then
  // stop repeating.
  if (next < 0 || next > max_map_x) {
    edge = std::clamp(next, 0, max_map_x);
    return Scroll::clamped;
  }
  edge = next;
  step_walk_frame_back(state.vantors[vantor]);
  return Scroll::moved;
}

// Which way the view must follow a vantor that just stepped, with the keys held.
int scroll_wanted(const RoundState& state, std::size_t vantor, bool left, bool right, std::int32_t edge) {
  // The view rests while the vantor is 6 to 30 units from its edge: with the edge at 20, x 25
  // pulls it left and x 51 pulls it right.
  const std::int32_t x = unit_x(state.vantors[vantor]);
  if (x - 6 < edge && left && visitor_may_scroll(state, vantor, edge, -1)) return -1;
  if (x > edge + 30 && right && visitor_may_scroll(state, vantor, edge, 1)) return 1;
  return 0;
}

// Which way the view must catch up with an acting vantor.
int catch_up_wanted(const VantorState& v, const VantorKeys& keys, std::int32_t edge) {
  const std::int32_t x = unit_x(v);
  const bool left = keys[key_left];
  const bool right = keys[key_right];
  if (left && !right) return edge > x - 6 ? -1 : 0;
  if (right && !left) return edge < x - 30 && edge <= x - 6 ? 1 : 0;
  if (left && right) {
    if (edge > x - 6) return -1;
    if (edge < x - 30) return 1;
  }
  return 0;
}

bool stops_a_walker(const RoundState& state, std::optional<std::uint8_t> value) {
  // Terrain that has no value equals none of these codes and lets the walker through.
  if (value == terrain_wall || value == terrain_hot_rock) return true;
  return state.rules.void_solid && (value == terrain_void || value == terrain_deep_void);
}

bool blocked_by_other(const RoundState& state, std::size_t vantor, std::int32_t x, std::int32_t y) {
  const VantorState& v = state.vantors[vantor];
  const VantorState& other = state.vantors[other_vantor(vantor)];
  if (state.players != 2 || !state.rules.vantor_block || v.screen != other.screen) return false;
  // Vantors get in each other's way just when one is a visitor in the other's view, and a mover in
  // an action pose passes.
  if (!(v.blank || other.blank) || v.raised) return false;
  return std::abs(y - unit_y(other)) <= 1 && std::abs(x - unit_x(other)) <= 3;
}

// When the shared view scrolled, a vantor walking the same way alongside is carried one
// unit with it.
void drag(RoundState& state, std::size_t vantor, const VantorKeys& keys) {
  const std::size_t o = other_vantor(vantor);
  VantorState& other = state.vantors[o];
  if (state.players != 2 || !(state.vantors[vantor].blank || other.blank)) return;
  const VantorKeys& other_keys = state.frame_keys[o];
  if (other_keys[key_sixth] || other.raised || !in_play(other)) return;
  int direction = 0;
  if (keys[key_right] && other_keys[key_right]) {
    direction = 1;
  } else if (keys[key_left] && other_keys[key_left]) {
    direction = -1;
  }
  if (direction == 0) return;
  const std::int32_t x = unit_x(other) + direction;
  if (x < 0 || x > max_walk_x) return;
  if (apply_terrain_effect(state, o, other.screen, x, unit_y(other))) return;
  other.x = from_units(x);
}

// The animation that use_item or a floor trap starts gets its first frame here, since
// advance_action comes last but one. Clearing stash_pending keeps the release of fire from also
// putting the item away.
void use_step(RoundState& state, std::size_t vantor, const VantorKeys& keys, const Directions& directions) {
  terrain_effect_ahead(state, vantor);
  use_item(state, vantor, {directions.up, directions.down, directions.left, directions.right});
  VantorState& v = state.vantors[vantor];
  v.stash_pending = false;
  store_keys(v, keys);
  spring_floor_trap(state, vantor);
  advance_action(state, vantor);
  catch_view_up(state, vantor, keys);
}

void stash_step(RoundState& state, std::size_t vantor, const VantorKeys& keys) {
  terrain_effect_ahead(state, vantor);
  stash_or_drop(state, vantor);
  store_keys(state.vantors[vantor], keys);
}

// Needs at least one direction held, as it would otherwise step down. Sideways wins over up and
// down, left over right, and up over down.
void choose_walk_step(VantorState& v, const Directions& to) {
  if (to.left || to.right) {
    v.step_dx = to.left ? -1 : 1;
    v.step_dy = 0;
    v.dir = 0;
    v.mirror = to.left;
    if (v.walk_step != 2 && v.walk_step != -2) v.walk_step = 2;
    return;
  }
  v.step_dx = 0;
  v.step_dy = to.up ? -2 : 2;
  v.dir = to.up ? 2 : 4;
  v.mirror = false;
  if (v.walk_step == 0) {
    v.walk_frame = 0;
    v.walk_step = 2;
  }
}

void walk_step(RoundState& state, std::size_t vantor, const VantorKeys& keys, bool fire_edge) {
  VantorState& v = state.vantors[vantor];
  store_keys(v, keys);
  const Directions to = held(keys);
  if (v.map_open && !to.any()) {
    stand(v);
    terrain_effect_ahead(state, vantor);
    return;
  }
  if (!to.any()) {
    if (!enter_igloo_by_key(state, vantor, fire_edge)) {
      stand(v);
      terrain_effect_ahead(state, vantor);
      if (!state.rules.visitor_eval_mover_only) visitor_check(state, vantor);
      return;
    }
    terrain_effect_ahead(state, vantor);
    return;
  }
  v.fire_once = 0;
  v.stash_pending = false;
  if (enter_igloo_by_key(state, vantor, fire_edge)) {
    terrain_effect_ahead(state, vantor);
    return;
  }
  choose_walk_step(v, to);
  bool scrolled = false;
  // move_step gives true just when the view scrolled, so a vantor pushing the view takes up to
  // max_move_steps steps in one frame, and one walking inside it takes a single step.
  for (int run = 0; run < max_move_steps; ++run) {
    if (!move_step(state, vantor, keys)) break;
    scrolled = true;
  }
  visitor_check(state, vantor);
  if (scrolled) drag(state, vantor, keys);
}

// Where a step ends up after the terrain has had its say: on, into an igloo, out of
// one, or nowhere (false) when the ground stops the vantor.
struct Landing {
  std::int32_t x = 0;  // the position the step is added to
  std::int32_t y = 0;
  bool moved_in = false;  // an igloo door or exit moved the vantor
};

std::optional<Landing> land(RoundState& state, std::size_t vantor, std::int32_t x, std::int32_t depth) {
  VantorState& v = state.vantors[vantor];
  const std::optional<std::uint8_t> value = terrain_at(state, v.screen, x, depth);
  if (stops_a_walker(state, value)) {
    stand(v);
    return std::nullopt;
  }
  const std::int32_t column_x = column_start(state.terrain, column_of(state.terrain, x));
  // Doors work on screens 0, 2, 4, 6 and 8. Under another entry rule the door is plain ground
  // here, and enter_igloo_by_key deals with it.
  const bool door = value == terrain_door && v.screen % 2 == 0 && v.screen < 9;
  if (door && state.rules.igloo_entry == igloo_entry_walk) {
    if (!enter_igloo_walking(state, vantor, column_x)) {
      stand(v);
      return std::nullopt;
    }
    return Landing{unit_x(v), unit_y(v), true};
  }
  if (value == terrain_exit && v.screen >= 10) {
    leave_igloo(state, vantor, column_x);
    return Landing{unit_x(v), unit_y(v), true};
  }
  return Landing{unit_x(v), unit_y(v), false};
}

}  // namespace

void stand(VantorState& v) {
  v.step_dx = 0;
  v.step_dy = 0;
  // Frame 2 is the middle of the swing; the zero step below makes choose_walk_step start the swing
  // afresh.
  v.walk_frame = 2;
  v.walk_step = 0;
  v.stopped = true;
}

// False covers both a refused step and a step made without scrolling; stopped and blocked tell
// them apart further.
bool move_step(RoundState& state, std::size_t vantor, const VantorKeys& keys) {
  VantorState& v = state.vantors[vantor];
  const std::int32_t x = unit_x(v);
  // The rest of the step looks at this depth, even after a passage moved the vantor.
  const std::int32_t depth = unit_y(v) + v.step_dy;
  if (v.step_dy != 0 && (depth < band_back || depth > band_front)) {
    if (!take_passage(state, vantor)) {
      v.step_dy = 0;
      return false;
    }
  }
  if (x + v.step_dx < 0 || x + v.step_dx > max_walk_x) v.step_dx = 0;
  // The result is ignored; the two tests below look at the vantor itself for a cleared step or an
  // animation the ground has started.
  apply_terrain_effect(state, vantor, v.screen, x + v.step_dx, depth);
  if (v.step_dx == 0 && v.step_dy == 0) return false;
  if (v.anim) return false;

  const auto landing = land(state, vantor, x + v.step_dx, depth);
  if (!landing) return false;
  // Added to the landing position and not to x, because a door or exit may have put the vantor
  // somewhere else.
  const std::int32_t new_x = landing->x + v.step_dx;
  const std::int32_t new_y = landing->y + v.step_dy;
  if (blocked_by_other(state, vantor, new_x, landing->moved_in ? new_y : depth)) {
    stand(v);
    v.blocked = true;
    return false;
  }
  v.blocked = false;

  v.x = from_units(new_x);
  v.y = from_units(new_y);
  v.stopped = false;
  // Has to come before the view follows, since scroll_view takes this very frame change back.
  if (v.walk_step != 0) advance_walk_frame(v);

  return follow_with_view(state, vantor, keys[key_left], keys[key_right]);
}

bool follow_with_view(RoundState& state, std::size_t vantor, bool left, bool right) {
  const int direction = scroll_wanted(state, vantor, left, right, view_edge(state, vantor));
  if (direction == 0) return false;
  return scroll_view(state, vantor, direction) == Scroll::moved;
}

void start_action(RoundState& state, std::size_t vantor, std::uint16_t action, std::optional<std::uint32_t> cell) {
  VantorState& v = state.vantors[vantor];
  // A vantor riding the rocket is still in the round: a ball already in flight can hit it.
  if (v.out_of_round || held_by_hatch(state, vantor)) return;
  const bool idle = !v.anim && !v.raised;
  // The pose is saved from an idle vantor alone. When a hit cuts in, saving again would store the
  // interrupted action's pose as the one to return to.
  if (idle) {
    v.saved_pose_set = v.pose_set;
  } else {
    // Only a snowball hit cuts into an action, and only into a pick-up or a throw.
    const bool hit = action == action_hit_front || action == action_hit_behind;
    if (!hit || v.pose_state > 2) return;
  }
  v.raised = true;
  v.pose_state = action;
  v.action_state = action;
  v.pose_set = action_pose_set(pristine(state), action);
  v.dir = 0;
  v.walk_frame = static_cast<std::uint16_t>(action_start_frame);
  v.walk_step = 2;
  v.step_dx = 0;
  v.step_dy = 0;
  v.anim = Anim{action, action_start_frame, cell};
  state.late_start[vantor] = state.processed[vantor];
}

void advance_action(RoundState& state, std::size_t vantor) {
  VantorState& v = state.vantors[vantor];
  if (!v.anim) return;
  const std::int32_t last = action_last_frame(pristine(state), v.anim->state);
  // With a last frame of 8, the calls after a start show 0, 2, 4, 6 and 8, and the sixth ends the
  // action.
  if (v.anim->frame + 2 <= last) {
    v.anim->frame = static_cast<std::int16_t>(v.anim->frame + 2);
    v.walk_frame = static_cast<std::uint16_t>(v.anim->frame);
    v.walk_step = 2;
    return;
  }
  // Copied because reset clears it. The pose is put back before finish_action, so an action
  // started there would find the vantor idle and save the right pose.
  const Anim ended = *v.anim;
  v.anim.reset();
  v.raised = false;
  v.dir = v.saved_dir;
  v.walk_frame = 2;
  v.walk_step = 0;
  v.pose_set = v.saved_pose_set;
  finish_action(state, vantor, ended);
}

void catch_view_up(RoundState& state, std::size_t vantor, const VantorKeys& keys) {
  // Sixteen moves of 2 units let the view catch up by at most 32 units in one call.
  for (int move = 0; move < max_catch_up_moves; ++move) {
    const std::int32_t edge = view_edge(state, vantor);
    const int direction = catch_up_wanted(state.vantors[vantor], keys, edge);
    if (direction == 0 || !visitor_may_scroll(state, vantor, edge, direction)) break;
    if (scroll_view(state, vantor, direction) == Scroll::clamped) break;
  }
  visitor_check(state, vantor);
}

void visitor_check(RoundState& state, std::size_t vantor) {
  VantorState& v = state.vantors[vantor];
  const VantorState& other = state.vantors[other_vantor(vantor)];
  if (state.players != 2 || v.screen != other.screen) return;
  const std::int32_t x = unit_x(v);
  // With the host's view at 60, a visitor stays from x 57 to 100. At 56 it gets its own view at
  // 27, at 101 one at 93, before clamping. Checking other.blank below keeps both from being
  // visitors at once.
  if (v.blank) {
    if (x <= other.map_x - 4) {
      v.blank = false;
      v.map_x = std::clamp(other.map_x - 33, 0, max_map_x);
    } else if (x >= other.map_x + 41) {
      v.blank = false;
      v.map_x = std::clamp(other.map_x + 33, 0, max_map_x);
    }
  } else if (!other.blank && x > other.map_x - 4 && x < other.map_x + 41) {
    v.blank = true;
  }
}

void vantor_frame(RoundState& state, std::size_t vantor, const VantorKeys& keys) {
  VantorState& v = state.vantors[vantor];
  if (!in_play(v) || held_by_hatch(state, vantor)) return;
  if (v.anim) {
    v.previous_fire = keys[key_fire];
    advance_action(state, vantor);
    catch_view_up(state, vantor, keys);
    return;
  }
  if (v.frozen != 0) stand(v);
  freeze_if_cold(state, vantor);
  count_cold(state, vantor);
  if (v.frozen >= 2) return;
  spring_floor_trap(state, vantor);
  // An animation begun earlier in this frame takes the rest of it, so the keys do nothing but
  // update previous_fire.
  if (v.anim) {
    v.previous_fire = keys[key_fire];
    terrain_effect_ahead(state, vantor);
    advance_action(state, vantor);
    return;
  }

  const Directions edge = edges(v, keys);
  const bool fire_edge = keys[key_fire] && !v.previous_fire;
  v.previous_fire = keys[key_fire];
  if (edge.left) v.cursor_push = -1;
  if (edge.right) v.cursor_push = 1;
  v.kit_blink = static_cast<std::int16_t>(-v.kit_blink);
  if (v.map_open) v.map_sign = static_cast<std::int16_t>(-v.map_sign);

  if (v.trap_open) {
    v.step_dx = 0;
    v.step_dy = 0;
    v.walk_frame = 2;
    v.stopped = true;
    terrain_effect_ahead(state, vantor);
    run_trap_panel(state, vantor, keys, fire_edge);
    v.panel_blink = static_cast<std::int16_t>(-v.panel_blink);
    store_keys(v, keys);
    return;
  }
  // A door is tried before the ground is searched. The pick-up path does not store the directions,
  // so one newly pressed with fire is still new in the next frame and can use the item.
  if (fire_edge && !v.stash_pending) {
    const bool entered = enter_igloo_by_key(state, vantor, fire_edge);
    terrain_effect_ahead(state, vantor);
    if (entered) {
      store_keys(v, keys);
      return;
    }
    pick_up_or_search(state, vantor);
    advance_action(state, vantor);
    return;
  }

  const Directions now = held(keys);
  if (keys[key_sixth]) {
    // The condition holds for each of the four directions, down included. With the sixth key a
    // held direction uses the item frame after frame, while with fire it takes a new press.
    if (now.left || now.up || now.right || now.up != now.down) return use_step(state, vantor, keys, now);
    if (v.stash_pending && !keys[key_fire]) return stash_step(state, vantor, keys);
    return walk_step(state, vantor, keys, fire_edge);
  }
  if (keys[key_fire]) {
    if (edge.any()) return use_step(state, vantor, keys, edge);
    return walk_step(state, vantor, keys, fire_edge);
  }
  // Fire is up by now, so the putting away that pick_up_or_search asked for takes place here.
  if (v.stash_pending) return stash_step(state, vantor, keys);
  walk_step(state, vantor, keys, fire_edge);
}

}  // namespace nivolt
