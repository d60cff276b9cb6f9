// The headless round scene through the built program, on the sandbox game.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/mini_json.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/run_program.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

std::size_t count_lines(const std::filesystem::path& path) {
  const auto bytes = read_file(path);
  if (!bytes) return 0;
  return static_cast<std::size_t>(std::count(bytes->begin(), bytes->end(), '\n'));
}

TEST(RoundRunnerProgram, ScriptRunWritesStatesShotAndTrace) {
  TempDir game;
  TempDir work;
  ASSERT_TRUE(sandbox::write_game(game.path()));
  ASSERT_TRUE(write_file(work.path() / "S", std::string_view("right *60\n2:left fire *20\n")));
  ASSERT_TRUE(create_folders(work.path() / "out"));
  const ProgramRun run =
      run_nivolt({"--assets", game.path().string(), "--no-verify", "--scene", "round", "--script", "S", "--state-every",
                  "26", "out/s.jsonl", "--shot", "out/r.bmp", "--trace", "out/t.csv"},
                 ProgramEnvironment{.changes = {{"HOME", work.path().string()}}, .working_folder = work.path()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(
      run.out.starts_with("wrote out/t.csv\nwrote out/s.jsonl (3 state line(s))\nwrote out/r.bmp\n"
                          "engine: island 1 players 1 ticks 80 clock "))
      << run.out;
  EXPECT_EQ(count_lines(work.path() / "out" / "t.csv"), 81U);
  EXPECT_EQ(count_lines(work.path() / "out" / "s.jsonl"), 3U);
  EXPECT_EQ(read_file(work.path() / "out" / "r.bmp")->size(), 192054U);
}

TEST(RoundRunnerProgram, DemoPrintsItsLineThenTheSummary) {
  TempDir game;
  TempDir work;
  ASSERT_TRUE(sandbox::write_game(game.path()));
  const ProgramRun run =
      run_nivolt({"--assets", game.path().string(), "--no-verify", "--scene", "round", "--demo", "--demo-frames", "2"},
                 ProgramEnvironment{.changes = {{"HOME", work.path().string()}}, .working_folder = work.path()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("nivolt: demo — island 1, site SHOW, 1212 recorded frames (")) << run.out;
  EXPECT_NE(run.out.find("\nengine: island 1 players 2 ticks 52 "), std::string::npos) << run.out;
}

// The example a human can follow: one player against the computer, scripted, wins island 4.
TEST(RoundRunnerProgram, TheExampleScriptWinsAnIslandAgainstTheComputer) {
  TempDir game;
  TempDir work;
  ASSERT_TRUE(sandbox::write_game(game.path()));
  const std::string script = std::string(NIVOLT_TEST_SOURCE_DIR) + "/docs/examples/human-wins.script";
  const ProgramRun run = run_nivolt({"--assets", game.path().string(), "--no-verify", "--scene", "round", "--island", "3",
                                     "--seed", "26", "--cpu2", "--script", script, "--state", "end.json"},
                                    ProgramEnvironment{.changes = {{"HOME", work.path().string()}},
                                                       .working_folder = work.path()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(" end Some(Launch) "), std::string::npos) << run.out;
  const auto text = read_file(work.path() / "end.json");
  ASSERT_TRUE(text);
  const auto state = test::JsonReader::parse(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
  ASSERT_TRUE(state);
  const test::JsonValue& vantors = state->at("vantors");
  ASSERT_EQ(vantors.items.size(), 2u);
  EXPECT_TRUE(vantors.items[0].at("launched").boolean);
  EXPECT_FALSE(vantors.items[1].at("launched").boolean);
}

}  // namespace
}  // namespace nivolt
