/*
 * Prepares a round from the command line, hands it to the round runner and turns the outcome into
 * printed lines and an exit status. With --demo the recorded stream replaces both the setup and
 * the inputs before anything else happens, so the later steps do not need to know which kind of
 * round they have. A probe, when asked for, ends the run before the speaker trace is opened or the
 * runner starts.
 */
#include "app/headless_round.hpp"

#include <cstdio>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "app/console.hpp"
#include "app/cpu_probes.hpp"

#include "engine/speaker_trace.hpp"
#include "engine/world.hpp"
#include "frontend/demo_stream.hpp"
#include "frontend/game_files.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

// The recording's game-frame rate as the demo line states it.
constexpr double demo_frames_per_second = 9.23;
// The constant DX the recording's placement was made with, high byte first.
constexpr std::uint8_t demo_dx_high = 0x77;
// Printed straight after the high byte, so the two read as one word, 0x770d.
constexpr std::uint8_t demo_dx_low = 0x0d;

std::uint64_t saturating_ticks(std::uint64_t frames, std::uint32_t ticks_per_frame) {
  // Dividing the limit first finds an overflow without causing one. The zero test keeps that
  // division defined, and zero ticks a frame then simply gives zero ticks.
  if (ticks_per_frame != 0 && frames > std::numeric_limits<std::uint64_t>::max() / ticks_per_frame) {
    return std::numeric_limits<std::uint64_t>::max();
  }
  return frames * ticks_per_frame;
}

std::uint16_t island_one_clock(const Bytes& executable) {
  // World index 0 is island 1. When the world cannot be built the clock is 0, which only shows in
  // the printed demo line.
  const auto world = build_world(executable, 0);
  return world ? world->clock_seconds : 0;
}

// Turns the run into the demo round; the status to exit with when the stream is unusable.
std::optional<int> prepare_demo(const Options& options, const Bytes& executable,
                                const std::filesystem::path& originals_folder, RoundSetup& setup, InputRuns& inputs) {
  auto stream = load_round_scene_demo(executable, originals_folder);
  if (!stream) return stream.error();
  // Counted here because the stream is moved into the setup on the next line.
  const std::size_t words = stream->size();
  setup = demo_setup(setup, std::move(*stream));
  // Without --demo-frames the run lasts one game frame for each word of the stream. The tick count
  // below uses the demo setup's ticks per frame, so it has to follow the replacement of the setup.
  const std::uint64_t frames = options.demo_frames ? *options.demo_frames : words;
  inputs = no_input(saturating_ticks(frames, setup.ticks_per_frame));
  return std::nullopt;
}

}  // namespace

std::expected<DemoStream, int> load_round_scene_demo(const Bytes& executable,
                                                     const std::filesystem::path& originals_folder) {
  auto loaded = load_demo_file(originals_folder);
  if (!loaded) {
    print_text(stderr, "{}\n", loaded.error());
    return std::unexpected(4);
  }
  if (loaded->stream.empty()) {
    print_text(stderr, "{}: no frames in the demo stream\n", path_text(loaded->path));
    return std::unexpected(4);
  }
  print_text(stdout, "{}\n", headless_demo_line(loaded->stream.size(), island_one_clock(executable)));
  std::fflush(stdout);
  return std::move(loaded->stream);
}

std::string headless_demo_line(std::size_t words, std::uint16_t island_clock) {
  // The seconds are the word count divided by the frame rate: 923 words come to about 100 s.
  return fmt::format(
      "nivolt: demo — island 1, site SHOW, {} recorded frames ({} s of input at 9.23 frames a second), clock {} s, "
      "placement state {:#06x} / DX 0x{:02x}{:02x}",
      words, static_cast<double>(words) / demo_frames_per_second, island_clock, demo_obj_state, demo_dx_high,
      demo_dx_low);
}

RunnerRequest runner_request(const Options& options) {
  std::optional<DumpCheckRequest> dump_check;
  if (options.ds) {
    dump_check = DumpCheckRequest{.dump = utf8_path(*options.ds),
                                  .lift_blocks = options.lift_blocks,
                                  .check_engine = options.check_engine,
                                  .strip_out = as_path(options.strip_out)};
  }
  // The values follow the order of the request's fields. The null pointer is the speaker trace,
  // and the last value is true when the computer plays at least one vantor.
  return RunnerRequest{options.outputs, std::move(dump_check), nullptr, options.preferences.marker,
                       options.setup.cpu1 || options.setup.cpu2};
}

int run_headless_round(const Options& options, const Bytes& executable, RoundSetup setup, const InputRuns& inputs,
                       const std::filesystem::path& originals_folder, bool verbose) {
  InputRuns demo_inputs;
  if (options.demo) {
    if (const auto status = prepare_demo(options, executable, originals_folder, setup, demo_inputs)) return *status;
  }
  const InputRuns& played = options.demo ? demo_inputs : inputs;
  if (const auto probed = run_cpu_probes(options, executable, setup)) return *probed;

  RunnerRequest request = runner_request(options);
  std::optional<SpeakerTrace> sound;
  if (options.sound_dump) {
    auto opened = open_speaker_trace(utf8_path(*options.sound_dump));
    if (!opened) {
      print_text(stderr, "{}\n", opened.error());
      return 2;
    }
    sound = std::move(*opened);
    // The request holds a pointer to the trace inside sound, so sound must stay in place until
    // run_round has returned.
    request.sound_dump = &*sound;
  }

  const RunnerInput input{.executable = executable,
                          .setup = setup,
                          .inputs = played,
                          .surround = load_surround(originals_folder),
                          .verbose = verbose};
  const auto lines = run_round(input, request);
  // Closed before the result is looked at, so the trace is also closed when the runner fails.
  if (sound) close_speaker_trace(*sound);
  if (!lines) {
    print_text(stderr, "{}\n", lines.error());
    return 6;
  }
  for (const std::string& line : *lines) print_text(stdout, "{}\n", line);
  return 0;
}

}  // namespace nivolt
