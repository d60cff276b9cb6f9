/*
 * Observes write_unless_identical through what it leaves on disk. File times show whether a write
 * took place, folder listings show that no temporary file stays behind, and the error texts must
 * join the target path with the system's reason.
 */
#include "originals/write_unless_identical.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

namespace fs = std::filesystem;

// Sorted because directory iteration has no fixed order.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::ranges::sort(names);
  return names;
}

TEST(WriteUnlessIdentical, IdenticalFileIsNotTouched) {
  TempDir temp;
  const fs::path target = temp.path() / "f.bin";
  ASSERT_TRUE(write_file(target, Bytes{1, 2, 3}));
  // Whole seconds: the Windows C runtime sets file times to the second.
  const auto long_ago =
      std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() - std::chrono::hours(1000));
  // Back-dating makes a rewrite visible: it would move the time forward by about 1000 hours, where
  // a fresh file could be rewritten within the same tick unnoticed.
  fs::last_write_time(target, long_ago);
  ASSERT_TRUE(write_unless_identical(target, Bytes{1, 2, 3}));
  EXPECT_EQ(fs::last_write_time(target), long_ago);

  ASSERT_TRUE(write_unless_identical(target, Bytes{1, 2}));
  EXPECT_EQ(read_file(target), (Bytes{1, 2})) << "a prefix of the old content is still a change";
  EXPECT_EQ(names_in(temp.path()), std::vector<std::string>{"f.bin"}) << "no temporary file is left";
}

TEST(WriteUnlessIdentical, CreatesMissingParents) {
  TempDir temp;
  const fs::path target = temp.path() / "a" / "b" / "f.bin";
  // Empty content must still create the file; a missing file does not count as identical to an
  // empty one.
  ASSERT_TRUE(write_unless_identical(target, Bytes{}));
  EXPECT_EQ(read_file(target), Bytes{});
}

TEST(WriteUnlessIdentical, FailureKeepsTheOldContentAndLeavesNoTemporaryFile) {
  TempDir temp;
  const fs::path target = temp.path() / "f.bin";
  // A directory with an entry in it occupies the target's name, so no file can take its place, and
  // the surviving entry shows that nothing was cleared away.
  fs::create_directories(target / "x");
  EXPECT_EQ(write_unless_identical(target, Bytes{1}).error(), target.string() + ": Is a directory");
  EXPECT_EQ(names_in(temp.path()), std::vector<std::string>{"f.bin"});
  EXPECT_TRUE(fs::is_directory(target / "x"));

  // The parent exists as a regular file, so no folder can be created there.
  const fs::path below_a_file = temp.path() / "plain" / "f.bin";
  ASSERT_TRUE(write_file(temp.path() / "plain", std::string_view("x")));
  EXPECT_EQ(write_unless_identical(below_a_file, Bytes{1}).error(), below_a_file.string() + ": Not a directory");
}

}  // namespace
}  // namespace nivolt
