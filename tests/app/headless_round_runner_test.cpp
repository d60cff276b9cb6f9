/*
 * Runs whole headless rounds and demos on a generated sandbox game and checks the exit status and
 * the exact text on both output streams. The fixture writes the game before each test. A test then
 * fills in the options and calls run(), which builds the round setup from them, captures both
 * streams and hands back a Printed. Options stay set between two calls in one test, so a second
 * run differs only by what was changed. The expected statuses tell failures apart: 2 for the sound
 * dump, 4 for the demo file and 6 for other outputs.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/headless_round.hpp"
#include "engine/world.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/sandbox_game.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

struct Printed {
  // No test expects -1, so a status that was never set cannot pass for a result.
  int status = -1;
  std::string out;
  std::string err;
};

// The sandbox game in a folder of its own, and the scene run on it with what it printed.
struct HeadlessRoundTest : ::testing::Test {
  // The outputs get a folder apart from the game, so neither can be mistaken for the other.
  TempDir game;
  TempDir out;
  Options options;

  // SetUp and not a constructor, since ASSERT_TRUE needs a void function to return from. If it
  // fails, the test body does not run.
  void SetUp() override { ASSERT_TRUE(sandbox::write_game(game.path())); }

  Printed run(const InputRuns& inputs = {}) {
    RoundSetup setup;
    // One computer player is enough to make it a round for two: cpu2 alone gives "players 2" in
    // the last test.
    setup.players = options.setup.cpu1 || options.setup.cpu2 ? 2 : 1;
    setup.cpu1 = options.setup.cpu1;
    setup.cpu2 = options.setup.cpu2;
    Printed printed;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    printed.status = run_headless_round(options, sandbox_exe(), setup, inputs, game.path(), false);
    // Both captures must be ended on each run, because GoogleTest allows one capture per stream at
    // a time and the next run() starts new ones.
    printed.out = ::testing::internal::GetCapturedStdout();
    printed.err = ::testing::internal::GetCapturedStderr();
    return printed;
  }
  std::string path(const char* name) const { return (out.path() / name).string(); }
};

TEST(HeadlessDemoLine, SecondsAreTheShortestRoundTripForm) {
  // 4000 / 9.23 needs all its digits to read back as the same number, while 923 / 9.23 is printed
  // as plain 100, with no decimal point.
  EXPECT_EQ(headless_demo_line(4000, 300),
            "nivolt: demo — island 1, site SHOW, 4000 recorded frames (433.3694474539545 s of input at 9.23 frames a "
            "second), clock 300 s, placement state 0x0469 / DX 0x770d");
  EXPECT_NE(headless_demo_line(923, 5).find("(100 s of input"), std::string::npos);
}

TEST_F(HeadlessRoundTest, DemoRunsTheRecordingForTheAskedFrames) {
  options.demo = true;
  options.demo_frames = 3;
  // The five idle ticks do not set the length: 3 demo frames give 78 ticks, which is 26 a frame.
  // The engine line also says two players, although run() asked for one.
  const Printed printed = run(no_input(5));
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_EQ(printed.err, "");
  // A recorded frame takes two bytes, so half the stream's size is the number of frames.
  const std::size_t words = sandbox::make_demo_stream().size() / 2;
  const auto world = build_world(sandbox_exe(), 0);
  ASSERT_TRUE(world);
  const std::string first = headless_demo_line(words, world->clock_seconds) + "\n";
  // Fatal on failure, because the next check cuts off exactly this many characters.
  ASSERT_TRUE(printed.out.starts_with(first)) << printed.out;
  EXPECT_TRUE(printed.out.substr(first.size()).starts_with("engine: island 1 players 2 ticks 78 ")) << printed.out;
}

TEST_F(HeadlessRoundTest, DemoWithoutFramesOrFileEndsWithStatusFour) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows matches file names without regard to case";
#endif
  options.demo = true;
  // With the upper-case file gone, the error names the spelling Demo.dat. The second half adds a
  // lower-case file, which must be found and named as spelled on disk.
  std::filesystem::remove(game.path() / "DEMO.DAT");
  Printed printed = run();
  EXPECT_EQ(printed.status, 4);
  EXPECT_EQ(printed.out, "");
  EXPECT_EQ(printed.err, (game.path() / "Demo.dat").string() + ": No such file or directory\n");

  // One byte is less than a two-byte frame, so the file opens but holds nothing to play.
  ASSERT_TRUE(write_file(game.path() / "demo.dat", Bytes{0x01}));
  printed = run();
  EXPECT_EQ(printed.status, 4);
  EXPECT_EQ(printed.out, "");
  EXPECT_EQ(printed.err, (game.path() / "demo.dat").string() + ": no frames in the demo stream\n");
}

TEST_F(HeadlessRoundTest, SoundDumpIsOpenedFirst) {
  // A plain file used as a folder makes the open fail with "Not a directory".
  ASSERT_TRUE(write_file(out.path() / "plain", std::string_view("x")));
  options.sound_dump = path("plain") + "/sound.csv";
  options.outputs.trace = path("t.csv");
  Printed printed = run(no_input(30));
  EXPECT_EQ(printed.status, 2);
  EXPECT_EQ(printed.out, "");
  EXPECT_EQ(printed.err, *options.sound_dump + ": Not a directory\n");
  // The trace was asked for too. That it does not exist shows that the sound dump is opened before
  // the trace is written.
  EXPECT_FALSE(std::filesystem::exists(path("t.csv")));

  options.sound_dump = path("sound.csv");
  printed = run(no_input(30));
  EXPECT_EQ(printed.status, 0) << printed.err;
  const auto sound = read_file(*options.sound_dump);
  ASSERT_TRUE(sound);
  EXPECT_TRUE(std::string(sound->begin(), sound->end()).starts_with("tick,divisor,gate\n"));
}

TEST_F(HeadlessRoundTest, AFailedWriteIsTheOnlyThingPrinted) {
  ASSERT_TRUE(write_file(out.path() / "plain", std::string_view("x")));
  // The layout would go to standard output, so the empty output below proves that nothing is
  // printed once a write fails.
  options.outputs.layout = true;
  options.outputs.state = path("plain") + "/state.json";
  const Printed printed = run(no_input(30));
  EXPECT_EQ(printed.status, 6);
  EXPECT_EQ(printed.out, "");
  EXPECT_EQ(printed.err, options.outputs.state->string() + ": Not a directory\n");
}

TEST_F(HeadlessRoundTest, AFileIntoAMissingFolderFailsWithStatus6) {
  const std::string file = path("missing") + "/out";
  // The lambdas capture nothing and so convert to plain function pointers, which lets one table
  // hold them.
  const std::vector<std::pair<const char*, void (*)(Options&, const std::string&)>> families = {
      {"--trace", [](Options& o, const std::string& p) { o.outputs.trace = p; }},
      {"--state", [](Options& o, const std::string& p) { o.outputs.state = p; }},
      {"--shot", [](Options& o, const std::string& p) { o.outputs.shot = p; }},
      {"--levels-out", [](Options& o, const std::string& p) { o.outputs.levels_out = p; }},
      {"--state-every",
       [](Options& o, const std::string& p) {
         // A line every 5 ticks falls due within the 10 ticks of the run.
         o.outputs.state_every = EveryTicks{5, p};
       }},
  };
  for (const auto& [name, ask] : families) {
    // Starts clean, or the output of the previous pass would still be asked for and could be the
    // one that fails.
    options = Options{};
    ask(options, file);
    const Printed printed = run(no_input(10));
    EXPECT_EQ(printed.status, 6) << name;
    EXPECT_EQ(printed.out, "") << name;
    EXPECT_EQ(printed.err, file + ": No such file or directory\n") << name;
    // A failed write must not leave the folder behind, which would also let the next pass succeed.
    EXPECT_FALSE(std::filesystem::exists(path("missing"))) << name;
  }
}

TEST_F(HeadlessRoundTest, LinesGoToStandardOutput) {
  // 52 ticks with a line every 26 make the 2 state lines reported below.
  options.outputs.state_every = EveryTicks{26, path("s.jsonl")};
  options.setup.cpu2 = true;
  const Printed printed = run(no_input(52));
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_TRUE(
      printed.out.starts_with("wrote " + path("s.jsonl") + " (2 state line(s))\nengine: island 1 players 2 ticks 52 "))
      << printed.out;
  // The round is still going after 52 ticks, so it has no end and the end tick stays 0.
  EXPECT_TRUE(printed.out.ends_with(" end None end_tick 0\n")) << printed.out;
}

}  // namespace
}  // namespace nivolt
