/*
 * Checks that a join address written to a folder reads back the same, and that anything which is
 * no address reads as empty and is not written.
 */
#include "app/last_join.hpp"

#include <gtest/gtest.h>

#include <string>

#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

TEST(LastJoin, KeptAndReadBackAndAFolderThatIsNotThereIsMade) {
  TempDir temp;
  const auto folder = temp.path() / "nivolt";
  EXPECT_EQ(read_last_join(folder, false), "");
  write_last_join(folder, "[::1]:7621", false);
  EXPECT_EQ(read_last_join(folder, false), "[::1]:7621");
  write_last_join(folder, "host.example", false);
  EXPECT_EQ(read_last_join(folder, false), "host.example");
  // With no folder at all the answer is empty too, not an error.
  EXPECT_EQ(read_last_join(std::nullopt, false), "");
}

TEST(LastJoin, AnOddFileIsNoAddressAndNothingOddIsWritten) {
  TempDir temp;
  const auto file = temp.path() / last_join_file_name;
  // Only the first line counts, without its line end. 99999 is above the highest port, 65535.
  const struct {
    std::string text;
    std::string read;
  } cases[] = {
      {"203.0.113.2\r\nmore lines\n", "203.0.113.2"},
      {"", ""},
      {"host name with spaces\n", ""},
      {"host:99999\n", ""},
      {"$(rm -rf ~)\n", ""},
      {std::string(600, 'a'), ""},
      {std::string("ho\0st", 5), ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(write_file(file, c.text));
    EXPECT_EQ(read_last_join(temp.path(), false), c.read) << c.text;
  }
  std::filesystem::remove(file);
  // The file was removed first, so its absence shows that the address with a space was refused.
  write_last_join(temp.path(), "a b", false);
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace nivolt
