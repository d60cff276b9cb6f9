#pragma once
// What the computer player keeps from one game frame to the next, for one vantor.

#include <array>
#include <cstddef>
#include <cstdint>

namespace nivolt {

// The six behaviours, by index into CpuPlayer::intents.
enum CpuIntent : std::size_t {
  intent_map_look,
  intent_trap_laying,
  intent_probe,
  intent_seek,
  intent_fight,
  intent_warm_up,
  intent_count
};

// The plans a re-plan chooses from: 0..3 head for the launch hatch, then these.
inline constexpr std::uint16_t action_chase = 4;
inline constexpr std::uint16_t action_parts = 5;
inline constexpr std::uint16_t action_warm_up = 6;

inline constexpr std::uint16_t max_cpu_difficulty = 4;

struct CpuPlayer {
  std::uint16_t player = 0;                          // the vantor it drives, 0 or 1
  std::array<std::int16_t, intent_count> intents{};  // 0 when idle; steps, flags or step counters
  std::uint16_t difficulty = 0;                      // 0..4
  std::int16_t countdown = 0;                        // frames until the behaviours are chosen again
  std::uint16_t action = 0;                          // the plan chosen at the last re-plan
  std::uint16_t slot = 0;                            // trap panel position wanted by trap laying
  std::int16_t take_direct = 0;                      // 1: trap laying goes straight to the panel
  std::uint16_t dodge_counter = 0;                   // raised by hazard dodges of the route step
  std::int16_t cooldown = 0;                         // frames during which no new trap is laid
  std::uint16_t found = 0;                           // the last object code seen underfoot
  std::uint16_t hold = 0;                            // 1: objects underfoot are not examined
  bool operator==(const CpuPlayer&) const = default;
};

CpuPlayer new_computer_player(std::uint16_t player, std::uint16_t difficulty);

}  // namespace nivolt
