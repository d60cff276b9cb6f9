#pragma once
// The headless round scene drawn from a data-segment dump (--scene round with --ds).

#include <filesystem>

#include "app/options.hpp"
#include "render/round_shot.hpp"

namespace nivolt {

// Prints the result lines on standard output, or the error on standard error; returns the
// exit status (0, or 6 on any error).
int run_round_shot_scene(const Options& options, const std::filesystem::path& originals_folder);

// The request the command line asks for: vantor.exe in the folder, --ds, --shot (with the play
// screen behind it), --state, --check, and two views with --both.
RoundShotRequest round_shot_request(const Options& options, const std::filesystem::path& originals_folder);

}  // namespace nivolt
