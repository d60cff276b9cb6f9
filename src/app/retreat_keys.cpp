/*
 * Picks the one direction key that leads a vantor away from the other, switching axis every 156
 * ticks unless it is blocked.
 */
#include "app/retreat_keys.hpp"

namespace nivolt {

namespace {

// Ticks in one stretch of sideways or up-and-down walking.
constexpr std::uint64_t stretch_ticks = 156;

}  // namespace

// Ticks 1 to 156 go sideways, 157 to 312 vertically; equal coordinates give right or down.
TickKeys retreat_keys(const RoundState& state, std::size_t retreating, std::uint64_t tick) {
  const VantorState& self = state.vantors[retreating];
  const VantorState& other = state.vantors[other_vantor(retreating)];
  const bool vertical = self.blocked || ((tick - 1) / stretch_ticks) % 2 == 1;
  std::size_t key = 0;
  if (vertical) {
    key = to_units(self.y) < to_units(other.y) ? key_up : key_down;
  } else {
    key = to_units(self.x) < to_units(other.x) ? key_left : key_right;
  }
  TickKeys keys{};
  keys[retreating * keys_per_vantor + key] = true;
  return keys;
}

}  // namespace nivolt
