/*
 * Checks that the built-in release table keeps the listed order of names, and that a table counts
 * as pinned only if all its rows do.
 */
#include "originals/release_table.hpp"

#include <gtest/gtest.h>

namespace nivolt {
namespace {

TEST(ReleaseTable, BuiltInTableListsTheNineFilesInOrder) {
  const ReleaseTable& table = built_in_release_table();
  for (std::size_t i = 0; i < release_file_count; ++i) EXPECT_EQ(table[i].name, release_file_names[i]);
}

TEST(ReleaseTable, PinnedOnlyWhenEveryRowIs) {
  ReleaseTable table;
  for (std::size_t i = 0; i < release_file_count; ++i) {
    table[i] = ReleaseFile{std::string(release_file_names[i]), 10, std::string(64, 'a')};
  }
  EXPECT_TRUE(is_pinned(table));
  // The size stays at 10, so a missing hash alone is enough to unpin the row, and with it the
  // table.
  table[8].sha256.clear();
  EXPECT_FALSE(is_pinned(table[8]));
  EXPECT_FALSE(is_pinned(table));
}

}  // namespace
}  // namespace nivolt
