#pragma once
// Keys as a round consumes them: six per vantor, twelve per tick.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nivolt {

inline constexpr std::size_t key_up = 0;
inline constexpr std::size_t key_down = 1;
inline constexpr std::size_t key_left = 2;
inline constexpr std::size_t key_right = 3;
inline constexpr std::size_t key_fire = 4;
inline constexpr std::size_t key_sixth = 5;
inline constexpr std::size_t keys_per_vantor = 6;

using VantorKeys = std::array<bool, keys_per_vantor>;
// Player 1's six keys, then player 2's.
using TickKeys = std::array<bool, 2 * keys_per_vantor>;

// The 12 held-key bytes of a tick (any non-zero byte is a held key); missing bytes are up.
inline TickKeys tick_keys_from_bytes(std::span<const std::uint8_t> bytes) {
  TickKeys keys{};
  for (std::size_t i = 0; i < keys.size() && i < bytes.size(); ++i) keys[i] = bytes[i] != 0;
  return keys;
}

inline VantorKeys keys_of(const TickKeys& keys, std::size_t vantor) {
  VantorKeys own{};
  for (std::size_t k = 0; k < keys_per_vantor; ++k) own[k] = keys[vantor * keys_per_vantor + k];
  return own;
}

}  // namespace nivolt
