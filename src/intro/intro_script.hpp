#pragma once
// The intro's script reader: one command per step, each driving one object of the scene.

#include <cstdint>

#include "intro/intro_state.hpp"

namespace nivolt {

// Runs the next script command and counts the frame; true while the scene goes on, false once
// it has ended (end flag set, scripts run out, or the step limit reached).
bool step_intro(IntroState& state);

// Command 1..6 by number; any other number does nothing.
void run_intro_command(IntroState& state, std::uint8_t command);

// The top strip's next page: text page 1, the title, page 2, the title, page 3, then script 1.
void advance_text_strip(IntroState& state);

}  // namespace nivolt
