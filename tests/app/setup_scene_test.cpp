// The headless setup scene: key lists, the per-key trace, the final state line and shot, and
// the failures it reports with their exit statuses.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/options.hpp"
#include "app/setup_scene.hpp"
#include "frontend/game_files.hpp"
#include "frontend/selector_view.hpp"
#include "render/bmp.hpp"
#include "render/palette.hpp"
#include "render/selector_draw.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/run_program.hpp"
#include "test_support/sandbox_game.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

namespace fs = std::filesystem;

// The sandbox's vantor.exe and TRAP.PIC in a folder of their own, and room for outputs.
struct SetupFolder {
  // Kept apart from the outputs, so that a test can check that nothing was written by looking for
  // an empty out folder.
  TempDir game;
  TempDir out;
  // Uses EXPECT because the fatal ASSERT macros return from the function they stand in, which a
  // constructor does not allow.
  SetupFolder() {
    EXPECT_TRUE(write_file(game.path() / "vantor.exe", sandbox_exe()));
    EXPECT_TRUE(write_file(game.path() / "TRAP.PIC", sandbox::make_play_screen()));
  }
  std::string output(const char* name) const { return (out.path() / name).string(); }
};

struct SceneRun {
  int status = -1;
  std::string err;
};

// Calls the scene inside the test process. The capture has to be ended by reading it, which
// happens after the status is known, before another run can start one.
SceneRun run_scene(const Options& options, const fs::path& folder) {
  ::testing::internal::CaptureStderr();
  const int status = run_setup_scene(options, folder, {});
  return {status, ::testing::internal::GetCapturedStderr()};
}

std::string text_of(const std::filesystem::path& path) {
  const auto bytes = read_file(path);
  // The marker keeps a file that was never written apart from an empty one; the trace with upto 0
  // relies on that.
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<unreadable>";
}

Options setup_options() {
  Options options;
  options.scene = "setup";
  return options;
}

// Down puts the cursor on zone 2, the launch choice. The newline is a literal of its own because
// escapes mean nothing inside a raw string.
const std::string after_down =
    R"({"scene":"setup","island":1,"launch":"hide","players":1,"difficulty":1,"cursor_zone":2,)"
    R"("started":false,"demo":false,"panel_frames":0})"
    "\n";
// Return then changes the value under the cursor, launch from hide to show, and leaves the cursor
// where it is.
const std::string after_return =
    R"({"scene":"setup","island":1,"launch":"show","players":1,"difficulty":1,"cursor_zone":2,)"
    R"("started":false,"demo":false,"panel_frames":0})"
    "\n";

TEST(SetupScene, TheTraceHoldsOneLineAfterEachKey) {
  struct Case {
    const char* keys;
    std::optional<std::uint64_t> upto;
    std::string lines;
  };
  // Case, blanks and empty pieces in the list make no difference. upto counts the keys to be
  // handled: 1 stops after Down, and 0 still creates the trace but leaves it empty. An unknown
  // name such as "jump" is no error; it changes nothing, yet it gets its line, so lines and keys
  // stay in step.
  const Case cases[] = {
      {"down,return", std::nullopt, after_down + after_return},
      {"DOWN  Return", std::nullopt, after_down + after_return},
      {" ,down,, return ,", std::nullopt, after_down + after_return},
      {"down,return", 1, after_down},
      {"down,return", 0, ""},
      {"down,jump,return", std::nullopt, after_down + after_down + after_return},
  };
  for (const Case& c : cases) {
    SetupFolder folder;
    Options options = setup_options();
    options.keys = c.keys;
    options.outputs.upto = c.upto;
    options.outputs.trace = folder.output("trace.jsonl");
    const SceneRun run = run_scene(options, folder.game.path());
    EXPECT_EQ(run.status, 0) << c.keys;
    EXPECT_EQ(run.err, "") << c.keys;
    EXPECT_EQ(text_of(*options.outputs.trace), c.lines) << c.keys;
  }
}

