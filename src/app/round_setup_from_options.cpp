/*
 * Builds the RoundSetup for a round in two layers. common_setup copies the command line's setup,
 * limits its numbers and picks the seed; the two public functions then put their own players, and
 * for the selector its choices, on top.
 */
#include "app/round_setup_from_options.hpp"

#include <algorithm>
#include <chrono>

namespace nivolt {

namespace {

RoundSetup common_setup(const Options& options, bool clock_seeding) {
  RoundSetup setup = options.setup;
  // Larger numbers are lowered, so 9 becomes 6.
  setup.island = std::min<std::uint64_t>(options.selector.island, 6);
  // A given seed wins over a random start.
  if (options.seed) {
    setup.seed = *options.seed;
  } else if (options.setup.random_start) {
    setup.seed = random_start_seed();
  }
  // Limited before the cast: 65536 cast first would wrap to 0 instead of giving 4.
  setup.difficulty = static_cast<std::uint16_t>(std::min<std::uint64_t>(options.selector.difficulty, 4));
  setup.clock_seeding = clock_seeding;
  setup.launch_show = options.selector.launch != 0;
  return setup;
}

}  // namespace

RoundSetup round_setup_for_round_scene(const Options& options, bool clock_seeding) {
  RoundSetup setup = common_setup(options, clock_seeding);
  setup.players = (setup.cpu1 || setup.cpu2) ? 2 : 1 + (options.selector.players != 0 ? 1 : 0);
  return setup;
}

RoundSetup round_setup_from_selector(const Options& options, bool clock_seeding, const SelectorChoice& choice) {
  RoundSetup setup = common_setup(options, clock_seeding);
  setup.island = choice.island;
  setup.launch_show = choice.launch_show;
  setup.difficulty = choice.difficulty;
  setup.players = 1 + (choice.two_players ? 1 : 0);
  return setup;
}

std::uint32_t random_start_seed() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  if (since_epoch.count() < 0) return 0;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds);
  // The low 32 bits are kept; 5 s and 3 ns give 5 XOR 3 = 6.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds.count()) ^
                                    static_cast<std::uint64_t>(nanoseconds.count()));
}

}  // namespace nivolt
