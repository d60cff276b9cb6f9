// Drawing one whole round screen (surround, both views with plates, objects and vantors, panels,
// clock and map) on the sandbox island, next to a plain 64,000-byte copy measured in the same run:
// the copy is the floor any frame costs, so the ratio says how much the drawing itself adds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/round.hpp"
#include "render/round_frame.hpp"
#include "render/surround.hpp"
#include "sandbox/sandbox.hpp"

namespace {

// Both vantors walk toward each other for a while, so the views show plates scrolled off their
// column starts, objects, both vantors and filled panels.
nivolt::RoundState round_in_play() {
  nivolt::RoundSetup setup;
  setup.island = 0;
  setup.players = 2;
  setup.seed = 11;
  auto round = nivolt::set_up_round(nivolt::sandbox::make_vantor_exe(), setup);
  if (!round) return {};
  nivolt::TickKeys keys{};
  keys[nivolt::key_right] = true;
  keys[nivolt::keys_per_vantor + nivolt::key_left] = true;
  for (int t = 0; t < 26 * 30; ++t) nivolt::tick(*round, keys);
  return std::move(*round);
}

void BM_ComposeRoundFrame(benchmark::State& bench) {
  const nivolt::RoundState round = round_in_play();
  if (round.image.empty()) {
    bench.SkipWithError("the sandbox round did not set up");
    return;
  }
  const auto surround = nivolt::surround_from_picture(nivolt::sandbox::make_play_screen());
  for (auto _ : bench) benchmark::DoNotOptimize(nivolt::compose_round_frame(round, surround, false));
}
BENCHMARK(BM_ComposeRoundFrame)->Unit(benchmark::kMicrosecond);

void BM_Copy64000Bytes(benchmark::State& bench) {
  std::vector<std::uint8_t> from(64'000, 0x55);
  std::vector<std::uint8_t> to(64'000);
  for (auto _ : bench) {
    std::copy(from.begin(), from.end(), to.begin());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Copy64000Bytes)->Unit(benchmark::kMicrosecond);

}  // namespace
