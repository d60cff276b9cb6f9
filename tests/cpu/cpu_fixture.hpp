#pragma once
// A hand-built view of a round for decision tests: vantor 2 (the driven one) and vantor 1
// stand apart on screen 2 of a small island, everything idle, nothing underfoot.

#include <cstdint>

#include "cpu/cpu_player.hpp"
#include "cpu/cpu_view.hpp"
#include "cpu/route_step.hpp"

namespace nivolt::test {

inline constexpr std::size_t own = 1;
inline constexpr std::size_t other = 0;
// Screen 2 has a passage up in column 5 (x 141) and a passage down in column 8 (x 219).
inline constexpr std::int32_t passage_up_x = 5 * 26 + 11;
inline constexpr std::int32_t passage_down_x = 8 * 26 + 11;

inline CpuView quiet_view() {
  CpuView view;
  view.decision_table.fill(5);
  for (std::size_t k = 0; k < view.column_starts.size(); ++k)
    view.column_starts[k] = static_cast<std::uint16_t>(26 * k);
  view.level_words[1 * 12 + 5] = 2;
  view.level_words[1 * 12 + 8] = 10;
  view.threshold_a = {8, 16, 32, 64, 128};
  view.threshold_b = {44, 47, 50, 53, 56};
  view.x = {100, 150};
  view.y = {44, 44};
  view.screen = {2, 2};
  view.ground = {0, 0};
  view.heat = {3, 3};
  view.kit = {0x101, 0x101};
  view.col = {50, 75};
  view.row = {2, 2};
  view.cursor = {12, 12};
  view.clock = 300;
  view.mask = 0x400;
  view.fires = 2;
  view.links = {Link{true, 4, 3, 80}, Link{true, 6, 2, 20}, Link{true, 8, 1, 30}, Link{true, 0, 3, 40},
                Link{true, 6, 1, 40}};
  return view;
}

inline CpuPlayer idle_player() { return new_computer_player(static_cast<std::uint16_t>(own), 0); }

// A player in the middle of one behaviour, between re-plans.
inline CpuPlayer player_in(CpuIntent intent, std::int16_t step, std::uint16_t action = 5) {
  CpuPlayer cpu = idle_player();
  cpu.intents[intent] = step;
  cpu.countdown = 5;
  cpu.action = action;
  return cpu;
}

inline std::uint32_t after_steps(std::uint32_t random, int steps) {
  for (int n = 0; n < steps; ++n) cpu_draw(random);
  return random;
}

}  // namespace nivolt::test