TEST(SetupScene, TheStateLineShowsTheFinalState) {
  struct Case {
    const char* name;
    Options options;
    std::string line;
  };
  // Needs no keys: go alone ends with started true and the cursor on zone 8.
  Options go = setup_options();
  go.selector.go = true;
  Options chosen = setup_options();
  chosen.selector.island = 6;
  chosen.selector.players = 1;
  chosen.selector.difficulty = 4;
  // Return changes the value under the cursor and the arrows move it. The island was set to 6, and
  // the first Return takes it round to 1. The difficulty set as 4 is written as 5, since the line
  // counts it from 1.
  chosen.keys = "return,down,left,return,right";
  const Case cases[] = {
      {"--go", go,
       R"({"scene":"setup","island":1,"launch":"hide","players":1,"difficulty":1,"cursor_zone":8,)"
       R"("started":true,"demo":false,"panel_frames":0})"
       "\n"},
      {"options and keys", chosen,
       R"({"scene":"setup","island":1,"launch":"hide","players":1,"difficulty":5,"cursor_zone":6,)"
       R"("started":false,"demo":false,"panel_frames":0})"
       "\n"},
  };
  for (const Case& c : cases) {
    SetupFolder folder;
    // Each case works on a copy, because the output path belongs to a folder made anew for each
    // one.
    Options options = c.options;
    options.outputs.state = folder.output("state.json");
    EXPECT_EQ(run_scene(options, folder.game.path()).status, 0) << c.name;
    EXPECT_EQ(text_of(*options.outputs.state), c.line) << c.name;
  }
}

TEST(SetupScene, TheShotIsTheSelectorOfTheFinalStateInPaletteOne) {
  SetupFolder folder;
  Options options = setup_options();
  options.selector.island = 2;
  // Down reaches the launch choice, Right goes on to the difficulty and Return raises it from 0 to
  // 1. Those are the values in the SelectorState drawn below for comparison.
  options.keys = "down,right,return";
  options.outputs.shot = folder.output("setup.bmp");
  ASSERT_EQ(run_scene(options, folder.game.path()).status, 0);

  const auto inputs = load_selector_inputs(folder.game.path());
  ASSERT_TRUE(inputs);
  const auto frame =
      draw_selector(*inputs, SelectorState{.island = 2, .difficulty = 1, .cursor_zone = zone_difficulty});
  ASSERT_TRUE(frame);
  // The whole file is compared, so the picture, the palette and the BMP layout have to agree byte
  // for byte.
  EXPECT_EQ(read_file(*options.outputs.shot), build_bmp(*frame, palette_1));
}

TEST(SetupScene, WithoutOutputOptionsItWritesNothing) {
  SetupFolder folder;
  Options options = setup_options();
  options.keys = "down,return";
  const SceneRun run = run_scene(options, folder.game.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::is_empty(folder.out.path()));
}

TEST(SetupScene, AnOutputThatCannotBeWrittenEndsWithStatus4) {
  for (const char* which : {"trace", "shot", "state"}) {
    SetupFolder folder;
    Options options = setup_options();
    // The parent folder is missing and the scene does not create it. Each output is tried alone,
    // so that the error can only be about that one.
    const std::string path = (folder.out.path() / "no-such-folder" / "out").string();
    if (std::string(which) == "trace") options.outputs.trace = path;
    if (std::string(which) == "shot") options.outputs.shot = path;
    if (std::string(which) == "state") options.outputs.state = path;
    const SceneRun run = run_scene(options, folder.game.path());
    EXPECT_EQ(run.status, 4) << which;
    EXPECT_EQ(run.err, path + ": No such file or directory\n") << which;
  }
}

TEST(SetupScene, SelectorPicturesThatCannotBeLoadedEndWithStatus5) {
  // Holds vantor.exe but no TRAP.PIC. The message opens with the folder searched and then tells
  // which file was not there.
  TempDir game;
  ASSERT_TRUE(write_file(game.path() / "vantor.exe", sandbox_exe()));
  Options options = setup_options();
  options.outputs.state = (game.path() / "state.json").string();
  const SceneRun run = run_scene(options, game.path());
  EXPECT_EQ(run.status, 5);
  EXPECT_EQ(run.err, game.path().string() + "\n(the selector is drawn from vantor.exe + TRAP.PIC: TRAP.PIC not in " +
                         game.path().string() + ")\n");
  // Loading fails before any output is written, so no half-finished state is left behind.
  EXPECT_FALSE(fs::exists(*options.outputs.state));
}

