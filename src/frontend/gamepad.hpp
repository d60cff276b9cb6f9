#pragma once
// Gamepads as a second keyboard: the first pad plays vantor 1 and the second vantor 2.
// The d-pad and the left stick are the directions, A is fire, Start acts as Return and
// Back as Escape. This part only maps what a pad reports; the SDL side reads the pads.

#include <array>
#include <cstddef>
#include <cstdint>

#include "frontend/window.hpp"

namespace nivolt {

inline constexpr std::size_t max_gamepads = 2;
// A stick this far from the centre (of 32767) counts as pushed; below it, a worn stick's
// drift moves nothing.
inline constexpr int stick_dead_zone = 8000;

// One pad's controls as read on one tick.
struct PadReading {
  bool dpad_up = false;
  bool dpad_down = false;
  bool dpad_left = false;
  bool dpad_right = false;
  std::int16_t stick_x = 0;  // left stick, negative to the left
  std::int16_t stick_y = 0;  // left stick, negative upwards
  bool a = false;
  bool start = false;
  bool back = false;
  bool operator==(const PadReading&) const = default;
};

// Up, down, left, right, fire and the sixth key (never set), as the keyboard's held keys.
using PadKeys = std::array<std::uint8_t, 6>;

PadKeys pad_keys(const PadReading& pad);

// Adds what the pad did since the previous tick to the snapshot: its held keys to those of
// its vantor (0 or 1), and the names of controls that went down to the presses (a
// direction as the cursor key's name, Start as "return", Back as "escape").
void merge_pad(InputSnapshot& input, std::size_t vantor, const PadReading& before, const PadReading& now);

}  // namespace nivolt
