// Using what is in hand: the plunger that fires the vantor's dynamite, the saw and the
// bucket that make holes and ice patches, the ice pick that brings icicles down, and
// the booby-trapped item that blows up in the other vantor's hands.

#include "engine/tool_use.hpp"

#include <initializer_list>
#include <optional>

#include "engine/hazard_steps.hpp"
#include "engine/hazards.hpp"
#include "engine/items.hpp"
#include "engine/movement.hpp"
#include "engine/snowball.hpp"
#include "originals/segment_layout.hpp"

namespace nivolt {

namespace {

// Trap panel slots whose item differs between the two vantors.
constexpr std::size_t plunger_slot = 0;
constexpr std::size_t bucket_slot = 2;

constexpr std::uint16_t saw = 3;
constexpr std::uint16_t ice_pick = 6;
constexpr std::uint8_t icicle = 20;

constexpr std::uint8_t icicle_ground = 10;
// The hidden flag and both dynamite marks.
constexpr std::uint8_t flag_bits = 0xE0;

bool one_of(std::optional<std::uint8_t> value, std::initializer_list<std::uint8_t> values) {
  if (!value) return false;
  for (const std::uint8_t v : values) {
    if (*value == v) return true;
  }
  return false;
}

// The vantor that a vantor's dynamite and laughter are aimed at, as the table names it.
std::optional<std::size_t> target_of(const RoundState& state, std::size_t vantor) {
  const auto word = table_word(state, ds::snowball_target.at(vantor));
  if (!word || *word / 2 > 1) return std::nullopt;
  return *word / 2;
}

// Caught in a blast: heat, the bang, the item in hand let go, thrown off its feet.
void blow_up(RoundState& state, std::size_t vantor) {
  raise_heat(state.vantors[vantor], 10);
  play_effect(state, ds::blast_sound.offset);
  stash_or_drop(state, vantor);
  start_action(state, vantor, action_blown_up, std::nullopt);
}

void push_plunger(RoundState& state, std::size_t vantor) {
  const std::uint8_t mark = dynamite_mark(pristine(state), vantor);
  if (const auto target = target_of(state, vantor)) {
    const ObjectSlot slot = vantor_slot(state, *target);
    const auto object = slot.valid ? read_u8(state.objects, slot.offset) : std::nullopt;
    if (object && (*object & mark) != 0) {
      if ((*object & object_code_bits) == item_dynamite) {
        write_u8(state.objects, slot.offset, 0);
        count_event(state, count_dynamite_destroyed);
      }
      blow_up(state, *target);
    }
  }
  start_action(state, vantor, action_plunger, std::nullopt);
  count_event(state, count_detonations);
  play_effect(state, ds::pour_sound.offset);
}

// The saw cuts a hole, the bucket pours an ice patch, into the free spot the vantor faces;
// the spot changes when the action is over.
void cut_or_pour(RoundState& state, std::size_t vantor, bool sawing) {
  const VantorState& v = state.vantors[vantor];
  const ObjectSlot slot = vantor_slot(state, vantor);
  if (!slot.valid || (v.mirror && slot.offset == 0)) return;
  const std::uint32_t ahead = v.mirror ? slot.offset - 1 : slot.offset + 1;
  if (read_u8(state.objects, ahead) != 0) return;
  if (!one_of(terrain_at(state, v.screen, to_units(v.x), to_units(v.y)), {0, 5, 16, 17})) return;
  play_effect(state, sawing ? ds::saw_sound.offset : ds::pour_sound.offset);
  start_action(state, vantor, sawing ? action_saw : action_pour, ahead);
}

// Struck at the right spot, the ice pick brings three icicles down into the back row.
void strike_ice(RoundState& state, std::size_t vantor) {
  VantorState& v = state.vantors[vantor];
  if (terrain_at(state, v.screen, to_units(v.x), to_units(v.y)) != icicle_ground) return;
  const auto band = band_start(state.objects, v.screen);
  const auto row_start = table_word(state, ds::band_row_starts.offset);
  if (!band || !row_start) return;
  const std::int64_t middle = static_cast<std::int64_t>(*band + *row_start) + to_units(v.x) / 2;
  for (const std::int64_t at : {middle - 1, middle, middle + 1}) {
    if (at >= 0) write_u8(state.objects, static_cast<std::size_t>(at), icicle);
  }
  v.icicle_latch = true;
  play_effect(state, ds::ice_pick_sound.offset);
  start_action(state, vantor, action_ice_pick, std::nullopt);
}

}  // namespace

void use_item(RoundState& state, std::size_t vantor, UseDirections directions) {
  const VantorState& v = state.vantors[vantor];
  if (one_of(terrain_at(state, v.screen, to_units(v.x), to_units(v.y)), {1, 23})) return;
  const std::uint16_t carried = v.carried;
  if (carried == empty_hand) return throw_snowball(state, vantor, directions);
  if (table_word(state, ds::slot_items.at(vantor, plunger_slot)) == carried) return push_plunger(state, vantor);
  if (carried == saw) return cut_or_pour(state, vantor, true);
  if (table_word(state, ds::slot_items.at(vantor, bucket_slot)) == carried) return cut_or_pour(state, vantor, false);
  if (carried == ice_pick) return strike_ice(state, vantor);
  hide_or_plant(state, vantor);
}

void explode_booby_trap(RoundState& state, std::size_t picker, std::uint32_t slot) {
  if (const auto object = read_u8(state.objects, slot)) {
    const auto code = static_cast<std::uint8_t>(*object & ~flag_bits);
    if (code == item_dynamite) {
      write_u8(state.objects, slot, 0);
      count_event(state, count_dynamite_destroyed);
    } else {
      write_u8(state.objects, slot, code);
    }
  }
  blow_up(state, picker);
  if (const auto planter = target_of(state, picker)) laugh(state, *planter);
}

}  // namespace nivolt
