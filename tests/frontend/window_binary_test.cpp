// The real window and speaker, through the built program: SDL's dummy video driver, the
// refusal of an invisible fallback driver, and the disk audio driver's samples.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sandbox/sandbox.hpp"
#include "test_support/run_program.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

using ::testing::HasSubstr;

struct WindowBinary : ::testing::Test {
  TempDir home;
  TempDir game;
  ProgramEnvironment environment;

  void SetUp() override {
    ASSERT_TRUE(sandbox::write_game(game.path()));
    environment.changes = {{"HOME", home.path().string()},    {"APPDATA", std::nullopt},
                           {"DISPLAY", std::nullopt},         {"WAYLAND_DISPLAY", std::nullopt},
                           {"SDL_VIDEODRIVER", std::nullopt}, {"SDL_AUDIODRIVER", "dummy"}};
    environment.working_folder = home.path();
  }

  // Runs the program until it prints `wait_for` (or ends), lets it run `linger` seconds
  // more, then asks it to quit as a closed window would.
  ProgramRun run_until(const std::string& wait_for, double linger, const std::vector<std::string>& args) {
    const auto milliseconds = std::chrono::milliseconds(std::lround(linger * 1000));
    return nivolt::run_until(NIVOLT_BINARY, args, environment, wait_for, milliseconds);
  }
  std::vector<std::string> game_args() const { return {"--assets", game.path().string(), "--no-verify"}; }
};

TEST_F(WindowBinary, OpensUnderTheDummyDriverWhenAskedFor) {
  environment.changes["SDL_VIDEODRIVER"] = "dummy";
  std::vector<std::string> args = game_args();
  args.push_back("-v");
  const ProgramRun run = run_until("intro — the QUOR card", 0.2, args);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("nivolt: intro — the QUOR card holds 15 s"));
}

TEST_F(WindowBinary, RefusesAnInvisibleFallbackWithoutADisplay) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows always has its own display driver, so SDL never falls back to an invisible one";
#endif
  const ProgramRun run = run_until("never printed", 0, game_args());
  EXPECT_EQ(run.status, 7);
  EXPECT_THAT(run.err, HasSubstr("nivolt: SDL could not open a window: no display driver available: SDL fell back to "
                                 "its `"));
  EXPECT_THAT(run.err, HasSubstr("` driver, which draws nothing. Is a display available?\nnivolt: set DISPLAY (X11)"));
}

// Lengths of the runs of equal samples in little-endian 16-bit audio.
std::vector<std::size_t> sample_runs(const Bytes& raw) {
  std::vector<std::size_t> runs;
  std::int16_t last = 0;
  std::size_t length = 0;
  for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
    const auto sample = static_cast<std::int16_t>(raw[i] | (raw[i + 1] << 8));
    if (length > 0 && sample == last) {
      ++length;
      continue;
    }
    if (length > 0) runs.push_back(length);
    last = sample;
    length = 1;
  }
  return runs;
}

// The divisors a speaker trace asked for.
std::set<unsigned> traced_divisors(const std::string& csv) {
  std::set<unsigned> divisors;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);  // header
  while (std::getline(lines, line)) {
    const auto first = line.find(',');
    const auto second = line.find(',', first + 1);
    if (first == std::string::npos || second == first + 1) continue;
    divisors.insert(static_cast<unsigned>(std::stoul(line.substr(first + 1, second - first - 1))));
  }
  return divisors;
}

// The round scene in the window for a second and a half with SDL's disk audio driver: the
// samples it wrote and the speaker trace.
struct SpeakerRun {
  Bytes samples;
  std::set<unsigned> divisors;
};

SpeakerRun play_speaker(WindowBinary& test, std::vector<std::string> more_args) {
  test.environment.changes["SDL_VIDEODRIVER"] = "dummy";
  test.environment.changes["SDL_AUDIODRIVER"] = "disk";
  const auto audio = test.home.path() / "speaker.raw";
  const auto trace = test.home.path() / "speaker.csv";
  test.environment.changes["SDL_DISKAUDIOFILE"] = audio.string();
  std::vector<std::string> args = test.game_args();
  for (const char* arg : {"-v", "--scene", "round", "--play", "--sound-dump"}) args.emplace_back(arg);
  args.push_back(trace.string());
  args.insert(args.end(), more_args.begin(), more_args.end());
  const ProgramRun run = test.run_until("starting the round directly", 1.5, args);
  EXPECT_EQ(run.status, 0) << run.err;
  const auto csv = read_file(trace);
  const auto raw = read_file(audio);
  EXPECT_TRUE(csv && raw);
  if (!csv || !raw) return {};
  return {*raw, traced_divisors(std::string(csv->begin(), csv->end()))};
}

std::int16_t loudest(const Bytes& raw) {
  std::int16_t most = 0;
  for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
    const auto sample = static_cast<std::int16_t>(raw[i] | (raw[i + 1] << 8));
    most = std::max<std::int16_t>(most, static_cast<std::int16_t>(std::abs(sample)));
  }
  return most;
}

TEST_F(WindowBinary, TheSpeakerPlaysTheTracedPitchesAsSquareWaves) {
  const SpeakerRun played = play_speaker(*this, {});
  ASSERT_FALSE(played.divisors.empty()) << "the sandbox round played no tune";
  EXPECT_EQ(loudest(played.samples), 5898) << "0.18 of full scale";
  // Every sounding half-period is the half-period of a traced divisor at 48,000 Hz
  // (a run may come out one sample longer or shorter as the phase falls).
  std::set<long> expected;
  for (const unsigned d : played.divisors) expected.insert(std::lround(48000.0 * d / 1193181.8182 / 2));
  std::size_t matched = 0;
  const std::vector<std::size_t> runs = sample_runs(played.samples);
  for (std::size_t i = 1; i + 1 < runs.size(); ++i) {  // the first and last runs are cut
    const long length = static_cast<long>(runs[i]);
    if (expected.contains(length) || expected.contains(length - 1) || expected.contains(length + 1)) ++matched;
  }
  EXPECT_GT(matched, runs.size() / 2);
}

TEST_F(WindowBinary, TheVolumeScalesTheWaveAndZeroIsSilenceFromAnOpenDevice) {
  const SpeakerRun half = play_speaker(*this, {"--volume", "50"});
  EXPECT_EQ(loudest(half.samples), 2949);
  const SpeakerRun none = play_speaker(*this, {"--volume", "0"});
  ASSERT_FALSE(none.divisors.empty()) << "the round still plays its tune";
  EXPECT_FALSE(none.samples.empty()) << "the device stays open and is fed";
  EXPECT_EQ(loudest(none.samples), 0);
}

}  // namespace
}  // namespace nivolt
