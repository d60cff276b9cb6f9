/*
 * Loads the dump into the round first, since the engine check and the strip output both work from
 * the state this leaves. A failed read or write ends the run with its error text alone: lines
 * gathered by the check are dropped when the strip file cannot be written.
 */
#include "app/dump_check.hpp"

#include <fmt/format.h>

#include "engine/dump_load.hpp"
#include "originals/dumps.hpp"
#include "render/engine_check.hpp"
#include "render/strip.hpp"
#include "util/files.hpp"

namespace nivolt {

std::expected<std::vector<std::string>, std::string> run_dump_check(RoundState& state,
                                                                    const DumpCheckRequest& request) {
  const auto dump = read_segment_dump(request.dump);
  if (!dump) return std::unexpected(dump.error());
  load_dump(state, *dump, request.lift_blocks);

  std::vector<std::string> lines;
  if (request.check_engine) lines = engine_check_lines(state, *dump, request.dump, request.lift_blocks);
  if (request.strip_out) {
    if (auto written = write_file(*request.strip_out, both_view_strips(state)); !written) {
      return std::unexpected(written.error());
    }
    lines.push_back(fmt::format("wrote {} (2 x {} strip bytes)", request.strip_out->string(), strip_bytes));
  }
  return lines;
}

}  // namespace nivolt
