#pragma once
// What start-up decided before handing a run over to the mode that does the work.

#include "app/console.hpp"
#include "app/options.hpp"
#include "frontend/platform.hpp"
#include "originals/data_dir.hpp"

namespace nivolt {

struct Run {
  const Options& options;
  const Platform& platform;
  ConsoleMode console;
  UserEnvironment environment;
  bool play_capable = false;  // the arguments are play-only, or --play was given
  bool interactive = false;
  bool clock_seeding = false;
  bool panel_auto = false;  // --panel-auto on and --go not given
  OriginalsLocation originals;
};

}  // namespace nivolt
