#pragma once
// What start-up decided before handing a run over to the mode that does the work.

#include <expected>
#include <optional>

#include "app/console.hpp"
#include "app/options.hpp"
#include "frontend/platform.hpp"
#include "originals/data_dir.hpp"
#include "originals/executable_image.hpp"
#include "util/bytes.hpp"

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
  std::optional<Bytes> executable;  // vantor.exe as the release check read it; none with --no-verify
};

// vantor.exe for the modes that need its bytes: as checked, else read from the originals folder.
std::expected<Bytes, ImageLoadError> executable_image(const Run& run);

}  // namespace nivolt
