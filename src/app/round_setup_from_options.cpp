#include "app/round_setup_from_options.hpp"

#include <algorithm>
#include <chrono>

namespace nivolt {

namespace {

RoundSetup common_setup(const Options& options, bool clock_seeding) {
  RoundSetup setup;
  setup.gifts = options.gifts;
  setup.start_x = options.start_x;
  setup.start_x2 = options.start_x2;
  setup.start_y = options.start_y;
  setup.ticks_given = options.ticks_given;
  setup.ticks_per_frame = options.ticks_given ? options.ticks_per_frame : default_ticks_per_frame;
  setup.island = std::min<std::uint64_t>(options.island, 6);
  setup.obj_state = options.obj_state;
  setup.start_screen = options.start_screen;
  setup.clock = options.clock;
  setup.heat = options.heat;
  setup.heat2 = options.heat2;
  setup.carry = options.carry;
  setup.carry2 = options.carry2;
  if (options.seed) {
    setup.seed = *options.seed;
  } else if (options.random_start) {
    setup.seed = random_start_seed();
  }
  setup.cpu1 = options.cpu1;
  setup.cpu2 = options.cpu2;
  setup.difficulty = static_cast<std::uint16_t>(std::min<std::uint64_t>(options.difficulty, 4));
  setup.clock_seeding = clock_seeding;
  setup.random_start = options.random_start;
  setup.void_solid = options.void_solid;
  setup.no_storm = options.no_storm;
  setup.visitor_draw = options.visitor_draw;
  setup.visitor_eval_mover_only = options.visitor_eval_mover_only;
  setup.items_ui = options.items_ui;
  setup.launch_show = options.launch != 0;
  setup.start_hatch = options.start_hatch;
  setup.parts = options.parts;
  setup.vantor_block = options.vantor_block;
  setup.igloo_entry = options.igloo_entry;
  return setup;
}

}  // namespace

RoundSetup round_setup_for_round_scene(const Options& options, bool clock_seeding) {
  RoundSetup setup = common_setup(options, clock_seeding);
  setup.players = (options.cpu1 || options.cpu2) ? 2 : 1 + (options.players != 0 ? 1 : 0);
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
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds.count()) ^
                                    static_cast<std::uint64_t>(nanoseconds.count()));
}

}  // namespace nivolt

