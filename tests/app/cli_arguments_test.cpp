// The real program, given bad command lines: exact stderr text, status 2, and
// nothing written before the whole line has parsed.

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support/run_program.hpp"
#include "test_support/temp_dir.hpp"

namespace nivolt {
namespace {

// The expected text is all of standard error, compared for equality, so its closing newline counts
// too.
struct BadCommandLine {
  std::vector<std::string> args;
  std::string err;
};

#ifdef _WIN32
// Goes by the shape of the bytes: the lead byte gives the length of a sequence, and each byte
// after it must have the form 10xxxxxx.
bool is_valid_utf8(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    for (std::size_t i = 0; i < arg.size();) {
      const auto lead = static_cast<unsigned char>(arg[i]);
      // For example 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is 14, so three; 0xF0 >> 3 is 30, so
      // four. 0x80 and 0xFF match no case and give 0, as neither can begin a character.
      const std::size_t length = lead < 0x80         ? 1
                                 : (lead >> 5) == 6  ? 2
                                 : (lead >> 4) == 14 ? 3
                                 : (lead >> 3) == 30 ? 4
                                                     : 0;
      // A length of 0 has to end the check here, or i would never move on. The second test keeps
      // arg[i + k] below within the argument when a sequence is cut short.
      if (length == 0 || i + length > arg.size()) return false;
      for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(arg[i + k]) & 0xC0) != 0x80) return false;
      }
      i += length;
    }
  }
  return true;
}
#endif

class CliRefusesBadCommandLines : public testing::TestWithParam<BadCommandLine> {};

TEST_P(CliRefusesBadCommandLines, WithTheExactMessageAndStatus2) {
#ifdef _WIN32
  // Skips the "\xff\xfe" row, whose first byte already gives length 0. GTEST_SKIP leaves the test
  // body, so the program is not started for it.
  if (!is_valid_utf8(GetParam().args))
    GTEST_SKIP() << "Windows passes arguments as UTF-16, so bytes that are not UTF-8 cannot be passed";
#endif
  const ProgramRun run = run_nivolt(GetParam().args);
  EXPECT_EQ(run.err, GetParam().err);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 2);
}

// Several rows sit just past a limit: 13 after item code 12, 4294967296 (2^32) after the largest
// 32-bit number, 0x10000 after the largest 16-bit one. The --fps rows show that both ends named in
// the message are themselves refused. "--panel-auto --go" shows that the next argument is taken as
// the value even when it looks like an option, and "ON" that values are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Messages, CliRefusesBadCommandLines,
    testing::Values(
        BadCommandLine{{"--fps", "240"}, "--fps expects a frame rate between 0.5 and 240 (9.2298 = the original)\n"},
        BadCommandLine{{"--fps", "0.5"}, "--fps expects a frame rate between 0.5 and 240 (9.2298 = the original)\n"},
        BadCommandLine{{"--carry", "13"}, "--carry expects an item code 1..12\n"},
        BadCommandLine{{"--carry-at", "40"}, "--carry-at expects FRAME:CODE (an item code 1..12)\n"},
        BadCommandLine{{"--carry2-at", "40:13"}, "--carry2-at expects an item code 1..12\n"},
        BadCommandLine{{"--panel-auto", "--go"}, "--panel-auto expects on|off, got --go\n"},
        BadCommandLine{{"--state-every", "0", "x.jsonl"},
                       "--state-every expects a positive tick interval, then a file\n"},
        BadCommandLine{{"--Where"}, "unknown argument --Where\n"},
        BadCommandLine{{"--scale"}, "--scale needs a value\n"},
        BadCommandLine{{"--scale", "x"}, "--scale expects a number, got x\n"},
        BadCommandLine{{"--island", "-1"}, "--island expects a number, got -1\n"},
        BadCommandLine{{"--seed", "4294967296"}, "--seed expects a number\n"},
        BadCommandLine{{"--obj-state", "0x10000"},
                       "--obj-state expects a 16-bit PRNG state (0x469 = the attract round)\n"},
        BadCommandLine{{"--clock", "0"}, "--clock expects a positive number of seconds\n"},
        BadCommandLine{{"--igloo-entry", "door"}, "--igloo-entry expects walk|key|off, got door\n"},
        BadCommandLine{{"--vantor-block", "ON"}, "--vantor-block expects on|off, got ON\n"},
        BadCommandLine{{"--data-dir"}, "--data-dir expects a directory\n"},
        BadCommandLine{{"--install"},
                       "--install expects the folder holding your copy of the game\n"
                       "e.g. nivolt.exe --install ~/dos/brimfrost\n"},
        BadCommandLine{{"--shot=x.bmp"}, "unknown argument --shot=x.bmp\n"},
        BadCommandLine{{"--shot-format", "jpg"}, "--shot-format expects bmp|png, got jpg\n"},
        BadCommandLine{{"--screenshot-format"}, "--screenshot-format needs a value\n"},
        BadCommandLine{{"\xff\xfe"}, "unknown argument \xff\xfe\n"}));

TEST(Cli, FpsLineIsPrintedBeforeALaterError) {
  const ProgramRun run = run_nivolt({"--fps", "9.2298", "--bogus"});
  EXPECT_EQ(run.out,
            "nivolt: frame = 26 ticks = 108.333 ms (9.2298 frames a second; the original is 26 ticks = 108.342 ms)\n");
  EXPECT_EQ(run.err, "unknown argument --bogus\n");
  EXPECT_EQ(run.status, 2);
}

// 0.9 lies between the 0.5 and 240 of the other --fps message, yet 240 / 0.9 rounds to 267 ticks,
// so it is the tick count that gets refused, with a message of its own.
TEST(Cli, FpsOutOfRangeNamesTheTicks) {
  const ProgramRun run = run_nivolt({"--fps", "0.9"});
  EXPECT_EQ(run.err, "--fps 0.9: 267 ticks a frame is out of range\n");
  EXPECT_EQ(run.status, 2);
}

TEST(Cli, NothingIsWrittenBeforeTheWholeLineHasParsed) {
  TempDir dir;
  // The bad argument comes last, after options that name output files and an install. The names
  // are relative, so a file opened too early would turn up in the temporary working folder.
  const ProgramRun run = run_nivolt({"--state-every", "5", "out.jsonl", "--shot", "s.bmp", "--sound-dump", "t.csv",
                                     "--install", "game", "--bogus"},
                                    {.changes = {}, .working_folder = dir.path()});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace nivolt
