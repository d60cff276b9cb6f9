#pragma once
// The headless round scene: an optional demo round, then the round runner with the run's
// inputs, its lines printed on standard output.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "app/input_script.hpp"
#include "app/options.hpp"
#include "app/round_runner.hpp"
#include "engine/round_setup.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// "nivolt: demo — island 1, site SHOW, ..." for a stream of `words` words, without a line end.
std::string headless_demo_line(std::size_t words, std::uint16_t island_clock);

// The round scene's --demo, with or without a window: loads the stream and prints the demo
// line; on failure prints why and gives the status 4.
std::expected<DemoStream, int> load_round_scene_demo(const Bytes& executable,
                                                     const std::filesystem::path& originals_folder);

// The runner's request as the command line asks for it; the speaker trace is left to the caller.
RunnerRequest runner_request(const Options& options);

// Runs the scene and returns the exit status: 0, 2 (the speaker trace cannot be created),
// 4 (--demo without a usable stream, or a probe's dump cannot be read) or 6 (the runner
// failed). The computer-player probes, when asked for, run after the demo is set up and
// instead of the runner. Messages go to standard error.
int run_headless_round(const Options& options, const Bytes& executable, RoundSetup setup, const InputRuns& inputs,
                       const std::filesystem::path& originals_folder, bool verbose);

}  // namespace nivolt
