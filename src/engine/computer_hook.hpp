#pragma once
// How a round asks the computer player for a vantor's keys. The player itself lives
// above the engine; a round holds it type-erased, so a copied round copies its players.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/keys.hpp"

namespace nivolt {

struct RoundState;

// What the player chose and why, as the round runner's trace shows it.
struct ComputerReport {
  std::uint16_t action = 99;
  std::array<std::int32_t, 6> intents{};
  std::uint16_t slot = 0;
  std::uint8_t cell = 0;
  bool operator==(const ComputerReport&) const = default;
};

// The keys of one frame and the direct orders that go with them.
struct ComputerDecision {
  VantorKeys keys{};
  std::uint16_t set_cursor = 0;  // non-zero: move the trap cursor to `cursor`
  std::uint16_t cursor = 0;
  std::uint8_t stash_now = 0;      // non-zero: put the carried item away at once
  std::uint8_t trap_open = 2;      // 0 or 1 sets trap_open, 2 leaves it
  std::uint8_t stash_pending = 2;  // 0 or 1 sets the pending stash, 2 leaves it
  ComputerReport report;
  bool operator==(const ComputerDecision&) const = default;
};

// Decides for `vantor`, drawing from `random` (the round's xorshift A, handed over and
// taken back by the tick). Keeps whatever it needs between frames inside itself.
using ComputerPlayer =
    std::function<ComputerDecision(const RoundState& state, std::size_t vantor, std::uint32_t& random)>;

}  // namespace nivolt
