// A whole round on the sandbox island, played headless (no drawing) from a fixed pattern of
// keys, tick by tick as the play loop drives it. Items are ticks; "realtime_x" is how many
// times faster than the game's own 240 ticks a second the engine runs.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/round.hpp"
#include "sandbox/sandbox.hpp"

namespace {

using nivolt::TickKeys;

const nivolt::Bytes& sandbox_exe() {
  static const nivolt::Bytes image = nivolt::sandbox::make_vantor_exe();
  return image;
}

// One entry per game frame, cycled: both players walk the screens, search, open the panel,
// use what they hold and throw snowballs at each other.
std::vector<TickKeys> key_pattern() {
  struct Stretch {
    int frames;
    std::array<std::size_t, 2> player1;  // up to two keys each; 9 for none
    std::array<std::size_t, 2> player2;
  };
  constexpr std::size_t none = 9;
  constexpr Stretch stretches[] = {
      {40, {nivolt::key_right, none}, {nivolt::key_left, none}},
      {12, {nivolt::key_up, none}, {nivolt::key_down, none}},
      {1, {nivolt::key_fire, none}, {nivolt::key_fire, none}},
      {1, {none, none}, {none, none}},
      {1, {nivolt::key_fire, none}, {nivolt::key_fire, none}},
      {6, {nivolt::key_right, none}, {nivolt::key_left, none}},
      {1, {nivolt::key_fire, nivolt::key_left}, {nivolt::key_fire, nivolt::key_right}},
      {40, {nivolt::key_left, none}, {nivolt::key_right, none}},
      {12, {nivolt::key_down, none}, {nivolt::key_up, none}},
      {2, {nivolt::key_sixth, nivolt::key_right}, {nivolt::key_sixth, nivolt::key_left}},
  };
  std::vector<TickKeys> frames;
  for (const Stretch& stretch : stretches) {
    TickKeys keys{};
    for (const std::size_t key : stretch.player1) {
      if (key != none) keys[key] = true;
    }
    for (const std::size_t key : stretch.player2) {
      if (key != none) keys[nivolt::keys_per_vantor + key] = true;
    }
    frames.insert(frames.end(), static_cast<std::size_t>(stretch.frames), keys);
  }
  return frames;
}

void BM_WholeSandboxRound(benchmark::State& bench) {
  nivolt::RoundSetup setup;
  setup.island = 0;
  setup.players = 2;
  setup.seed = 11;
  const std::vector<TickKeys> pattern = key_pattern();
  std::uint64_t ticks = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    auto round = nivolt::set_up_round(sandbox_exe(), setup);
    if (!round) {
      bench.SkipWithError(round.error().c_str());
      return;
    }
    bench.ResumeTiming();
    std::size_t frame = 0;
    while (round->phase == nivolt::Phase::playing) {
      if (nivolt::tick(*round, pattern[frame % pattern.size()])) ++frame;
    }
    ticks += round->tick;
    benchmark::DoNotOptimize(round->vantors);
  }
  bench.SetItemsProcessed(static_cast<std::int64_t>(ticks));
  bench.counters["realtime_x"] = benchmark::Counter(static_cast<double>(ticks) / 240.0, benchmark::Counter::kIsRate);
  bench.counters["ticks_per_round"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeSandboxRound)->Unit(benchmark::kMillisecond);

}  // namespace
