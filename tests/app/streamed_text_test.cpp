#include "app/streamed_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "test_support/file_size_limit.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

std::string read_text(const std::filesystem::path& path) {
  const auto bytes = read_file(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(unreadable)");
}

// Appends `lines` numbered lines, passing each on as a run does; returns what was appended.
std::string stream_lines(StreamedText& streamed, int lines) {
  std::string all;
  for (int k = 0; k < lines; ++k) {
    const std::string line = std::to_string(k) + std::string(200, 'x') + '\n';
    streamed.text += line;
    all += line;
    pass_on(streamed);
  }
  return all;
}

// Some megabytes, many pieces: the file holds every byte in order, it only appears at the end,
// and no temporary is left beside it.
TEST(StreamedText, ALongTextArrivesWholeAndOnlyAtTheEnd) {
  TempDir work;
  const std::filesystem::path path = work.path() / "t.csv";
  ASSERT_TRUE(write_file(path, std::string_view("the last run's\n")));
  StreamedText streamed = start_streamed_text(path);
  streamed.text = "header\n";
  const std::string lines = stream_lines(streamed, 20'000);
  EXPECT_EQ(read_text(path), "the last run's\n");
  ASSERT_TRUE(finish_streamed_text(streamed));
  EXPECT_EQ(read_text(path), "header\n" + lines);
  EXPECT_EQ(test::folder_names(work.path()), std::vector<std::string>{"t.csv"});
}

// A folder that another output of the run creates on the way (a picture series) still gets
// the text at the end.
TEST(StreamedText, AFolderMadeDuringTheRunStillGetsTheText) {
  TempDir work;
  const std::filesystem::path path = work.path() / "pictures" / "t.csv";
  StreamedText streamed = start_streamed_text(path);
  const std::string lines = stream_lines(streamed, 2'000);
  ASSERT_TRUE(create_folders(path.parent_path()));
  ASSERT_TRUE(finish_streamed_text(streamed));
  EXPECT_EQ(read_text(path), lines);
}

TEST(StreamedText, ARunThatStopsEarlyLeavesNothingBehind) {
  TempDir work;
  {
    StreamedText streamed = start_streamed_text(work.path() / "t.csv");
    stream_lines(streamed, 5'000);
  }
  EXPECT_TRUE(test::folder_names(work.path()).empty());
}

// A write that fails part-way (here a file-size limit) is the error at the end; neither a
// truncated file nor a temporary stays, and an earlier file under the name is kept.
TEST(StreamedText, AFailedWriteIsReportedAtTheEndAndLeavesTheOldFile) {
#ifdef _WIN32
  GTEST_SKIP() << test::no_file_size_limit;
#endif
  TempDir work;
  const std::filesystem::path path = work.path() / "t.csv";
  ASSERT_TRUE(write_file(path, std::string_view("the last run's\n")));
  StreamedText streamed = start_streamed_text(path);
  std::expected<void, std::string> finished;
  {
    test::FileSizeLimit limit(300'000);
    stream_lines(streamed, 5'000);
    finished = finish_streamed_text(streamed);
  }
  ASSERT_FALSE(finished);
  EXPECT_NE(finished.error().find("t.csv: File too large"), std::string::npos) << finished.error();
  EXPECT_EQ(read_text(path), "the last run's\n");
  EXPECT_EQ(test::folder_names(work.path()), std::vector<std::string>{"t.csv"});
}

}  // namespace
}  // namespace nivolt
