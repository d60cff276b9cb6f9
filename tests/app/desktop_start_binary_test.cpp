// A start from the desktop entry: the entry marks it, and only such a start shows its failures in
// a message box; any other start (a terminal, a pipe, this harness) prints them and nothing more.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.hpp"
#include "test_support/run_program.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

// The words of the entry's Exec line.
std::vector<std::string> exec_words() {
  const auto entry = read_file(std::string(NIVOLT_TEST_SOURCE_DIR) + "/packaging/nivolt.desktop");
  if (!entry) return {};
  const std::string text(entry->begin(), entry->end());
  const auto at = text.find("\nExec=");
  if (at == std::string::npos) return {};
  const std::string line = text.substr(at + 6, text.find('\n', at + 1) - at - 6);
  std::vector<std::string> words;
  for (std::size_t start = 0; start < line.size();) {
    const std::size_t end = std::min(line.find(' ', start), line.size());
    if (end > start) words.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

TEST(DesktopStart, TheEntryMarksItsStartAndStaysAPlainStartToPlay) {
  const std::vector<std::string> words = exec_words();
  ASSERT_EQ(words, (std::vector<std::string>{"nivolt", "--desktop"}));
  const std::vector<std::string> args(words.begin() + 1, words.end());
  EXPECT_TRUE(is_play_only(args));
  EXPECT_EQ(first_headless_option(args), std::nullopt);
}

// With no display the box cannot be shown, and the program says so: that line is the trace of a
// box asked for. (Windows' own box would wait for a click, so the system's box is not run there.)
TEST(DesktopStartBinary, OnlyTheMarkedStartAsksForABox) {
#ifdef _WIN32
  GTEST_SKIP() << "the Windows box waits for a person; the recorder tests cover it";
#else
  TempDir home;
  const ProgramEnvironment nothing_installed{.changes = {{"HOME", home.path().string()}}, .working_folder = {}};
  const std::string not_found =
      "Original game data not found.\n"
      "Run: nivolt.exe --install <folder with your copy of Brimfrost>\n"
      "(looked in " +
      (home.path() / "nivolt").string() +
      ")\n"
      "See docs/YOU-NEED-THE-ORIGINAL.md\n";
  const ProgramRun plain = run_nivolt({}, nothing_installed);
  EXPECT_EQ(plain.err, not_found) << "no box, and nothing else";
  EXPECT_EQ(plain.status, 4);

  const ProgramRun desktop = run_nivolt({"--desktop"}, nothing_installed);
  EXPECT_TRUE(desktop.err.starts_with(not_found + "nivolt: the message box could not be shown: ")) << desktop.err;
  EXPECT_EQ(desktop.status, 4);

  const ProgramRun verbose = run_nivolt({"--desktop", "-v"}, nothing_installed);
  EXPECT_EQ(verbose.err, not_found);
  EXPECT_EQ(verbose.status, 4);
#endif
}

}  // namespace
}  // namespace nivolt
