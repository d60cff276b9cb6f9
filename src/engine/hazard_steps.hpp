#pragma once
// Small steps shared by the hazard, tool, snowball and rocket rules.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/round_state.hpp"
#include "engine/sound.hpp"
#include "util/bytes.hpp"

namespace nivolt {

inline std::optional<std::uint16_t> table_word(const RoundState& state, std::size_t offset) {
  return read_u16(pristine(state), offset);
}

inline std::optional<std::uint8_t> table_byte(const RoundState& state, std::size_t offset) {
  return read_u8(pristine(state), offset);
}

// The slot the round keeps for the vantor, or the one under it when none is kept.
inline ObjectSlot vantor_slot(const RoundState& state, std::size_t vantor) {
  const ObjectSlot kept = state.slots[vantor];
  return kept.valid ? kept : current_slot(state, vantor);
}

// A vantor that stops: no step this frame, standing pose.
inline void stand_still(VantorState& vantor) {
  vantor.step_dx = 0;
  vantor.step_dy = 0;
  vantor.walk_frame = 2;
  vantor.walk_step = 0;
  vantor.stopped = true;
}

inline void count_event(RoundState& state, ItemCount count) { ++state.item_counts[count]; }

inline void play_effect(RoundState& state, std::uint16_t script) { request_effect(state.sound, script); }

}  // namespace nivolt
