/*
 * Supplies the default key and pad bindings, names the keys a round keeps for itself, and turns a
 * keyboard state into held flags for both players. The defaults and the reserved keys draw on the
 * same scancode constants and do not overlap.
 */
#include "frontend/controls.hpp"

#include <algorithm>

namespace nivolt {

namespace {

// SDL's scancodes (USB usage numbers) of the keys bound by default and of nivolt's own.
namespace code {
constexpr Scancode a = 4;
constexpr Scancode d = 7;
constexpr Scancode p = 19;
constexpr Scancode q = 20;
constexpr Scancode r = 21;
constexpr Scancode w = 26;
constexpr Scancode x = 27;
constexpr Scancode enter = 40;
constexpr Scancode escape = 41;
constexpr Scancode f1 = 58;
constexpr Scancode f2 = 59;
constexpr Scancode f11 = 68;
constexpr Scancode right = 79;
constexpr Scancode left = 80;
constexpr Scancode down = 81;
constexpr Scancode up = 82;
constexpr Scancode keypad_enter = 88;
}  // namespace code

}  // namespace

Controls default_controls() {
  Controls controls;
  // The lists stand in the order of action_names. The empty last list leaves the sixth action
  // without a key, so held_keys reports it as up.
  controls.keys[0] = {{{code::up}, {code::down}, {code::left}, {code::right}, {code::enter, code::keypad_enter}, {}}};
  controls.keys[1] = {{{code::w}, {code::x}, {code::a}, {code::d}, {code::q}, {}}};
  controls.pads = {default_pad_actions(), default_pad_actions()};
  return controls;
}

std::string_view reserved_key_use(Scancode key) {
  switch (key) {
    case code::escape:
      return "Escape leaves the round";
    case code::r:
      return "R restarts the round";
    case code::p:
      return "P pauses the round";
    case code::f1:
      return "F1 shows the vantor markers";
    case code::f2:
      return "F2 saves a screenshot";
    case code::f11:
      return "F11 switches to the whole screen";
    default:
      // An empty text means that the key is not reserved.
      return {};
  }
}

HeldKeys held_keys(const std::array<KeyActions, player_count>& keys, std::span<const std::uint8_t> keyboard) {
  const auto is_held = [&](Scancode key) { return key < keyboard.size() && keyboard[key] != 0; };
  HeldKeys held{};
  for (std::size_t player = 0; player < player_count; ++player) {
    for (std::size_t action = 0; action < keys_per_vantor; ++action) {
      // Both players share one flat array, player 1's actions first. With six actions each, player
      // 2's fire (action 4) lands at 1 * 6 + 4 = 10. One held key out of several is enough.
      held[player * keys_per_vantor + action] = std::ranges::any_of(keys[player][action], is_held) ? 1 : 0;
    }
  }
  return held;
}

}  // namespace nivolt
