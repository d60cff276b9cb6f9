#pragma once
// The gamepads on SDL's game-controller API: up to two pads, in the order they were
// plugged in; a pad unplugged frees its place for the next one. Only files that talk to
// SDL include this.

#include <SDL.h>

#include <array>

#include "frontend/gamepad.hpp"

namespace nivolt {

struct SdlGamepads {
  std::array<SDL_GameController*, max_gamepads> pads{};
  std::array<PadReading, max_gamepads> last{};

  SdlGamepads() = default;
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;
  ~SdlGamepads();
};

// Starts SDL's game-controller subsystem. Without it the game runs on the keyboard alone,
// so a failure only means no pads.
bool start_gamepads();

// Opens a pad that was plugged in or closes one that was pulled out; false for every
// other event.
bool handle_gamepad_event(SdlGamepads& gamepads, const SDL_Event& event);

// Reads the open pads and adds them to the snapshot through each pad's bindings (see merge_pad).
void merge_gamepads(SdlGamepads& gamepads, const std::array<PadActions, max_gamepads>& actions, InputSnapshot& input);

}  // namespace nivolt
