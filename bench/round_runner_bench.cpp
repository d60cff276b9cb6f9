// A whole sandbox round through the headless round runner, as developer runs ask for it: five
// minutes on the clock at the default pace (78,000 ticks), both vantors played by the computer.
// One run writes a JSON state line every game frame and the CSV trace; the other writes a
// picture of every tick into a folder (78,000 BMP files, 15 GB). "realtime_x" is how many times
// faster than the game's own 240 ticks a second the run goes.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/round_runner.hpp"
#include "render/surround.hpp"
#include "sandbox/sandbox.hpp"

namespace {

constexpr std::uint64_t round_ticks = 78'000;  // 300 s x 240 + 6,000 ticks of slack after the clock
constexpr double ticks_per_second = 240.0;

// NIVOLT_BENCH_DIR chooses where the files go (a disk or a memory file system such as /dev/shm
// give very different figures); by default the system's temporary folder.
std::filesystem::path scratch_base() {
  const char* chosen = std::getenv("NIVOLT_BENCH_DIR");
  if (chosen != nullptr && *chosen != '\0') return chosen;
  return std::filesystem::temp_directory_path();
}

std::filesystem::path scratch_folder(benchmark::State& bench) {
  const std::filesystem::path base = scratch_base();
  bench.SetLabel(base.string());
  std::string pattern = (base / "nivolt-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

nivolt::RoundSetup computer_round() {
  nivolt::RoundSetup setup;
  setup.island = 0;
  setup.players = 2;
  setup.clock = 300;
  setup.cpu1 = true;
  setup.cpu2 = true;
  return setup;
}

// Plays the round once per iteration, after `before_each` (not timed), and counts game time.
template <typename Untimed>
void play_rounds(benchmark::State& bench, const nivolt::RunnerInput& input, const nivolt::RunnerRequest& request,
                 Untimed before_each) {
  for (auto _ : bench) {
    bench.PauseTiming();
    before_each();
    bench.ResumeTiming();
    auto lines = nivolt::run_round(input, request);
    if (!lines) {
      bench.SkipWithError(lines.error().c_str());
      break;
    }
    benchmark::DoNotOptimize(lines);
  }
  const double game_seconds = static_cast<double>(round_ticks) / ticks_per_second;
  bench.counters["realtime_x"] =
      benchmark::Counter(game_seconds * static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
  bench.SetItemsProcessed(static_cast<std::int64_t>(bench.iterations() * round_ticks));
}

void BM_RunnerWholeRoundWithTraceAndStates(benchmark::State& bench) {
  const nivolt::Bytes image = nivolt::sandbox::make_vantor_exe();
  const std::filesystem::path folder = scratch_folder(bench);
  const nivolt::RoundSetup setup = computer_round();
  const nivolt::InputRuns inputs = nivolt::no_input(round_ticks);
  nivolt::RunnerRequest request;
  request.state_every = nivolt::EveryTicks{26, folder / "s.jsonl"};
  request.trace = folder / "t.csv";
  request.end_suffix = true;
  const nivolt::RunnerInput input{.executable = image, .setup = setup, .inputs = inputs, .surround = {}};
  const bool fresh_files = bench.range(0) != 0;
  play_rounds(bench, input, request, [&] {
    if (!fresh_files) return;
    std::filesystem::remove(request.state_every->path);
    std::filesystem::remove(*request.trace);
  });
  std::filesystem::remove_all(folder);
}
// Argument 0: each run replaces the files of the run before, whose freeing is then part of the
// time (on a disk mounted with discard, the rename waits for it). Argument 1: each run writes new
// files, the last run's being removed untimed.
BENCHMARK(BM_RunnerWholeRoundWithTraceAndStates)
    ->ArgName("fresh_files")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every run starts on an empty folder, as a fresh picture series does; clearing out the last
// run's 78,000 files is not timed.
void BM_RunnerWholeRoundPictureEveryTick(benchmark::State& bench) {
  const nivolt::Bytes image = nivolt::sandbox::make_vantor_exe();
  const std::filesystem::path folder = scratch_folder(bench);
  const nivolt::RoundSetup setup = computer_round();
  const nivolt::InputRuns inputs = nivolt::no_input(round_ticks);
  nivolt::RunnerRequest request;
  request.shot_every = nivolt::EveryTicks{1, folder / "pictures"};
  request.end_suffix = true;
  const nivolt::RunnerInput input{.executable = image,
                                  .setup = setup,
                                  .inputs = inputs,
                                  .surround = nivolt::surround_from_picture(nivolt::sandbox::make_play_screen())};
  play_rounds(bench, input, request, [&] { std::filesystem::remove_all(request.shot_every->path); });
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RunnerWholeRoundPictureEveryTick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
