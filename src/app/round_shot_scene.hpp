#pragma once
// The headless round scene drawn from a data-segment dump (--scene round with --ds).

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "render/round_shot.hpp"

namespace nivolt {

// What the command line asks for: the files to draw from and what to make of them.
struct RoundShotRun {
  std::filesystem::path executable;  // vantor.exe in the folder
  std::filesystem::path dump;        // --ds
  RoundShotRequest request;
};

// --shot (with the play screen behind it), --state, --check, and two views with --both.
RoundShotRun round_shot_run(const Options& options, const std::filesystem::path& originals_folder);

// Reads vantor.exe, then the dump, and draws. The lines to print, or the one error text.
std::expected<std::vector<std::string>, std::string> shoot_round(const RoundShotRun& run);

// Prints the result lines on standard output, or the error on standard error; returns the
// exit status (0, or 6 on any error).
int run_round_shot_scene(const Options& options, const std::filesystem::path& originals_folder);

}  // namespace nivolt
