// The headless intro: one intro frame written as a picture and a state line, through the function
// and through the program.

#include "app/headless_intro.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "render/bmp.hpp"
#include "render/palette.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/run_program.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

namespace fs = std::filesystem;

// The sandbox game in a fresh folder, and the outputs of one headless run beside it.
struct HeadlessIntro {
  // Must stay the first member: the three paths below are built from it, and members are
  // initialised in the order of their declaration.
  TempDir dir;
  fs::path game = dir.path() / "game";
  fs::path shot = dir.path() / "shot.bmp";
  fs::path state = dir.path() / "state.json";

  HeadlessIntro() {
    // A constructor cannot use the fatal assertions, so a failed write is recorded here and the
    // test goes on.
    if (auto written = sandbox::write_game(game); !written) ADD_FAILURE() << written.error();
  }
  Options options(std::uint32_t frame) const {
    Options o;
    o.scene = "intro-frostal";
    o.frame = frame;
    o.outputs.shot = shot;
    o.outputs.state = state;
    return o;
  }
  // A file that cannot be read gives its error text instead, so a failed comparison shows the
  // reason.
  std::string state_line() const {
    const auto bytes = read_file(state);
    return bytes ? std::string(bytes->begin(), bytes->end()) : bytes.error();
  }
};

TEST(HeadlessIntro, WritesTheLineAndThePictureOfTheFrame) {
  struct Case {
    std::uint32_t frame;
    std::string line;
  };
  // Frame 0 is still the card, with 8 slots and palette 0. From frame 1 on the scene has 10 slots
  // and palette 1, and the strip goes from 0 through 1 and 2 to 3 as the frames pass.
  for (const Case& c : {
           Case{0, R"({"frame":0,"scene":"intro-card","slots":8,"strip":0,"palette":0})"},
           Case{1, R"({"frame":1,"scene":"intro-frostal","slots":10,"strip":0,"palette":1})"},
           Case{200, R"({"frame":200,"scene":"intro-frostal","slots":10,"strip":1,"palette":1})"},
           Case{400, R"({"frame":400,"scene":"intro-frostal","slots":10,"strip":2,"palette":1})"},
           Case{5'000, R"({"frame":5000,"scene":"intro-frostal","slots":10,"strip":3,"palette":1})"},
       }) {
    HeadlessIntro run;
    testing::internal::CaptureStderr();
    EXPECT_EQ(run_headless_intro(run.options(c.frame), run.game, {}), 0) << c.frame;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(run.state_line(), c.line + "\n");

    // The expected picture is made apart from the run: the intro is loaded again, moved to the
    // same frame and rendered. The whole file must match byte for byte, so the palette counts too.
    auto intro = load_intro(run.game);
    ASSERT_TRUE(intro) << intro.error();
    seek_intro(*intro, c.frame);
    EXPECT_EQ(read_file(run.shot), build_bmp(render_intro(*intro), c.frame == 0 ? palette_0 : palette_1)) << c.frame;
  }
}

TEST(HeadlessIntro, StripCodeFollowsTheTextCounter) {
  struct Case {
    std::uint16_t counter;
    int code;
  };
  // In these cases an odd counter gives 0 and an even one gives half of it plus 1, at most 3. So 2
  // gives 2, 4 gives 3, and 0xFFFE still gives 3.
  for (const Case& c : {Case{0xFFFF, 0}, Case{0, 1}, Case{1, 0}, Case{2, 2}, Case{3, 0}, Case{4, 3}, Case{0xFFFE, 3}}) {
    // The smallest memory that holds the counter, whose two bytes lie at 0x9CF0 and 0x9CF1.
    Bytes memory(0x9CF2, 0);
    write_u16(memory, 0x9CF0, c.counter);
    EXPECT_EQ(intro_strip_code(memory), c.code) << c.counter;
  }
  // One byte less, and the result is the same as for a counter of 0.
  EXPECT_EQ(intro_strip_code(Bytes(0x9CF1, 0)), 1) << "memory too short for the counter";
}

TEST(HeadlessIntro, WritesNothingItIsNotAskedFor) {
  HeadlessIntro run;
  Options options;
  options.scene = "intro-card";
  EXPECT_EQ(run_headless_intro(options, run.game, {}), 0);
  EXPECT_FALSE(fs::exists(run.shot));
  EXPECT_FALSE(fs::exists(run.state));
}

TEST(HeadlessIntro, AnIntroThatDoesNotLoadExitsThree) {
  HeadlessIntro run;
  // The file is there but too short, which must be reported by name and size before a state file
  // is made.
  ASSERT_TRUE(write_file(run.game / "vantortitl.exe", Bytes(100, 0)));
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_headless_intro(run.options(1), run.game, {}), 3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "cannot run the intro engine: vantortitl.exe: 100 B is too short (need 40720)\n");
  EXPECT_FALSE(fs::exists(run.state));

  // The short program file is still in place, yet the message changes: a missing game file is
  // reported ahead of a damaged one.
  fs::remove(run.game / "TITLE.DAT");
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_headless_intro(run.options(1), run.game, {}), 3);
  const std::string err = testing::internal::GetCapturedStderr();
  // Finding the text at position 0, with the search held to that position, means that the message
  // starts with it.
  EXPECT_EQ(err.rfind("Original game data not found.\n", 0), 0u) << err;
  EXPECT_NE(err.find(run.game.string()), std::string::npos) << "names the folder: " << err;
}

TEST(HeadlessIntro, AnOutputThatCannotBeWrittenExitsFour) {
  HeadlessIntro run;
  const fs::path nowhere = run.dir.path() / "missing" / "out";
  for (const bool shot : {true, false}) {
    // Each pass spoils one output and leaves the other writable, so either failure alone must lead
    // to status 4.
    Options options = run.options(3);
    (shot ? options.outputs.shot : options.outputs.state) = nowhere;
    testing::internal::CaptureStderr();
    EXPECT_EQ(run_headless_intro(options, run.game, {}), 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), nowhere.string() + ": No such file or directory\n");
  }
}

TEST(HeadlessIntro, TheProgramRunsItForOtherSceneNames) {
  HeadlessIntro run;
  // The same frame as the last case of the first test, now asked for through the command line,
  // must give the same line.
  const ProgramRun program = run_nivolt({"--assets", run.game.string(), "--no-verify", "--scene", "intro-frostal",
                                         "--frame", "5000", "--state", run.state.string()});
  EXPECT_EQ(program.err, "");
  EXPECT_EQ(program.out, "");
  EXPECT_EQ(program.status, 0);
  EXPECT_EQ(run.state_line(), R"({"frame":5000,"scene":"intro-frostal","slots":10,"strip":3,"palette":1})"
                              "\n");
}

}  // namespace
}  // namespace nivolt
