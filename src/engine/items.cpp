/*
 * Moves items between the ground (bytes in state.objects), the hand (v.carried) and the kit (bits
 * in v.kit). A ground byte packs the code in its low five bits, dynamite marks in 0x60 and the
 * hidden flag in 0x80. A fire press enters at pick_up_or_search, which takes, searches or sets
 * stash_pending; the putting away comes later, when the movement code calls stash_or_drop. Codes 9
 * to 12 also have a ground location and a holder, both indexed by code - 8 and updated along the
 * way.
 */
#include "engine/items.hpp"

#include "engine/hazards.hpp"
#include "engine/movement.hpp"
#include "engine/poses.hpp"
#include "engine/sound.hpp"
#include "engine/tool_use.hpp"
#include "engine/trap_panel.hpp"
#include "originals/segment_layout.hpp"

namespace nivolt {

namespace {

// Dropping the briefcase or a code above 12 takes the part bits 6..10 out of the kit.
constexpr std::uint16_t kit_without_parts = 0x83F;
// Dynamite goes only onto an object that nobody has planted on yet.
constexpr std::uint8_t any_mark = 0x60;
// By the (y - 28) / 8 of spot_under, depth 36 is where row 1 begins; at 35 the row is still 0 and
// nothing may be dropped or hidden.
constexpr std::int32_t lowest_drop_depth = 36;
constexpr std::uint16_t pick_up_action = 0;

constexpr std::array<const char*, 21> item_names{
    "nothing",
    "white plunger",
    "black plunger",
    "saw",
    "white bucket",
    "black bucket",
    "ice pick",
    "snowshoes",
    "dynamite",
    "gyroscope (part 9)",
    "fuel canister (part 10)",
    "punch card (part 11)",
    "Launch Briefcase",
    "spilled water (ice patch)",
    "hole",
    "hatch cover (closed)",
    "hatch cover (open)",
    "polar bear",
    "unknown code",
    "unknown code",
    "icicle",
};

bool is_part(std::uint16_t code) { return code >= item_first_part && code <= item_briefcase; }
bool hands_empty(const VantorState& v) { return v.carried == empty_hand; }
// Vantor 0 is marked 0 and vantor 1 is marked 2, so a holder of 0 means the first vantor, not
// nobody.
std::int16_t holder_mark(std::size_t vantor) { return static_cast<std::int16_t>(2 * vantor); }

std::uint8_t object_at(const RoundState& state, std::uint32_t slot) { return read_u8(state.objects, slot).value_or(0); }
void put_object(RoundState& state, std::uint32_t slot, std::uint8_t byte) { write_u8(state.objects, slot, byte); }

// Screen and row stay as they are. Slot 0 with side -1 wraps to 0xFFFFFFFF, which object_in_reach
// rules out before it calls.
GroundSpot neighbour(const GroundSpot& spot, int side) {
  GroundSpot next = spot;
  next.slot = static_cast<std::uint32_t>(static_cast<std::int64_t>(spot.slot) + side);
  next.entry = static_cast<std::uint8_t>(spot.entry + side);
  return next;
}

// The room in the kit for the item in hand: the bit it would set, or none.
std::optional<std::uint16_t> kit_room(const RoundState& state, std::size_t vantor) {
  const VantorState& v = state.vantors[vantor];
  const ByteView tables = pristine(state);
  const std::uint16_t code = v.carried;
  if (code > last_item_code) return std::nullopt;
  // The table allows an item by holding the item's own code at this vantor's entry for it; another
  // value there means this vantor may not stash it.
  if (word_or_zero(tables, ds::kit_permissions.at(vantor, code)) != code) return std::nullopt;
  // Dynamite is counted, so its bit may already be set and there is still room below 15 sticks.
  // Other items fit once.
  if (code == item_dynamite) {
    if (v.dynamite >= max_dynamite_sticks) return std::nullopt;
    return word_or_zero(tables, ds::kit_bits.entry(item_dynamite));
  }
  const std::uint16_t bit = kit_bit(tables, code);
  if ((v.kit & bit) != 0) return std::nullopt;
  return bit;
}

// Somewhere to put the item down: outdoors, not at the very back, with a free spot.
std::optional<GroundSpot> drop_spot(const RoundState& state, std::size_t vantor) {
  const VantorState& v = state.vantors[vantor];
  if (is_indoors(v.screen) || to_units(v.y) < lowest_drop_depth) return std::nullopt;
  return free_spot_around(state, vantor);
}

void hands_freed(RoundState& state, std::size_t vantor) {
  VantorState& v = state.vantors[vantor];
  v.carried = empty_hand;
  v.kit &= static_cast<std::uint16_t>(~briefcase_bit);
  v.action_state = 0;
  v.pose_set = empty_hands_pose_set;
}

// The kit bits that leave with an item put on the ground.
void kit_after_putting_down(RoundState& state, std::size_t vantor, std::uint16_t code) {
  VantorState& v = state.vantors[vantor];
  // The XOR clears the bit because take_in_hand set it before; on a bit already clear it would set
  // it instead.
  if (is_part(code)) v.kit ^= part_bit(pristine(state), code);
  if (code >= item_briefcase) v.kit &= kit_without_parts;
}

// Writes the carried item onto the ground at a spot: the common end of dropping,
// hiding and planting.
void put_down(RoundState& state, std::size_t vantor, const GroundSpot& spot, std::uint8_t byte, ItemCount counter) {
  // Read first, since hands_freed empties the hand. The byte written can have another code:
  // dynamite laid on an object leaves that object's code plus the charge.
  const std::uint16_t code = state.vantors[vantor].carried;
  kit_after_putting_down(state, vantor, code);
  put_object(state, spot.slot, byte);
  if (is_part(code)) record_location(state, code, spot);
  hands_freed(state, vantor);
  ++state.item_counts[counter];
  request_effect(state.sound, ds::drop_sound.offset);
}

void clear_location(RoundState& state, std::uint16_t code) { state.locations[code - 8].present = false; }

// What follows a search on empty ground: a first press with empty hands is remembered,
// a second one opens the trap panel.
void search_empty_ground(RoundState& state, std::size_t vantor) {
  VantorState& v = state.vantors[vantor];
  if (!hands_empty(v)) return;
  // Walking and take_in_hand both reset fire_once, so the two presses must come without a walk
  // between them.
  if (v.fire_once == 0) {
    v.fire_once = 1;
    return;
  }
  open_trap_panel(v);
}

// The object a search finds: the one underfoot, else the one in front of the vantor.
struct Found {
  GroundSpot spot;
  std::uint8_t byte = 0;
};

std::optional<Found> object_in_reach(const RoundState& state, std::size_t vantor, const GroundSpot& under) {
  const std::uint8_t here = object_at(state, under.slot);
  if (here != 0) return Found{under, here};
  const VantorState& v = state.vantors[vantor];
  if (v.mirror && under.slot == 0) return std::nullopt;
  const GroundSpot ahead = neighbour(under, v.mirror ? -1 : 1);
  const std::uint8_t there = object_at(state, ahead.slot);
  if (there == 0) return std::nullopt;
  return Found{ahead, there};
}

// Takes an item in hand (or keeps the briefcase after filling it) with the pick-up pose.
void take_in_hand(RoundState& state, std::size_t vantor, std::uint16_t code, bool was_hidden) {
  VantorState& v = state.vantors[vantor];
  const ByteView tables = pristine(state);
  v.carried = code;
  if (code == item_briefcase) {
    v.kit |= briefcase_bit;
  } else {
    v.kit &= static_cast<std::uint16_t>(~briefcase_bit);
  }
  if (is_part(code)) {
    clear_location(state, code);
    v.kit |= part_bit(tables, code);
    state.holders[code - 8] = holder_mark(vantor);
  }
  // The briefcase brings its contents along: with parts 9 and 11 in state.mask, their kit bits are
  // set and holders[1] and holders[3] become this vantor, whoever held them before.
  if (code == item_briefcase) {
    v.briefcase_owned = true;
    v.kit |= static_cast<std::uint16_t>(state.mask & ~briefcase_bit);
    for (std::uint16_t part = item_first_part; part <= item_briefcase; ++part) {
      if ((state.mask & part_bit(tables, part)) != 0) state.holders[part - 8] = holder_mark(vantor);
    }
  }
  v.action_state = 0;
  // Must come before start_action, which saves an idle vantor's pose_set for the end of the
  // animation and then overwrites it. Set later, the carrying pose would replace the pick-up pose.
  v.pose_set = carrying_pose_set(tables, code);
  start_action(state, vantor, pick_up_action, std::nullopt);
  ++state.item_counts[was_hidden ? count_hidden_picked_up : count_picked_up];
  request_effect(state.sound, ds::take_sound.offset);
  v.fire_once = 0;
}

// The vantor's own dynamite, found again: the hand must be free for it.
void take_own_dynamite(RoundState& state, std::size_t vantor, const Found& found) {
  // A drop goes to a spot whose byte is 0, so it cannot overwrite the found object. If the hand
  // stays full, the charge is left where it is.
  stash_or_drop(state, vantor);
  VantorState& v = state.vantors[vantor];
  if (!hands_empty(v)) return;
  // The charge comes off: what was under it is left as its bare code.
  const auto code = static_cast<std::uint8_t>(found.byte & object_code_bits);
  // The hidden flag goes together with the marks: 0xA3 becomes 3, while a stick lying on its own,
  // code 8, leaves the slot empty.
  put_object(state, found.spot.slot, code == item_dynamite ? 0 : code);
  v.carried = item_dynamite;
  v.kit |= part_bit(pristine(state), item_dynamite);
  ++state.item_counts[count_picked_up];
}

// Empty hands take the object. A held briefcase is swapped in place for a tool (code below 9), or
// takes in a part (9 to 11) through state.mask and is then picked up anew. Other combinations
// change nothing.
void take_plain_item(RoundState& state, std::size_t vantor, const Found& found) {
  VantorState& v = state.vantors[vantor];
  const std::uint16_t code = found.byte & object_code_bits;
  const bool hidden = (found.byte & hidden_bit) != 0;
  if (hands_empty(v)) {
    put_object(state, found.spot.slot, 0);
    take_in_hand(state, vantor, code, hidden);
  } else if (v.carried == item_briefcase && code < item_first_part) {
    put_object(state, found.spot.slot, static_cast<std::uint8_t>(item_briefcase));
    record_location(state, item_briefcase, found.spot);
    take_in_hand(state, vantor, code, hidden);
  } else if (v.carried == item_briefcase && code < item_briefcase) {
    const std::uint16_t bit = part_bit(pristine(state), code);
    state.mask |= bit;
    v.kit |= bit;
    state.holders[code - 8] = holder_mark(vantor);
    clear_location(state, code);
    ++state.item_counts[count_parts_in_briefcase];
    put_object(state, found.spot.slot, 0);
    take_in_hand(state, vantor, item_briefcase, hidden);
  }
}

}  // namespace

const char* item_name(std::uint16_t code) {
  if (code == empty_hand) return item_names[0];
  return code < item_names.size() ? item_names[code] : "unknown code";
}

std::uint16_t kit_bit(ByteView segment, std::uint16_t code) {
  return word_or_zero(segment, ds::kit_bits.offset + 2u * code);
}

std::uint16_t part_bit(ByteView segment, std::uint16_t code) {
  return word_or_zero(segment, ds::part_bits.offset + 2u * code);
}

std::uint8_t dynamite_mark(ByteView segment, std::size_t vantor) {
  return read_u8(segment, ds::dynamite_mark.at(vantor)).value_or(0);
}

std::optional<GroundSpot> spot_under(const RoundState& state, std::size_t vantor) {
  const VantorState& v = state.vantors[vantor];
  const std::int32_t x = to_units(v.x);
  const std::int32_t y = to_units(v.y);
  const ObjectSlot slot = slot_of(state.objects, v.screen, x, y);
  if (!slot.valid) return std::nullopt;
  // Rows are 8 units deep from depth 28 and entries 2 units wide: x 31 at depth 44 gives row 2,
  // entry 15. A negative x counts as entry 0.
  return GroundSpot{slot.offset, v.screen, static_cast<std::uint8_t>((y - 28) / 8),
                    static_cast<std::uint8_t>(x < 0 ? 0 : x / 2)};
}

std::optional<GroundSpot> free_spot_around(const RoundState& state, std::size_t vantor) {
  const auto under = spot_under(state, vantor);
  if (!under) return std::nullopt;
  for (const int side : {0, -1, 1}) {
    const GroundSpot spot = neighbour(*under, side);
    // This compares an optional: a slot that cannot be read has no value, differs from 0 and is
    // passed over, though object_at would report it as empty.
    if (read_u8(state.objects, spot.slot) == 0) return spot;
  }
  return std::nullopt;
}

void record_location(RoundState& state, std::uint16_t code, const GroundSpot& spot) {
  if (!is_part(code)) return;
  state.locations[code - 8] = {spot.screen, spot.row, spot.entry, true};
}

void pick_up_or_search(RoundState& state, std::size_t vantor) {
  VantorState& v = state.vantors[vantor];
  if (v.map_open) {
    v.map_open = false;
    v.stash_pending = false;
    return;
  }
  // Nothing is put away yet: vantor_frame waits for fire to be released, and a direction newly
  // pressed before then uses the item instead.
  if (v.carried < item_briefcase) {
    v.stash_pending = true;
    return;
  }
  const auto under = spot_under(state, vantor);
  if (!under) return search_empty_ground(state, vantor);
  const auto found = object_in_reach(state, vantor, *under);
  if (!found) {
    if (v.carried == item_briefcase) v.stash_pending = true;
    return search_empty_ground(state, vantor);
  }
  if ((found->byte & object_code_bits) > last_item_code) return search_empty_ground(state, vantor);

  const ByteView tables = pristine(state);
  // The other vantor's mark is tested before one's own and before taking, so such an object goes
  // off instead of coming to hand.
  if ((found->byte & dynamite_mark(tables, vantor ^ 1)) != 0)
    return explode_booby_trap(state, vantor, found->spot.slot);
  if ((found->byte & dynamite_mark(tables, vantor)) != 0) return take_own_dynamite(state, vantor, *found);
  take_plain_item(state, vantor, *found);
}

void stash_or_drop(RoundState& state, std::size_t vantor) {
  VantorState& v = state.vantors[vantor];
  if (hands_empty(v)) return;
  // Cleared before the outcome is known: with neither room in the kit nor a free spot, the item
  // stays in hand until fire is pressed again.
  v.stash_pending = false;
  if (const auto bit = kit_room(state, vantor)) {
    if (v.carried == item_dynamite) ++v.dynamite;
    v.trap_cursor = word_or_zero(pristine(state), ds::cursor_table.offset + 2u * v.carried);
    v.kit |= *bit;
    hands_freed(state, vantor);
    ++state.item_counts[count_put_in_kit];
    return;
  }
  const auto spot = drop_spot(state, vantor);
  if (!spot) return;
  put_down(state, vantor, *spot, static_cast<std::uint8_t>(v.carried), count_dropped);
}

void hide_or_plant(RoundState& state, std::size_t vantor) {
  VantorState& v = state.vantors[vantor];
  if (hands_empty(v) || is_indoors(v.screen) || to_units(v.y) < lowest_drop_depth) return;
  const auto under = spot_under(state, vantor);
  if (!under) return;
  if (v.carried != item_dynamite) {
    if (const auto spot = free_spot_around(state, vantor)) {
      put_down(state, vantor, *spot, static_cast<std::uint8_t>(v.carried | hidden_bit), count_hidden);
    }
    return;
  }
  const auto charge = static_cast<std::uint8_t>(hidden_bit | dynamite_mark(pristine(state), vantor));
  const std::uint8_t here = object_at(state, under->slot);
  // An unmarked object keeps its code under the charge: 3 becomes 0x83 plus the mark. On a marked
  // object or bare ground the dynamite needs a free spot and lies there as code 8.
  if (here != 0 && (here & any_mark) == 0) {
    // The object stays where it is and carries the charge.
    put_down(state, vantor, *under, static_cast<std::uint8_t>(here | charge), count_hidden);
  } else if (const auto spot = free_spot_around(state, vantor)) {
    put_down(state, vantor, *spot, static_cast<std::uint8_t>(item_dynamite | charge), count_hidden);
  }
}

bool can_put_away(const RoundState& state, std::size_t vantor) {
  const VantorState& v = state.vantors[vantor];
  if (hands_empty(v) || v.carried > last_item_code) return true;
  if (kit_room(state, vantor)) return true;
  return drop_spot(state, vantor).has_value();
}

std::array<bool, 3> kit_cells(const RoundState& state, std::size_t vantor) {
  const VantorState& v = state.vantors[vantor];
  const ByteView tables = pristine(state);
  const bool showing_briefcase = !hands_empty(v) && v.carried >= item_first_part && v.kit_blink > 0;
  std::array<bool, 3> cells{};
  std::size_t n = 0;
  for (const std::uint16_t part : {11, 10, 9}) {
    const bool in_kit = (v.kit & part_bit(tables, part)) != 0;
    const bool held = state.holders[part - 8] == holder_mark(vantor);
    // Since vantor_frame flips the sign of kit_blink, a part that is both held and in the kit
    // flashes while a code from 9 to 12 is in hand. One held but not in the kit stays lit in both
    // phases.
    cells[n++] = showing_briefcase ? in_kit || held : held && !in_kit;
  }
  return cells;
}

}  // namespace nivolt
