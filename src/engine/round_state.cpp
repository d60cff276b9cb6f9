/*
 * Gives names for a round's phase and end reason, and answers where a vantor stands by passing its
 * position and the round's tables to the terrain look-ups.
 */
#include "engine/round_state.hpp"

#include "engine/terrain.hpp"

namespace nivolt {

const char* phase_name(Phase phase) { return phase == Phase::over ? "over" : "playing"; }

const char* end_reason_name(EndReason reason) {
  switch (reason) {
    case EndReason::clock:
      return "clock";
    case EndReason::launch:
      return "launch";
    case EndReason::both_out:
      return "both-out";
    case EndReason::none:
      break;
  }
  // Reached for none, and also for a value outside the enumeration.
  return "none";
}

std::optional<std::uint8_t> terrain_at(const RoundState& state, std::uint16_t screen, std::int32_t x, std::int32_t y) {
  return terrain_value(state.terrain, state.levels, screen, x, y);
}

// Reads the live segment, so the answer holds only until the vantor or that segment changes.
ObjectSlot current_slot(const RoundState& state, std::size_t vantor) {
  const VantorState& v = state.vantors[vantor];
  return slot_of(state.objects, v.screen, to_units(v.x), to_units(v.y));
}

std::uint16_t current_map_cell(const RoundState& state, std::size_t vantor) {
  const VantorState& v = state.vantors[vantor];
  return map_cell(state.objects, v.screen, to_units(v.x));
}

}  // namespace nivolt
