/*
 * Builds a fresh computer player with idle behaviours, capping its difficulty at 4.
 */
#include "cpu/cpu_player.hpp"

#include <algorithm>

namespace nivolt {

CpuPlayer new_computer_player(std::uint16_t player, std::uint16_t difficulty) {
  CpuPlayer cpu;
  cpu.player = player;
  cpu.difficulty = std::min(difficulty, max_cpu_difficulty);
  return cpu;
}

}  // namespace nivolt
