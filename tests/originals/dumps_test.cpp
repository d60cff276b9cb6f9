#include "originals/dumps.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

namespace fs = std::filesystem;

TEST(ListDumps, PrefixIsCaseSensitiveAndOrderIsByName) {
  TempDir temp;
  for (const char* name : {"ds_b.bin", "Ds_c", "dsx", "ds_a", "ds_", "ds_B"}) {
    ASSERT_TRUE(write_file(temp.path() / name, std::string_view("x")));
  }
  const auto dumps = list_dumps(temp.path());
  ASSERT_TRUE(dumps);
  const std::vector<fs::path> expected{temp.path() / "ds_", temp.path() / "ds_B", temp.path() / "ds_a",
                                       temp.path() / "ds_b.bin"};
  EXPECT_EQ(*dumps, expected);
}

TEST(ListDumps, FolderThatCannotBeListed) {
  TempDir temp;
  const fs::path missing = temp.path() / "none";
  EXPECT_EQ(list_dumps(missing).error(), missing.string() + ": No such file or directory");
  EXPECT_EQ(list_dumps(TempDir().path()).value(), std::vector<fs::path>{});
}

TEST(ReadDump, ExactlyOneSegment) {
  TempDir temp;
  for (const std::size_t length : {65'535u, 65'537u, 0u}) {
    const fs::path path = temp.path() / fmt::format("ds_{}", length);
    ASSERT_TRUE(write_file(path, Bytes(length, 1)));
    EXPECT_EQ(read_dump(path).error(),
              fmt::format("{}: {} bytes, not a 64 KB data-segment dump", path.string(), length));
  }
  Bytes exact(65'536);
  exact[65'535] = 9;
  ASSERT_TRUE(write_file(temp.path() / "ds_ok", exact));
  EXPECT_EQ(read_dump(temp.path() / "ds_ok")->bytes, exact);
  EXPECT_EQ(read_dump(temp.path() / "ds_none").error(),
            (temp.path() / "ds_none").string() + ": No such file or directory");
}

std::filesystem::path write_dump(const TempDir& folder, const Bytes& bytes) {
  const std::filesystem::path path = folder.path() / "ds_test.bin";
  EXPECT_TRUE(write_file(path, bytes));
  return path;
}

TEST(ReadSegmentDump, NeedsAtLeast64KB) {
  TempDir folder;
  struct Case {
    std::size_t size;
    std::string error;
  };
  const std::vector<Case> cases = {
      {65535, "a data-segment dump must be 65536 bytes, this is 65535"},
      {0, "a data-segment dump must be 65536 bytes, this is 0"},
      {65536, ""},
      {70000, ""},
  };
  for (const Case& c : cases) {
    const auto dump = read_segment_dump(write_dump(folder, Bytes(c.size, 7)));
    if (c.error.empty()) {
      ASSERT_TRUE(dump) << c.size;
      EXPECT_EQ(dump->size(), c.size);
    } else {
      ASSERT_FALSE(dump) << c.size;
      EXPECT_EQ(dump.error(), c.error);
    }
  }
  const auto missing = read_segment_dump(folder.path() / "ds_none");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), (folder.path() / "ds_none").string() + ": No such file or directory");
}

}  // namespace
}  // namespace nivolt