TEST(SetupScene, ARefusedDefaultStateEndsWithStatus5) {
  TempDir game;
  Bytes exe = sandbox_exe();
  // Clock digit 0's picture a row short: the clock, and so the selector, cannot be drawn.
  const std::size_t digit0 = 1024 + *read_u16(exe, 1024 + 0x324F);
  // The picture's first byte is its number of rows. Both files still load, so the refusal comes
  // from the drawing step and not from a missing picture; the status is 5 either way, and only the
  // message tells them apart.
  exe[digit0] = 7;
  ASSERT_TRUE(write_file(game.path() / "vantor.exe", exe));
  ASSERT_TRUE(write_file(game.path() / "TRAP.PIC", sandbox::make_play_screen()));
  const SceneRun run = run_scene(setup_options(), game.path());
  EXPECT_EQ(run.status, 5);
  EXPECT_NE(run.err.find("(the selector is drawn from vantor.exe + TRAP.PIC: the selector's own draw code refused "
                         "the default state)\n"),
            std::string::npos)
      << run.err;
}

TEST(SetupScene, KeyNamesAreSplitAtCommasAndBlanksAndLowered) {
  EXPECT_EQ(setup_key_names("Up,DOWN  left,,Return"), (std::vector<std::string>{"up", "down", "left", "return"}));
  EXPECT_EQ(setup_key_names(" , "), std::vector<std::string>{});
  // Only ASCII letters are lowered and a tab is not a separator, so this stays one name in which
  // just the X changes.
  EXPECT_EQ(setup_key_names("Ä\tX"), std::vector<std::string>{"Ä\tx"});
}

// The same scene through the program itself, from the command line to the exit status.
TEST(SetupSceneProgram, WritesTheTraceStateAndShotAndPrintsNothing) {
  TempDir game;
  ASSERT_TRUE(sandbox::write_game(game.path()));
  TempDir out;
  const std::string trace = (out.path() / "trace.jsonl").string();
  const std::string state = (out.path() / "state.json").string();
  const std::string shot = (out.path() / "setup.bmp").string();
  // The key list is a single argument that holds both a comma and a blank.
  const ProgramRun run = run_nivolt({"--assets", game.path().string(), "--no-verify", "--scene", "setup", "--keys",
                                     "DOWN, return", "--trace", trace, "--state", state, "--shot", shot});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(text_of(trace), after_down + after_return);
  // The state line has the same form as a trace line and equals the last one, as no key follows
  // it.
  EXPECT_EQ(text_of(state), after_return);

  const auto inputs = load_selector_inputs(game.path());
  ASSERT_TRUE(inputs);
  const auto frame = draw_selector(*inputs, SelectorState{.launch_show = true, .cursor_zone = zone_launch});
  ASSERT_TRUE(frame);
  EXPECT_EQ(read_file(shot), build_bmp(*frame, palette_1));
}

TEST(SetupSceneProgram, MissingSelectorPicturesEndWithStatus5) {
  TempDir game;
  ASSERT_TRUE(sandbox::write_game(game.path()));
  // A complete game less one file: the program has to report the same status and text as the
  // direct call to run_setup_scene does.
  fs::remove(game.path() / "TRAP.PIC");
  const ProgramRun run = run_nivolt({"--assets", game.path().string(), "--no-verify", "--scene", "setup"});
  EXPECT_EQ(run.status, 5);
  EXPECT_EQ(run.err, game.path().string() + "\n(the selector is drawn from vantor.exe + TRAP.PIC: TRAP.PIC not in " +
                         game.path().string() + ")\n");
}

}  // namespace
}  // namespace nivolt
