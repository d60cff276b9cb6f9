#pragma once
// The headless round scene drawn from a data-segment dump (--scene round with --ds).

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "originals/executable_image.hpp"
#include "render/round_shot.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// What the command line asks for: the dump to draw from and what to make of it.
struct RoundShotRun {
  std::filesystem::path dump;  // --ds
  RoundShotRequest request;
};

// --shot (with the play screen behind it), --state, --check, and two views with --both.
RoundShotRun round_shot_run(const Options& options, const std::filesystem::path& originals_folder);

// Draws from vantor.exe as start-up read it and from the dump, read here. The lines to print,
// or the one error text: the executable's failure comes first, then the dump's.
std::expected<std::vector<std::string>, std::string> shoot_round(
    const RoundShotRun& run, const std::expected<Bytes, ImageLoadError>& executable);

// Prints the result lines on standard output, or the error on standard error; returns the
// exit status (0, or 6 on any error).
int run_round_shot_scene(const Options& options, const std::expected<Bytes, ImageLoadError>& executable,
                         const std::filesystem::path& originals_folder);

}  // namespace nivolt
