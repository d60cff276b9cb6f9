// --replay through the built program: the state line on standard output and the status of
// a recording that replays, one that ends elsewhere, and one that is not whole.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/replay.hpp"
#include "frontend/game_files.hpp"
#include "frontend/recording.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/run_program.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

using ::testing::HasSubstr;

// The expected state line comes from replaying in this process first; the built program must then
// print the same line from the same files.
TEST(ReplayProgram, PrintsTheStateLineAndTellsWhetherItIsTheRecordedOne) {
  TempDir game;
  TempDir work;
  ASSERT_TRUE(sandbox::write_game(game.path()));
  const auto exe = read_file(game.path() / "vantor.exe");
  ASSERT_TRUE(exe.has_value());
  RoundRecording recording;
  recording.setup.clock_seeding = true;
  recording.setup.pinned_dos_time = DosTime{31, 7};
  recording.clock_seconds = 300;
  // The round lasts 80 + 30 = 110 ticks, in two key lines.
  recording.runs = {{HeldKeys{0, 0, 0, 1, 0, 0}, 80}, {HeldKeys{1, 0, 0, 0, 1, 0}, 30}};
  recording.last_state_line = "{}";
  const auto replayed = replay_recording(recording_text(recording), *exe, load_surround(game.path(), game.path()));
  ASSERT_TRUE(replayed.has_value()) << replayed.error().message;
  recording.last_state_line = replayed->state_line;
  ASSERT_TRUE(write_file(work.path() / "same.txt", recording_text(recording)));
  const std::string other_end = "{\"frame\":1}";
  std::string differs = recording_text(recording);
  // The 6 is the length of "# end ", so the marker stays and what follows it is replaced up to the
  // end of the text.
  differs.replace(differs.rfind("# end ") + 6, std::string::npos, other_end + "\n");
  ASSERT_TRUE(write_file(work.path() / "differs.txt", differs));
  ASSERT_TRUE(write_file(work.path() / "cut.txt", differs.substr(0, differs.rfind("# end "))));

  const auto replay = [&](const char* file) {
    // Home and working folder both point into the temporary folder, which keeps the user's own
    // files out and lets bare file names resolve.
    return run_nivolt({"--assets", game.path().string(), "--no-verify", "--replay", file},
                      ProgramEnvironment{.changes = {{"HOME", work.path().string()}}, .working_folder = work.path()});
  };
  const ProgramRun same = replay("same.txt");
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out, replayed->state_line + "\n");
  EXPECT_EQ(same.err, "");

  const ProgramRun other = replay("differs.txt");
  // A different ending has its own status, 6, and still prints the replayed line; an unreadable or
  // incomplete recording gives 2 and no state line.
  EXPECT_EQ(other.status, 6);
  EXPECT_EQ(other.out, replayed->state_line + "\n");
  EXPECT_THAT(other.err, HasSubstr("nivolt: differs.txt: the replay does not end in the recorded state line (line 33); "
                                   "first at `frame`: recorded 1, replayed "));

  const ProgramRun cut = replay("cut.txt");
  EXPECT_EQ(cut.status, 2);
  EXPECT_EQ(cut.out, "");
  EXPECT_EQ(cut.err, "cut.txt: line 32: the recording stops here without its closing state line (cut short?)\n");

  const ProgramRun missing = replay("none.txt");
  EXPECT_EQ(missing.status, 2);
  // Just the file name is fixed; the reason after it is left open.
  EXPECT_THAT(missing.err, HasSubstr("none.txt: "));
}

}  // namespace
}  // namespace nivolt
