/*
 * Tests the headless round scene at three depths. round_shot_run turns options into a dump path
 * and a RoundShotRequest, shoot_round draws from an executable image and a data-segment dump, and
 * the program itself is run to see its output, messages and exit status. The inputs come from a
 * DumpFolder, a temporary game folder into which a played sandbox round is written as a dump.
 */
#include "app/round_shot_scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.hpp"
#include "engine/segment_image.hpp"
#include "frontend/game_files.hpp"
#include "test_support/dump_fixture.hpp"
#include "test_support/run_program.hpp"
#include "test_support/temp_dir.hpp"

namespace nivolt {
namespace {

// Streaming error() is fine here because the assertion evaluates its message only after it has
// failed. On a refused command line the caller carries on with default Options.
Options parsed(const std::vector<std::string>& args) {
  std::string printed;
  auto options = parse_options(args, printed);
  EXPECT_TRUE(options) << options.error();
  return options ? *options : Options{};
}

// The folder "/game" serves as a mere name: turning options into a request has to work without
// readable game files, even when a shot is asked for. The paths stay as typed and are not joined
// to that folder.
TEST(RoundShotRequest, CommandLineNamesTheOutputsAndViews) {
  const RoundShotRun plain_run = round_shot_run(parsed({"--scene", "round", "--ds", "ds_a"}), "/game");
  EXPECT_EQ(plain_run.dump, std::filesystem::path("ds_a"));
  // A reference into plain_run, which has to outlive it. The full request below is a copy instead,
  // because the run it is taken from is a temporary.
  const RoundShotRequest& plain = plain_run.request;
  EXPECT_FALSE(plain.shot);
  EXPECT_FALSE(plain.json);
  EXPECT_FALSE(plain.check);
  EXPECT_TRUE(plain.objects);
  EXPECT_TRUE(plain.vantors);
  // One view unless --both is given, which makes it 2.
  EXPECT_EQ(plain.views, 1);

  const RoundShotRequest full =
      round_shot_run(
          parsed({"--scene", "round", "--ds", "ds_a", "--shot", "s.bmp", "--state", "s.json", "--check", "--both"}),
          "/game")
          .request;
  EXPECT_EQ(full.shot, std::filesystem::path("s.bmp"));
  EXPECT_EQ(full.json, std::filesystem::path("s.json"));
  EXPECT_TRUE(full.check);
  EXPECT_EQ(full.views, 2);
}

// The surround is loaded for a request that writes a picture; without --shot it stays empty.
TEST(RoundShotRequest, TheShotGetsTheRoundsPlayScreen) {
  test::DumpFolder game;
  const auto expected = load_surround(game.dir.path());
  ASSERT_TRUE(expected);
  EXPECT_EQ(
      round_shot_run(parsed({"--scene", "round", "--ds", "d", "--shot", "s.bmp"}), game.dir.path()).request.surround,
      expected);
  EXPECT_FALSE(round_shot_run(parsed({"--scene", "round", "--ds", "d"}), game.dir.path()).request.surround);
}

// shoot_round is handed the result of loading the executable, failed or not, and passes its error
// on. The last case breaks both inputs and fixes the order: the executable's error is told before
// the dump's.
TEST(RoundShotScene, FilesThatCannotBeReadAreTheError) {
  test::DumpFolder game;
  TempDir empty;
  // The good dump keeps the default file name; the short one below is named ds_short so that it
  // does not overwrite this one in the same folder.
  const std::filesystem::path dump = game.write_dump(segment_image(test::played_sandbox_round(2, 400)));
  const auto executable = load_executable_image(game.dir.path());
  ASSERT_TRUE(executable);
  struct Case {
    const char* name;
    std::expected<Bytes, ImageLoadError> executable;
    std::filesystem::path dump;
    std::string error;
  };
  const Case cases[] = {
      {"no vantor.exe", load_executable_image(empty.path()), dump,
       (empty.path() / "vantor.exe").string() + ": No such file or directory"},
      {"short dump", executable, game.write_dump(Bytes(65535, 0), "ds_short"),
       "a data-segment dump must be 65536 bytes, this is 65535"},
      {"no dump", executable, game.dir.path() / "ds_none",
       (game.dir.path() / "ds_none").string() + ": No such file or directory"},
      {"vantor.exe is told first", load_executable_image(empty.path()), game.dir.path() / "ds_none",
       (empty.path() / "vantor.exe").string() + ": No such file or directory"},
  };
  for (const Case& c : cases) {
    // The request is left empty, so the error is shown to depend on the inputs alone and not on
    // any output being asked for.
    const auto result = shoot_round(RoundShotRun{.dump = c.dump, .request = {}}, c.executable);
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error(), c.error) << c.name;
  }
}

TEST(RoundShotScene, ProgramPrintsTheCheckAndWritesTheStateLine) {
  test::DumpFolder game;
  const std::filesystem::path dump = game.write_dump(segment_image(test::played_sandbox_round(2, 400)));
  const std::filesystem::path state = game.dir.path() / "state.json";
  const ProgramRun run = run_nivolt({"--assets", game.dir.path().string(), "--no-verify", "--scene", "round", "--ds",
                                     dump.string(), "--check", "--both", "--state", state.string()});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  // A search from the end limited to position 0 can match only at the start, so this asks whether
  // the output begins with "exe=". The player 2 line is looked for with the newline before it, so
  // it must open a line of its own.
  EXPECT_EQ(run.out.rfind("exe=", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\nplayer 2 map_x="), std::string::npos) << run.out;
  const auto line = read_file(state);
  ASSERT_TRUE(line);
  const std::string text(line->begin(), line->end());
  EXPECT_EQ(text.rfind("{\"frame\":0,\"scene\":\"round\",", 0), 0u) << text;
}

// The scene draws from the vantor.exe start-up read, under either name the verifier accepts.
TEST(RoundShotScene, ProgramTakesTheExecutableStartUpRead) {
  struct Case {
    const char* name;
    const char* executable_name;  // what vantor.exe is renamed to
    int status;
    bool missing;
  };
  // Without a usable executable the program ends with status 6, the same status as for a dump of
  // the wrong size.
  const Case cases[] = {
      {"upper-case name", "VANTOR.EXE", 0, false},
      {"no executable", "other.exe", 6, true},
  };
  for (const Case& c : cases) {
    test::DumpFolder game;
    const std::filesystem::path dump = game.write_dump(segment_image(test::played_sandbox_round(1, 100)));
    // Renamed on disk only: game.executable still holds the old path, and the error expected below
    // names that path and not the new one.
    std::filesystem::rename(game.executable, game.dir.path() / c.executable_name);
    const ProgramRun run = run_nivolt(
        {"--assets", game.dir.path().string(), "--no-verify", "--scene", "round", "--ds", dump.string(), "--check"});
    EXPECT_EQ(run.status, c.status) << c.name;
    if (c.missing) {
      EXPECT_EQ(run.err, game.executable.string() + ": No such file or directory\n") << c.name;
      // The failure has to come before any of the check is printed, even though the dump itself is
      // good.
      EXPECT_EQ(run.out, "") << c.name;
    } else {
      EXPECT_EQ(run.err, "") << c.name;
      EXPECT_EQ(run.out.rfind("exe=", 0), 0u) << c.name << ": " << run.out;
    }
  }
}

// One byte short of 65536 is enough to be refused. The text is the one shoot_round returns, with a
// newline added, and it goes to standard error while standard output stays empty.
TEST(RoundShotScene, ProgramReportsAShortDumpWithStatus6) {
  test::DumpFolder game;
  const std::filesystem::path dump = game.write_dump(Bytes(65535, 0));
  const ProgramRun run =
      run_nivolt({"--assets", game.dir.path().string(), "--no-verify", "--scene", "round", "--ds", dump.string()});
  EXPECT_EQ(run.err, "a data-segment dump must be 65536 bytes, this is 65535\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 6);
}

}  // namespace
}  // namespace nivolt
