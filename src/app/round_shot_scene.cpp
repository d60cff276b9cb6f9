/*
 * Turns the options into a request, reads the dump, draws the round and prints the outcome.
 * run_round_shot_scene drives the other two: round_shot_run gathers what is wanted, and
 * shoot_round gives back either all the lines or one error text.
 */
#include "app/round_shot_scene.hpp"

#include <cstdio>

#include <fmt/format.h>

#include "app/console.hpp"
#include "frontend/game_files.hpp"
#include "originals/dumps.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

constexpr int round_error_status = 6;

}  // namespace

RoundShotRun round_shot_run(const Options& options, const std::filesystem::path& originals_folder) {
  RoundShotRun run;
  run.dump = utf8_path(options.ds.value_or(""));
  RoundShotRequest& request = run.request;
  request.shot = options.outputs.shot;
  request.json = options.outputs.state;
  request.check = options.check;
  request.views = options.both ? 2 : 1;
  // The surround is loaded just for a picture; state and check output do without it.
  if (request.shot) request.surround = load_surround(originals_folder);
  return run;
}

std::expected<std::vector<std::string>, std::string> shoot_round(
    const RoundShotRun& run, const std::expected<Bytes, ImageLoadError>& executable) {
  // Tested before the dump is read, so a bad executable hides a bad dump.
  if (!executable) return std::unexpected(image_error_text(executable.error()));
  const auto dump = read_segment_dump(run.dump);
  if (!dump) return std::unexpected(dump.error());
  return round_shot(run.request, *executable, *dump);
}

int run_round_shot_scene(const Options& options, const std::expected<Bytes, ImageLoadError>& executable,
                         const std::filesystem::path& originals_folder) {
  const auto lines = shoot_round(round_shot_run(options, originals_folder), executable);
  if (!lines) {
    print_text(stderr, "{}\n", lines.error());
    return round_error_status;
  }
  // Reached after full success, so a failed run leaves standard output empty.
  for (const std::string& line : *lines) print_text(stdout, "{}\n", line);
  return 0;
}

}  // namespace nivolt
