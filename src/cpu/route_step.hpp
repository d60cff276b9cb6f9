#pragma once
// One step toward a target: the direction keys the computer player presses this frame,
// chosen from its position, the passages of its screen, the ground and what lies ahead.

#include <cstdint>
#include <optional>
#include <span>

#include "cpu/cpu_player.hpp"
#include "cpu/cpu_view.hpp"

namespace nivolt {

struct Directions {
  bool up = false;
  bool down = false;
  bool left = false;
  bool right = false;
  bool operator==(const Directions&) const = default;
};

// One draw of the computer player's generator: a 32-bit xorshift step, the new low byte.
std::uint8_t cpu_draw(std::uint32_t& random);

// The threshold tables are read at the player's difficulty, never past their fifth entry.
std::uint16_t threshold_a(const CpuPlayer& cpu, const CpuView& view);
std::uint16_t threshold_b(const CpuPlayer& cpu, const CpuView& view);

// The x of the passage on screen `screen` whose level word is one of `wanted`: the highest
// such column's start + 11. None on screens past 19 or when no column matches.
std::optional<std::int32_t> passage_search(const CpuView& view, std::uint16_t screen,
                                           std::span<const std::uint16_t> wanted);

// Up, down, left and right toward (target screen, col, row).
Directions route_step(CpuPlayer& cpu, const CpuView& view, std::uint16_t target_screen, std::int32_t target_col,
                      std::int32_t target_row, std::uint32_t& random);

}  // namespace nivolt
