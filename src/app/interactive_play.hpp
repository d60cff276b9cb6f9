#pragma once
// The interactive branches of start-up: the intro, the setup selector and the rounds in
// a window, with the exit status of every outcome.

#include <filesystem>

#include "app/console.hpp"
#include "app/options.hpp"
#include "engine/round_setup.hpp"
#include "frontend/platform.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// What start-up decided before handing over.
struct InteractiveRun {
  const Options& options;
  std::filesystem::path originals_folder;
  ConsoleMode console;
  bool clock_seeding = false;
  bool panel_auto = false;  // --panel-auto on and --go not given
};

// The selector path of an interactive run: loads the intro engine, the selector's pictures
// and vantor.exe, sets the selector up from the options, opens the window, plays the intro,
// then the selector and its rounds. Returns the exit status.
int run_interactive_play(const InteractiveRun& run, const Platform& platform);

// The round scene with --play: the window opens straight into a round made from
// `setup` (built from the options), with the selector behind it. Returns the exit status.
int run_interactive_round(const InteractiveRun& run, Bytes exe_image, const RoundSetup& setup,
                          const Platform& platform);

}  // namespace nivolt
