#pragma once
// Gamepads as a second keyboard: the first pad plays vantor 1 and the second vantor 2. Each
// of a vantor's six actions is played by the pad controls bound to it (by default the d-pad
// and the left stick for the directions, A for fire); Start acts as Return and Back as
// Escape. This part only maps what a pad reports; the SDL side reads the pads.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/keys.hpp"
#include "frontend/window.hpp"

namespace nivolt {

inline constexpr std::size_t max_gamepads = 2;
// A stick or trigger this far from rest (of 32767) counts as pushed; below it, a worn
// stick's drift moves nothing.
inline constexpr int stick_dead_zone = 8000;

// The buttons and axes of a pad in SDL's game-controller order, with SDL's names for them.
// clang-format off
inline constexpr std::array<std::string_view, 21> pad_button_names = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2", "paddle3", "paddle4", "touchpad"};
inline constexpr std::array<std::string_view, 6> pad_axis_names = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
// clang-format on

namespace pad_button {
inline constexpr std::size_t a = 0;
inline constexpr std::size_t back = 4;
inline constexpr std::size_t start = 6;
inline constexpr std::size_t dpad_up = 11;
inline constexpr std::size_t dpad_down = 12;
inline constexpr std::size_t dpad_left = 13;
inline constexpr std::size_t dpad_right = 14;
}  // namespace pad_button
namespace pad_axis {
inline constexpr std::size_t left_x = 0;
inline constexpr std::size_t left_y = 1;
}  // namespace pad_axis

// One pad's controls as read on one tick. Sticks are negative to the left and upwards;
// triggers run from 0 to 32767.
struct PadReading {
  std::array<bool, pad_button_names.size()> buttons{};
  std::array<std::int16_t, pad_axis_names.size()> axes{};
  bool operator==(const PadReading&) const = default;
};

// A control an action can be bound to: a button, or an axis pushed one way past the dead zone.
struct PadControl {
  enum class Kind : std::uint8_t { button, axis_negative, axis_positive };
  Kind kind = Kind::button;
  std::uint8_t index = 0;
  bool operator==(const PadControl&) const = default;
};

// The control's name: SDL's for a button or a trigger ("a", "dpup", "lefttrigger"), or the
// stick's and the way it is pushed ("leftstick up", "rightstick left").
std::string pad_control_name(const PadControl& control);
// The control with this name, letters in any case, the stick and its way apart by blanks.
std::optional<PadControl> pad_control_named(std::string_view name);

bool is_pressed(const PadReading& pad, const PadControl& control);

// The controls bound to each of a vantor's six actions, in the order of the held keys.
using PadActions = std::array<std::vector<PadControl>, keys_per_vantor>;

// The d-pad and the left stick for the directions, A for fire, nothing for the sixth key.
PadActions default_pad_actions();

// Up, down, left, right, fire and the sixth key, as the keyboard's held keys.
using PadKeys = std::array<std::uint8_t, keys_per_vantor>;

PadKeys pad_keys(const PadActions& actions, const PadReading& pad);

// Adds what the pad did since the previous tick to the snapshot: its held keys to those of
// its vantor (0 or 1), and the names of controls that went down to the presses (a
// direction as the cursor key's name, Start as "return", Back as "escape").
void merge_pad(InputSnapshot& input, std::size_t vantor, const PadActions& actions, const PadReading& before,
               const PadReading& now);

}  // namespace nivolt
