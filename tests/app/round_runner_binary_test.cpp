// The headless round scene through the built program, on the sandbox game.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/mini_json.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/file_size_limit.hpp"
#include "test_support/run_program.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

// Lines are counted by their '\n', so a last line without one would not count. A file that cannot
// be read gives 0, which fails the count check instead of stopping the test.
std::size_t count_lines(const std::filesystem::path& path) {
  const auto bytes = read_file(path);
  if (!bytes) return 0;
  return static_cast<std::size_t>(std::count(bytes->begin(), bytes->end(), '\n'));
}

// The script holds 60 + 20 = 80 ticks, and the other numbers follow: 80 trace rows plus the header
// make 81 lines, and a state line after ticks 26, 52 and 78 makes three.
TEST(RoundRunnerProgram, ScriptRunWritesStatesShotAndTrace) {
  TempDir game;
  TempDir work;
  ASSERT_TRUE(sandbox::write_game(game.path()));
  ASSERT_TRUE(write_file(work.path() / "S", std::string_view("right *60\n2:left fire *20\n")));
  ASSERT_TRUE(create_folders(work.path() / "out"));
  // The working folder is the temporary one, so the relative names S and out/... resolve there.
  // HOME points to it too, which keeps the user's own home out of the run.
  const ProgramRun run =
      run_nivolt({"--assets", game.path().string(), "--no-verify", "--scene", "round", "--script", "S", "--state-every",
                  "26", "out/s.jsonl", "--shot", "out/r.bmp", "--trace", "out/t.csv"},
                 ProgramEnvironment{.changes = {{"HOME", work.path().string()}}, .working_folder = work.path()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The lines come in the runner's order (trace, state lines, picture), not in the order of the
  // options above. The comparison stops after "clock ", so the clock's value is left open.
  EXPECT_TRUE(
      run.out.starts_with("wrote out/t.csv\nwrote out/s.jsonl (3 state line(s))\nwrote out/r.bmp\n"
                          "engine: island 1 players 1 ticks 80 clock "))
      << run.out;
  EXPECT_EQ(count_lines(work.path() / "out" / "t.csv"), 81U);
  EXPECT_EQ(count_lines(work.path() / "out" / "s.jsonl"), 3U);
  EXPECT_EQ(read_file(work.path() / "out" / "r.bmp")->size(), 192054U);
}

// PNG where the name or --shot-format asks for it; BMP stays the default for the rest.
TEST(RoundRunnerProgram, PicturesArePngWhenAskedFor) {
  TempDir game;
  TempDir work;
  ASSERT_TRUE(sandbox::write_game(game.path()));
  // Both runs share the game and the 52 ticks; the options under test are appended last.
  const auto run_with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"--assets", game.path().string(), "--no-verify", "--scene", "round", "--frame",
                                     "52"};
    args.insert(args.end(), extra.begin(), extra.end());
    return run_nivolt(args,
                      ProgramEnvironment{.changes = {{"HOME", work.path().string()}}, .working_folder = work.path()});
  };
  // A missing file fails, and so does one that holds the signature and nothing after it, because
  // the size must be strictly greater.
  const auto starts_with = [&](const std::filesystem::path& name, const Bytes& magic) {
    const auto bytes = read_file(work.path() / name);
    return bytes && bytes->size() > magic.size() && std::equal(magic.begin(), magic.end(), bytes->begin());
  };
  const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const Bytes bmp = {'B', 'M'};

  // The series is given a folder, so --shot-format decides the ending of its files. With 52 ticks
  // and an interval of 26, the pictures fall on ticks 26 and 52.
  ASSERT_EQ(run_with({"--shot", "r.PNG", "--shot-every", "26", "p", "--shot-format", "png"}).status, 0);
  EXPECT_TRUE(starts_with("r.PNG", png));
  EXPECT_TRUE(starts_with("p/frame_00026.png", png));
  EXPECT_TRUE(starts_with("p/frame_00052.png", png));

  ASSERT_EQ(run_with({"--shot", "r.bmp", "--shot-every", "26", "b"}).status, 0);
  EXPECT_TRUE(starts_with("r.bmp", bmp));
  EXPECT_TRUE(starts_with("b/frame_00026.bmp", bmp));
}

// Two demo frames play 2 x 26 = 52 ticks, while the first line still gives the whole recording's
// 1212 frames. The newline in the second search makes the summary start a line of its own.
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
  // The script is named from the source folder, since the program runs in the temporary one.
  // --island counts from 0, so 3 is island 4.
  const std::string script = std::string(NIVOLT_TEST_SOURCE_DIR) + "/docs/examples/human-wins.script";
  const ProgramRun run = run_nivolt({"--assets", game.path().string(), "--no-verify", "--scene", "round", "--island", "3",
                                     "--seed", "26", "--cpu2", "--script", script, "--state", "end.json"},
                                    ProgramEnvironment{.changes = {{"HOME", work.path().string()}},
                                                       .working_folder = work.path()});
  ASSERT_EQ(run.status, 0) << run.err;
  // The summary says how the round ended but not who won. The launched flags below settle that:
  // set for vantor 0, the scripted player, and clear for vantor 1, the computer's.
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

TEST(RoundRunnerProgram, ATraceThatDoesNotFitLeavesNoPartialFile) {
#ifdef _WIN32
  GTEST_SKIP() << test::no_file_size_limit;
#endif
  TempDir game;
  TempDir work;
  ASSERT_TRUE(sandbox::write_game(game.path()));
  ASSERT_TRUE(create_folders(work.path() / "out"));
  // Declared outside the block so that the result outlives the limit, which is meant for the run
  // and not for the checks after it.
  ProgramRun run;
  {
    test::FileSizeLimit limit(36'000);  // the trace of 2,000 ticks is some 220 KB
    run = run_nivolt({"--assets", game.path().string(), "--no-verify", "--scene", "round", "--frame", "2000", "--trace",
                      "out/t.csv"},
                     ProgramEnvironment{.changes = {{"HOME", work.path().string()}}, .working_folder = work.path()});
  }
  EXPECT_EQ(run.status, 6);
  EXPECT_NE(run.err.find("out/t.csv: File too large"), std::string::npos) << run.err;
  EXPECT_TRUE(test::folder_names(work.path() / "out").empty()) << "neither a truncated trace nor a temporary";
}

}  // namespace
}  // namespace nivolt
