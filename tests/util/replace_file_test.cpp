/*
 * Checks replacing a file's whole text through a temporary placed beside it, along with the check
 * that tells beforehand whether this could work. After success or failure the temporary must be
 * gone, and a failure names the target and leaves what was there untouched.
 */
#include "util/replace_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

std::string text_of(const std::filesystem::path& path) {
  const auto bytes = read_file(path);
  // A failed read becomes a marker text, so the comparison fails with a readable message and no
  // empty result is dereferenced.
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(unreadable)");
}

TEST(ReplaceFile, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  TempDir folder;
  const auto path = folder.path() / "round.txt";
  ASSERT_TRUE(write_file(path, std::string_view("old")));
  ASSERT_TRUE(replace_file(path, "new text\n"));
  EXPECT_EQ(text_of(path), "new text\n");
  EXPECT_FALSE(std::filesystem::exists(temporary_beside(path)));
  EXPECT_TRUE(check_replaceable(path));
  EXPECT_EQ(text_of(path), "new text\n") << "the check leaves the file alone";
  EXPECT_FALSE(std::filesystem::exists(temporary_beside(path)));
}

TEST(ReplaceFile, AFailureNamesTheFileAndKeepsTheOldOne) {
  TempDir folder;
  const auto nowhere = folder.path() / "missing" / "round.txt";
  for (const auto& result : {replace_file(nowhere, "x"), check_replaceable(nowhere)}) {
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), nowhere.string() + ": No such file or directory");
  }
  // A folder in the way of the rename: the temporary file goes, the folder stays.
  const auto taken = folder.path() / "taken";
  // The inner folder makes the target non-empty and shows afterwards that its contents survived.
  std::filesystem::create_directories(taken / "inside");
  const auto refused = replace_file(taken, "x");
  ASSERT_FALSE(refused.has_value());
  EXPECT_TRUE(refused.error().starts_with(taken.string() + ": ")) << refused.error();
  EXPECT_TRUE(std::filesystem::is_directory(taken / "inside"));
  EXPECT_FALSE(std::filesystem::exists(temporary_beside(taken)));
}

}  // namespace
}  // namespace nivolt
