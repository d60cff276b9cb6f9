#pragma once
// The round runner's dump mode: a data-segment dump of the running game is loaded into a
// freshly set-up round, then each drawn view can be compared with the strip the game itself
// had drawn, and both views written out for a closer look.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/round_state.hpp"

namespace nivolt {

struct DumpCheckRequest {
  std::filesystem::path dump;
  bool lift_blocks = false;  // take the five band maps from the dump too
  bool check_engine = false;
  std::optional<std::filesystem::path> strip_out;
};

// Reads the dump, loads it into `state` (already set up), then the engine check and strip
// output. No tick is played. Lines to print on standard output, or the one error text.
std::expected<std::vector<std::string>, std::string> run_dump_check(RoundState& state, const DumpCheckRequest& request);

}  // namespace nivolt
