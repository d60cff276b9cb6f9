#pragma once
// Which keys and pad controls play each vantor's six actions (up, down, left, right, fire
// and the sixth key). Keys are bound by their place on the keyboard, so a binding does not
// change with the keyboard layout; several keys or controls may play one action.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/keys.hpp"
#include "frontend/gamepad.hpp"
#include "frontend/key_names.hpp"
#include "frontend/window.hpp"

namespace nivolt {

inline constexpr std::size_t player_count = 2;

// The actions in the order of the held keys, as the settings file names them.
inline constexpr std::array<std::string_view, keys_per_vantor> action_names = {"up",    "down", "left",
                                                                               "right", "fire", "sixth"};

using KeyActions = std::array<std::vector<Scancode>, keys_per_vantor>;

struct Controls {
  std::array<KeyActions, player_count> keys;  // player 1's, then player 2's
  std::array<PadActions, max_gamepads> pads;  // the first pad's (vantor 1), then the second's
  bool operator==(const Controls&) const = default;
};

// Player 1 on the arrows with Return or the keypad's Enter to fire, player 2 on W, X, A, D
// with Q to fire, no sixth keys; both pads on their defaults.
Controls default_controls();

// Keys nivolt keeps for itself in a round (Escape, R, P, F1, F2, F11): binding one to a
// vantor would make a single press do two things. The text says what the key does.
std::string_view reserved_key_use(Scancode code);

// The held keys of both players from the keyboard's state (a non-zero byte per scancode
// held; scancodes past its end are up).
HeldKeys held_keys(const std::array<KeyActions, player_count>& keys, std::span<const std::uint8_t> keyboard);

}  // namespace nivolt
