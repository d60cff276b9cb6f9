#pragma once
// The launch hatch, its climb-down sequence, and the rocket's ascent.

#include <cstddef>

#include "engine/round_state.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// Opens the hidden hatch once the briefcase holds all three parts.
void arm_hatch(RoundState& state);

// Starts the climb-down for the first vantor, in pass order, that stands on the hatch.
void hatch_trigger_pass(RoundState& state);

// The laughing vantor, then one step of the climb-down, bear or closing sequence.
void hatch_sequence_step(RoundState& state);

// Lifts a flying rocket; marks the launch done at the top.
void rocket_ascent_step(RoundState& state);

// Puts the climber's picture into the rocket sprite of the live segment, so the rocket
// is drawn with its rider. Bytes that would fall outside the segment are left out.
void copy_rocket_picture(MutableByteView live, std::size_t climber);

}  // namespace nivolt
