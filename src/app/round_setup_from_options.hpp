#pragma once
// The RoundSetup a run starts its rounds from, filled from the command line.

#include <cstdint>

#include "app/options.hpp"
#include "engine/round_setup.hpp"

namespace nivolt {

// The island, launch site, players and difficulty a player chose at the selector.
struct SelectorChoice {
  std::uint64_t island = 0;
  bool launch_show = false;
  bool two_players = false;
  std::uint16_t difficulty = 0;
};

// For the headless round scene: players is 2 with a computer player, else 1 plus --players.
RoundSetup round_setup_for_round_scene(const Options& options, bool clock_seeding);

// For rounds started from the selector: its choices replace the command line's.
RoundSetup round_setup_from_selector(const Options& options, bool clock_seeding, const SelectorChoice& choice);

// The seed of --random-start: seconds since 1970 XOR the nanoseconds, 0 before 1970.
std::uint32_t random_start_seed();

}  // namespace nivolt
