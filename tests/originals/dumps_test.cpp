/*
 * Checks the two ways dump files are read and how they are found in a folder. Listing keeps the
 * names that start with "ds_", sorts them and returns notes about what it passed over, and fails
 * only when the folder gives nothing to work with. One reader takes files of exactly 65536 bytes,
 * the other also takes longer ones. Real files are used except where a listing has to break in a
 * chosen way, which is handed over as a ready-made value.
 */
#include "originals/dumps.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "test_support/temp_dir.hpp"
#include "util/files.hpp"
#include "util/native_file.hpp"
#include "util/utf8_path.hpp"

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
  // The bare prefix counts as a dump name. Order is by character code, so "ds_B" comes before
  // "ds_a".
  const std::vector<fs::path> expected{temp.path() / "ds_", temp.path() / "ds_B", temp.path() / "ds_a",
                                       temp.path() / "ds_b.bin"};
  EXPECT_EQ(dumps->dumps, expected);
  EXPECT_TRUE(dumps->notes.empty());
}

// The names as the system listed them, some of which no text can name on Windows.
TEST(ListDumps, ANameThatIsNoTextOrAListingBrokenOffPartWayIsPassedOverWithANote) {
  const fs::path folder = "corpus";
#ifdef _WIN32
  // An unpaired surrogate: a name Windows file systems take, which no UTF-8 text can write.
  const fs::path no_text = std::wstring{L'd', L's', L'_', static_cast<wchar_t>(0xD800)};
  const bool kept = false;
#else
  // Bytes that are not UTF-8 are a name all the same, matched on its leading letters.
  const fs::path no_text = "ds_\xFF";
  const bool kept = true;
#endif
  // The listing is passed in directly, so names and errors that are hard to produce on a real disk
  // can be tried.
  const FolderListing whole{.names = {"ds_b", no_text, "other", "ds_a"}, .error = 0, .complete = true};
  const auto found = dumps_in(folder, whole);
  ASSERT_TRUE(found);
  if (kept) {
    // The byte 0xFF compares as larger than any letter, which puts this name last.
    EXPECT_EQ(found->dumps, (std::vector<fs::path>{folder / "ds_a", folder / "ds_b", folder / no_text}));
    EXPECT_TRUE(found->notes.empty());
  } else {
    EXPECT_EQ(found->dumps, (std::vector<fs::path>{folder / "ds_a", folder / "ds_b"}));
    // The three bytes EF BF BD are U+FFFD, the replacement character, standing where the surrogate
    // was.
    EXPECT_EQ(found->notes, std::vector<std::string>{"nivolt: corpus\\ds_\xEF\xBF\xBD: the name is not valid UTF-16 "
                                                     "text, so it is skipped"});
  }

  // The listing failed after two names. Those are still sorted and returned, and the error becomes
  // a note.
  const FolderListing broken{.names = {"ds_b", "ds_a"}, .error = EIO, .complete = false};
  const auto partial = dumps_in(folder, broken);
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->dumps, (std::vector<fs::path>{folder / "ds_a", folder / "ds_b"}));
  EXPECT_EQ(partial->notes, std::vector<std::string>{"nivolt: corpus: " + error_text(EIO) + "; the listing ends there"});

  // Incomplete like the one before, but without a single name: this is an error and not an empty
  // list with a note.
  const FolderListing unopened{.names = {}, .error = EACCES, .complete = false};
  EXPECT_EQ(dumps_in(folder, unopened).error(), "corpus: " + error_text(EACCES));
}

TEST(ListDumps, FolderThatCannotBeListed) {
  TempDir temp;
  const fs::path missing = temp.path() / "none";
  EXPECT_EQ(list_dumps(missing).error(), missing.string() + ": No such file or directory");
  // The temporary object lives to the end of the full expression, so the folder is still there
  // while it is listed. An empty folder is a success with no dumps.
  EXPECT_EQ(list_dumps(TempDir().path())->dumps, std::vector<fs::path>{});
}

TEST(ReadDump, ExactlyOneSegment) {
  TempDir temp;
  // One byte under, one byte over and empty: none is accepted.
  for (const std::size_t length : {65'535u, 65'537u, 0u}) {
    const fs::path path = temp.path() / fmt::format("ds_{}", length);
    ASSERT_TRUE(write_file(path, Bytes(length, 1)));
    EXPECT_EQ(read_dump(path).error(),
              fmt::format("{}: {} bytes, not a 64 KB data-segment dump", path.string(), length));
  }
  Bytes exact(65'536);
  // The last byte is not zero, so a read that lost it and filled up with zeros would not compare
  // equal.
  exact[65'535] = 9;
  ASSERT_TRUE(write_file(temp.path() / "ds_ok", exact));
  EXPECT_EQ(read_dump(temp.path() / "ds_ok")->bytes, exact);
  EXPECT_EQ(read_dump(temp.path() / "ds_none").error(),
            (temp.path() / "ds_none").string() + ": No such file or directory");
}

std::filesystem::path write_dump(const TempDir& folder, const Bytes& bytes) {
  const std::filesystem::path path = folder.path() / "ds_test.bin";
  // ASSERT_TRUE returns without a value and does not compile in a function that returns a path,
  // hence EXPECT_TRUE. Each call overwrites the same file.
  EXPECT_TRUE(write_file(path, bytes));
  return path;
}

TEST(ReadSegmentDump, NeedsAtLeast64KB) {
  TempDir folder;
  struct Case {
    std::size_t size;
    std::string error;
  };
  // An empty error marks a size that is accepted. 70000 bytes are returned whole, not cut to
  // 65536.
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
