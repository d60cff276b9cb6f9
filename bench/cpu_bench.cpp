// What the computer players cost: a sandbox round played for a stretch of game frames with two
// computer players, against the same round without them, its vantors driven by the keys the
// players chose (recorded once, untimed), in one run. "ratio" is the time per game frame with
// the players over the time without them. The argument is the ticks per game frame: 26 is the
// game's own pace, 1 leaves nothing but the game frames themselves to compare with.

#include <benchmark/benchmark.h>

#include <time.h>

#include <vector>

#include "cpu/attach.hpp"
#include "engine/round.hpp"
#include "sandbox/sandbox.hpp"

namespace {

constexpr std::size_t game_frames = 1000;

const nivolt::Bytes& sandbox_exe() {
  static const nivolt::Bytes image = nivolt::sandbox::make_vantor_exe();
  return image;
}

nivolt::RoundState round_with_players(bool computer, std::uint32_t ticks_per_frame) {
  nivolt::RoundSetup setup;
  setup.island = 1;
  setup.players = 2;
  setup.seed = 7;
  setup.ticks_given = true;
  setup.ticks_per_frame = ticks_per_frame;
  setup.cpu1 = computer;
  setup.cpu2 = computer;
  nivolt::RoundState state = *nivolt::set_up_round(sandbox_exe(), setup);
  nivolt::attach_computer_players(state);
  return state;
}

// Processor time of this thread: the machine may be busy with other work.
double thread_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The keys both computer players chose in each game frame.
std::vector<nivolt::TickKeys> recorded_keys(const nivolt::RoundState& start) {
  nivolt::RoundState state = start;
  std::vector<nivolt::TickKeys> frames;
  while (frames.size() < game_frames && state.phase == nivolt::Phase::playing) {
    if (!nivolt::tick(state, nivolt::TickKeys{})) continue;
    nivolt::TickKeys keys{};
    for (std::size_t k = 0; k < nivolt::keys_per_vantor; ++k) {
      keys[k] = state.computer_keys[0][k];
      keys[nivolt::keys_per_vantor + k] = state.computer_keys[1][k];
    }
    frames.push_back(keys);
  }
  return frames;
}

double seconds_to_play(const nivolt::RoundState& start, const std::vector<nivolt::TickKeys>* keys) {
  nivolt::RoundState state = start;
  const auto began = thread_seconds();
  const std::size_t keys_or_frames = keys ? keys->size() : game_frames;
  std::size_t frame = 0;
  while (frame < keys_or_frames && state.phase == nivolt::Phase::playing) {
    if (nivolt::tick(state, keys ? (*keys)[frame] : nivolt::TickKeys{})) ++frame;
  }
  benchmark::DoNotOptimize(state.vantors);
  return thread_seconds() - began;
}

void BM_ComputerPlayersAgainstNone(benchmark::State& bench) {
  const auto ticks_per_frame = static_cast<std::uint32_t>(bench.range(0));
  const nivolt::RoundState with = round_with_players(true, ticks_per_frame);
  const nivolt::RoundState without = round_with_players(false, ticks_per_frame);
  const std::vector<nivolt::TickKeys> keys = recorded_keys(with);
  double computer_seconds = 0;
  double plain_seconds = 0;
  for (auto _ : bench) {
    computer_seconds += seconds_to_play(with, nullptr);
    plain_seconds += seconds_to_play(without, &keys);
  }
  const double frames = static_cast<double>(bench.iterations()) * game_frames;
  bench.counters["ns_per_frame_cpu"] = computer_seconds * 1e9 / frames;
  bench.counters["ns_per_frame_plain"] = plain_seconds * 1e9 / frames;
  bench.counters["ratio"] = plain_seconds > 0 ? computer_seconds / plain_seconds : 0;
}
BENCHMARK(BM_ComputerPlayersAgainstNone)->Arg(26)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
