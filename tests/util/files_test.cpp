#include "util/files.hpp"

#include <gtest/gtest.h>

#include "test_support/temp_dir.hpp"

namespace nivolt {
namespace {

TEST(Files, WriteThenReadWhole) {
  TempDir dir;
  const auto path = dir.path() / "a.bin";
  const Bytes bytes{0, 1, 2, 255};
  ASSERT_TRUE(write_file(path, bytes));
  EXPECT_EQ(read_file(path), bytes);
  ASSERT_TRUE(write_file(path, std::string_view("x")));
  EXPECT_EQ(read_file(path), Bytes{'x'}) << "a write replaces the whole file";
}

TEST(Files, ErrorsNameThePathAndTheSystemError) {
  TempDir dir;
  const auto missing = dir.path() / "missing.bin";
  EXPECT_EQ(read_file(missing).error(), missing.string() + ": No such file or directory");
  const auto nested = dir.path() / "no" / "such" / "x.bin";
  EXPECT_EQ(write_file(nested, Bytes{1}).error(), nested.string() + ": No such file or directory");
  EXPECT_EQ(read_file(dir.path()).error(), dir.path().string() + ": Is a directory");
}

TEST(Files, CreateFoldersMakesParents) {
  TempDir dir;
  const auto nested = dir.path() / "a" / "b";
  ASSERT_TRUE(create_folders(nested));
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_TRUE(create_folders(nested)) << "an existing folder is fine";
}

}  // namespace
}  // namespace nivolt
