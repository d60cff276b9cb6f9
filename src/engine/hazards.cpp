/*
 * Applies cold, ground and floor traps to a vantor. The heat gauge links them, and a higher value
 * means colder: raise_heat moves it up, warm_up brings it down, and freeze_if_cold acts once it is
 * above 61. Falls, slips and freezing start an animation, and finish_action does what has to wait
 * for its end. The timers base_t and terrain_t count calls, so count_cold and apply_terrain_effect
 * set their pace by how often they are called. Random outcomes step the round's xorshift states,
 * so the order of calls affects later draws.
 */
#include "engine/hazards.hpp"

#include "engine/hazard_steps.hpp"
#include "engine/items.hpp"
#include "engine/movement.hpp"
#include "originals/segment_layout.hpp"

namespace nivolt {

namespace {

constexpr std::uint16_t heat_top = 63;
constexpr std::uint16_t freezing_heat = 61;  // heat above this freezes
constexpr std::uint16_t freezing_pose_set = 114;
constexpr std::uint16_t cold_timer_limit = 137;
constexpr std::uint16_t warmest_heat = 3;  // warmth never takes heat below this

constexpr std::uint16_t snowshoes = 7;

constexpr std::uint8_t ice_patch = 13;
constexpr std::uint8_t hole = 14;
constexpr std::uint8_t icicle = 20;
constexpr std::int32_t icicle_hit_depth = 38;

// Terrain values.
constexpr std::uint8_t void_deep = 1;
constexpr std::uint8_t slush = 2;
constexpr std::uint8_t ice = 3;
constexpr std::uint8_t rock = 5;
constexpr std::uint8_t hot_rock = 6;
constexpr std::uint8_t door = 7;
constexpr std::uint8_t exit = 8;
constexpr std::uint8_t warm = 12;
constexpr std::uint8_t lit_fire_floor = 22;
constexpr std::uint8_t void_shallow = 23;
constexpr std::uint8_t warm_edge = 29;

// Sinking into a void or slush: deeper each frame up to a limit, then back a notch.
std::uint16_t sink(std::uint16_t clip, std::uint16_t below, std::uint16_t settle) {
  // With the limits 22 and 20, a clip of 18 goes to 20 and then stays there, because 22 is no
  // longer below the limit. Coming from 20 into slush, with 8 and 6, it drops to 6 at once.
  const auto deeper = static_cast<std::uint16_t>(clip + 2);
  return deeper < below ? deeper : settle;
}

// Standing in the cold wet: every few frames the heat gauge rises.
void chill(VantorState& v, std::uint16_t frames) {
  ++v.terrain_t;
  // The count must exceed the limit, so from 0 a limit of 11 raises the heat on the 12th call. The
  // timer is shared with warm_up.
  if (v.terrain_t > frames) {
    raise_heat(v, 2);
    v.terrain_t = 0;
  }
}

// Standing by warmth: every few frames the heat gauge falls. Only the exact count
// warms: a timer that other ground left higher counts on round through 16 bits.
void warm_up(VantorState& v, std::uint16_t frames) {
  ++v.terrain_t;
  if (v.terrain_t != frames) return;
  v.terrain_t = 0;
  // A heat of 5 falls to 3 and 4 falls to 2, while 3 or less stays as it is.
  if (v.heat > warmest_heat) v.heat = static_cast<std::uint16_t>(v.heat - 2);
  // Warmth also restarts the timer of count_cold, even when the gauge did not fall.
  v.base_t = 0;
}

bool water_stops(RoundState& state) {
  // An override replaces the draw entirely, so xorshift_b is not stepped.
  if (state.water_override) return (*state.water_override & 1) != 0;
  return (step_xorshift(state.xorshift_b) & 1) != 0;
}

bool moving(const VantorState& v) { return v.step_dx != 0 || v.step_dy != 0; }

void slip_on_ice(RoundState& state, std::size_t vantor) {
  VantorState& v = state.vantors[vantor];
  // A vantor that stands still or is in an animation cannot slip, and no number is drawn for it.
  if (!moving(v) || v.anim) return;
  // Only draws from 231 to 255 slip, 25 of 256 values.
  if ((step_xorshift(state.xorshift_a) & 0xFF) <= 230) return;
  play_effect(state, ds::fall_sound.offset);
  raise_heat(v, 6);
  stash_or_drop(state, vantor);
  start_action(state, vantor, action_fall, std::nullopt);
  laugh(state, other_vantor(vantor));
}

// A freezing vantor loses the first of dynamite, the parts and the briefcase that its
// kit holds: it lies on the vantor's spot, or beside it, or is gone.
void lose_a_kit_item(RoundState& state, std::size_t vantor) {
  VantorState& v = state.vantors[vantor];
  const ByteView tables = pristine(state);
  for (std::uint16_t item = item_dynamite; item <= item_briefcase; ++item) {
    const std::uint16_t bit = part_bit(tables, item);
    if ((v.kit & bit) == 0) continue;
    v.kit = static_cast<std::uint16_t>(v.kit & ~bit);
    if (const auto spot = free_spot_around(state, vantor)) {
      write_u8(state.objects, spot->slot, static_cast<std::uint8_t>(item));
      record_location(state, item, *spot);
    }
    // Leaving here limits the loss to one item for each freezing.
    return;
  }
}

void freeze_completely(RoundState& state, std::size_t vantor) {
  VantorState& v = state.vantors[vantor];
  VantorState& other = state.vantors[other_vantor(vantor)];
  // The second stage of freezing: freeze_if_cold set 1, and 2 follows when the freezing animation
  // ends.
  v.frozen = 2;
  v.out_of_round = true;
  // It gives up its own view; a visitor in it goes back to a view of its own.
  const bool other_was_visitor = other.blank;
  v.blank = true;
  // The visitor takes over the map position of the view it was seen in, so its own view opens at
  // the same place. It stays blank if it is itself frozen or out of the round.
  if (other_was_visitor) {
    other.map_x = v.map_x;
    if (other.frozen < 2 && !other.out_of_round) other.blank = false;
  }
}

// The owner of the view the vantor is seen in.
std::size_t view_owner(const RoundState& state, std::size_t vantor) {
  return state.vantors[vantor].blank ? other_vantor(vantor) : vantor;
}

void spring_icicles(RoundState& state, std::size_t vantor, std::uint32_t slot) {
  VantorState& v = state.vantors[vantor];
  // Clears the slot and both its neighbours. The signed type lets slot 0 yield -1, which is
  // skipped, where an unsigned one would wrap.
  for (const std::int64_t at : {std::int64_t{slot} - 1, std::int64_t{slot}, std::int64_t{slot} + 1}) {
    if (at >= 0) write_u8(state.objects, static_cast<std::size_t>(at), 0);
  }
  raise_heat(v, 10);
  play_effect(state, ds::blast_sound.offset);
  const std::size_t owner = view_owner(state, vantor);
  state.vantors[owner].icicle_hit = true;
  // Remembers whose view was marked, because the owner may change before the animation ends and
  // finish_action must clear the same flag.
  v.icicle_hit_on = static_cast<std::uint8_t>(owner);
  laugh(state, other_vantor(vantor));
  start_action(state, vantor, action_icicle_hit, std::nullopt);
  v.y = from_units(icicle_hit_depth);
}

}  // namespace

void raise_heat(VantorState& vantor, std::uint16_t strength) {
  // The largest rise, in steps of 2, that keeps the gauge at 63 or below.
  for (std::uint16_t rise = strength; rise >= 2; rise = static_cast<std::uint16_t>(rise - 2)) {
    // From heat 60 a strength of 6 tries 66 and 64, then settles for 62. At 62 no step fits and
    // the gauge stays.
    if (vantor.heat + rise <= heat_top) {
      vantor.heat = static_cast<std::uint16_t>(vantor.heat + rise);
      break;
    }
  }
  // Restarts the cold timer even when there was no room to rise.
  vantor.base_t = 0;
}

std::uint32_t step_xorshift(std::uint32_t& x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

void laugh(RoundState& state, std::size_t vantor) { start_action(state, vantor, action_laugh, std::nullopt); }

bool freeze_if_cold(RoundState& state, std::size_t vantor) {
  VantorState& v = state.vantors[vantor];
  // Heat 62 is the first value that freezes. A raised vantor is passed over for now, and a later
  // call catches it if the heat is still too high.
  if (v.heat <= freezing_heat || v.frozen >= 2 || v.raised) return false;
  stand_still(v);
  laugh(state, other_vantor(vantor));
  stash_or_drop(state, vantor);
  // Looks at the hand as stash_or_drop has left it: a kit item is lost only if the hand is empty
  // or holds a code above 8.
  if (v.carried == empty_hand || v.carried > 8) lose_a_kit_item(state, vantor);
  v.pose_set = freezing_pose_set;
  v.trap_open = false;
  v.raised = false;
  start_action(state, vantor, action_freeze, std::nullopt);
  v.frozen = 1;
  return true;
}

void count_cold(RoundState& state, std::size_t vantor) {
  VantorState& v = state.vantors[vantor];
  // Time spent in an animation does not count toward the cold.
  if (v.anim) return;
  ++v.base_t;
  // From 0 the 138th counted call raises the heat by one step of 2.
  if (v.base_t > cold_timer_limit) {
    v.base_t = 0;
    raise_heat(v, 2);
  }
}

// Returns true when the ground stops the vantor: on both kinds of rock, and in slush when
// water_stops says so. Other ground returns false, even where it sinks, chills, warms or trips the
// vantor.
bool apply_terrain_effect(RoundState& state, std::size_t vantor, std::uint16_t screen, std::int32_t x, std::int32_t y) {
  VantorState& v = state.vantors[vantor];
  if (v.frozen >= 2 || v.out_of_round || v.launched) return false;
  const auto value = terrain_at(state, screen, x, y);
  if (!value) {
    v.clip = 0;
    return false;
  }
  switch (*value) {
    case void_deep:
    case void_shallow:
      v.clip = sink(v.clip, 22, 20);
      chill(v, 11);
      return false;
    case slush: {
      // Snowshoes skip the draw as well as the sinking and the chill, so xorshift_b does not
      // advance.
      if (v.carried == snowshoes) return false;
      const bool stops = water_stops(state);
      if (stops) stand_still(v);
      v.clip = sink(v.clip, 8, 6);
      chill(v, 8);
      return stops;
    }
    case ice:
      slip_on_ice(state, vantor);
      return false;
    case rock:
      stand_still(v);
      return true;
    case hot_rock:
      stand_still(v);
      warm_up(v, 2);
      return true;
    // These leave clip as it was, whereas the default case below sets it back to 0.
    case door:
    case exit:
    case lit_fire_floor:
      return false;
    case warm:
    case warm_edge:
      warm_up(v, 21);
      return false;
    default:
      v.clip = 0;
      return false;
  }
}

void spring_floor_trap(RoundState& state, std::size_t vantor) {
  VantorState& v = state.vantors[vantor];
  const ObjectSlot slot = vantor_slot(state, vantor);
  if (!slot.valid) return;
  const auto object = read_u8(state.objects, slot.offset);
  if (!object) return;
  // An empty slot clears the latch. A latched vantor springs no trap until it has been over such a
  // slot.
  if (*object == 0) {
    v.icicle_latch = false;
    return;
  }
  if (v.icicle_latch) return;
  // Only the code bits select the trap, so other bits set in the object byte make no difference.
  switch (*object & object_code_bits) {
    case ice_patch:
      write_u8(state.objects, slot.offset, 0);
      laugh(state, other_vantor(vantor));
      stash_or_drop(state, vantor);
      play_effect(state, ds::ice_patch_sound.offset);
      start_action(state, vantor, action_slip, std::nullopt);
      break;
    case hole:
      write_u8(state.objects, slot.offset, 0);
      raise_heat(v, 6);
      stash_or_drop(state, vantor);
      play_effect(state, ds::fall_sound.offset);
      start_action(state, vantor, action_fall, std::nullopt);
      laugh(state, other_vantor(vantor));
      break;
    case icicle:
      spring_icicles(state, vantor, slot.offset);
      break;
    // Returns instead of breaking, so that objects which are no floor trap are not counted as
    // sprung.
    default:
      return;
  }
  count_event(state, count_floor_traps_sprung);
}

void finish_action(RoundState& state, std::size_t vantor, const Anim& ended) {
  VantorState& v = state.vantors[vantor];
  switch (ended.state) {
    case action_saw:
    case action_pour:
      // The trap appears only now, at the end of the animation: sawing leaves a hole, pouring an
      // ice patch. Without a cell nothing is written, but the action still counts.
      if (ended.cell) write_u8(state.objects, *ended.cell, ended.state == action_saw ? hole : ice_patch);
      count_event(state, count_holes_and_water);
      break;
    case action_freeze:
      freeze_completely(state, vantor);
      break;
    case action_icicle_hit:
      // Clears the mark on the view recorded by spring_icicles, which may belong to the other
      // vantor.
      if (v.icicle_hit_on && *v.icicle_hit_on < 2) state.vantors[*v.icicle_hit_on].icicle_hit = false;
      v.icicle_hit_on.reset();
      break;
    default:
      break;
  }
}

}  // namespace nivolt
