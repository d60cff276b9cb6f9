/*
 * Runs the file-writing calls against real temporary folders. The rule they share is that a target
 * holds either its earlier bytes or the complete new ones, so a refused write or an uncommitted
 * output file must leave nothing behind. Folder listings taken after the writes catch stray
 * temporaries, and failures are compared as the target's path, a colon and the system's message.
 * An output file goes through open, write and commit, while a series folder is opened once and
 * then takes files by name.
 */
#include "util/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "test_support/file_size_limit.hpp"
#include "test_support/temp_dir.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {
namespace {

using test::FileSizeLimit;
using test::folder_names;

TEST(Files, WriteThenReadWhole) {
  TempDir dir;
  const auto path = dir.path() / "a.bin";
  const Bytes bytes{0, 1, 2, 255};
  ASSERT_TRUE(write_file(path, bytes));
  EXPECT_EQ(read_file(path), bytes);
  ASSERT_TRUE(write_file(path, std::string_view("x")));
  EXPECT_EQ(read_file(path), Bytes{'x'}) << "a write replaces the whole file";
  EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"a.bin"});
}

TEST(Files, ErrorsNameThePathAndTheSystemError) {
  TempDir dir;
  const auto missing = dir.path() / "missing.bin";
  EXPECT_EQ(read_file(missing).error(), missing.string() + ": No such file or directory");
  const auto nested = dir.path() / "no" / "such" / "x.bin";
  EXPECT_EQ(write_file(nested, Bytes{1}).error(), nested.string() + ": No such file or directory");
  EXPECT_EQ(read_file(dir.path()).error(), dir.path().string() + ": Is a directory");
  EXPECT_EQ(write_file(dir.path(), Bytes{1}).error(), dir.path().string() + ": Is a directory");
}

TEST(Files, CreateFoldersMakesParents) {
  TempDir dir;
  const auto nested = dir.path() / "a" / "b";
  ASSERT_TRUE(create_folders(nested));
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_TRUE(create_folders(nested)) << "an existing folder is fine";
}

// Each way of writing a file, stopped part-way by the size limit.
struct FailingWrite {
  const char* name;
  // A plain function pointer, so entries in the tables below may be functions or lambdas without
  // captures.
  std::expected<void, std::string> (*write)(const std::filesystem::path&, ByteView);
};

std::expected<void, std::string> write_in_pieces(const std::filesystem::path& path, ByteView bytes) {
  auto file = open_output_file(path);
  if (!file) return std::unexpected(file.error());
  // The result of each piece is ignored on purpose: a failed piece has to be remembered by the
  // file and come back from the commit. The 50'000 bytes passed in divide into 50 full pieces, so
  // subspan is never asked for more than is left.
  for (std::size_t at = 0; at < bytes.size(); at += 1000) write_output_file(*file, bytes.subspan(at, 1000));
  return commit_output_file(*file);
}

// A series folder opened just before the write, so that a file already there counts as present.
std::expected<void, std::string> write_in_series(const std::filesystem::path& path, ByteView bytes) {
  auto series = open_series_folder(path.parent_path());
  if (!series) return std::unexpected(series.error());
  return write_series_file(*series, path_text(path.filename()), bytes);
}

const FailingWrite failing_writes[] = {
    {"whole", [](const std::filesystem::path& p, ByteView b) { return write_file(p, b); }},
    {"durably", write_file_durably},
    {"in pieces", write_in_pieces},
    {"in a series", write_in_series},
};

TEST(Files, AWriteThatFailsPartWayLeavesNoPartialFileAndNoTemporary) {
#ifdef _WIN32
  GTEST_SKIP() << test::no_file_size_limit;
#endif
  // Larger than the 36'000-byte limit set below, so the new bytes cannot fit whichever way they
  // are written, while the 3 old bytes are far under it.
  const Bytes big(50'000, 0x5A);
  const Bytes old_bytes{'o', 'l', 'd'};
  for (const FailingWrite& way : failing_writes) {
    for (const bool existing : {false, true}) {
      SCOPED_TRACE(std::string(way.name) + (existing ? ", over an existing file" : ", new file"));
      TempDir dir;
      const auto path = dir.path() / "out.csv";
      if (existing) {
        ASSERT_TRUE(write_file(path, old_bytes));
      }
      std::expected<void, std::string> written;
      {
        // The limit lasts for this block alone, and the result is declared outside it, so the
        // checks that follow read and list files with no limit in force.
        FileSizeLimit limit(36'000);
        written = way.write(path, big);
      }
      ASSERT_FALSE(written);
      // The message must name the path the caller gave, even when the bytes that failed were going
      // to a temporary.
      EXPECT_EQ(written.error(), path.string() + ": File too large");
      if (existing) {
        EXPECT_EQ(read_file(path), old_bytes) << "the earlier file is kept as it was";
        EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"out.csv"});
      } else {
        EXPECT_TRUE(folder_names(dir.path()).empty()) << "neither the file nor a temporary";
      }
    }
  }
}

TEST(Files, AnOutputFileTakesItsNameOnlyWhenCommitted) {
  TempDir dir;
  const auto path = dir.path() / "trace.csv";
  {
    auto file = open_output_file(path);
    ASSERT_TRUE(file) << file.error();
    EXPECT_TRUE(write_output_file(*file, std::string_view("a,b\n")));
    // The four bytes have been accepted by now, yet nothing may be visible under the final name
    // until the commit.
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(commit_output_file(*file));
    EXPECT_TRUE(commit_output_file(*file)) << "a second commit does nothing";
  }
  EXPECT_EQ(read_file(path), (Bytes{'a', ',', 'b', '\n'}));
  {
    auto file = open_output_file(path);
    ASSERT_TRUE(file);
    // Leaving the block without a commit destroys the file object, and that has to discard these
    // bytes while the committed file stays as it was.
    write_output_file(*file, std::string_view("abandoned"));
  }
  EXPECT_EQ(read_file(path), (Bytes{'a', ',', 'b', '\n'})) << "an uncommitted file is dropped";
  EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"trace.csv"});
}

TEST(Files, WritingThroughALinkReplacesTheLinkedFileAndKeepsItsMode) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no POSIX file modes, and links need a privilege";
#else
  const FailingWrite ways[] = {
      {"whole", [](const std::filesystem::path& p, ByteView b) { return write_file(p, b); }},
      {"in a series", write_in_series},
  };
  for (const FailingWrite& way : ways) {
    SCOPED_TRACE(way.name);
    TempDir dir;
    const auto real = dir.path() / "real.txt";
    const auto link = dir.path() / "link.txt";
    ASSERT_TRUE(write_file(real, std::string_view("old")));
    // Owner-only access differs from the mode a new file commonly gets, so a replacement that
    // forgot to copy the mode would show up in the check below.
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    // The link text is relative, so it resolves against the link's own folder and not the working
    // folder of the test.
    std::filesystem::create_symlink("real.txt", link);
    ASSERT_TRUE(way.write(link, Bytes{'n', 'e', 'w'}));
    // Renaming a new file over the link's own name would turn the link into a regular file and
    // leave real.txt with its old text.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(read_file(real), (Bytes{'n', 'e', 'w'}));
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    // st_mode also carries the file type, so the mask keeps just the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0600U);
  }
#endif
}

TEST(Files, ATargetThatIsNoRegularFileIsWrittenInPlace) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no /dev/null";
#else
  // Replacing by rename, given the rights to do it, would put a regular file where the device node
  // was, so the bytes must go straight into the device.
  ASSERT_TRUE(write_file("/dev/null", std::string_view("discarded")));
  struct stat info {};
  ASSERT_EQ(::stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device is still there";
#endif
}

// Files a series writes under names that were free when its folder was opened: each whole under
// its name, a name written twice holding the last bytes, and no temporary left behind.
TEST(Files, ASeriesFolderIsMadeWhenMissingAndTakesEachFileWhole) {
  TempDir dir;
  const auto folder = dir.path() / "pictures" / "run";
  auto series = open_series_folder(folder);
  ASSERT_TRUE(series) << series.error();
  ASSERT_TRUE(write_series_file(*series, "frame_00001.bmp", Bytes{1}));
  ASSERT_TRUE(write_series_file(*series, "frame_00002.bmp", Bytes{2, 2}));
  // This name was free when the folder was opened but is taken by now, so the second write has to
  // replace the file made during the series itself.
  ASSERT_TRUE(write_series_file(*series, "frame_00002.bmp", Bytes{3}));
  EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"frame_00001.bmp", "frame_00002.bmp"}));
  EXPECT_EQ(read_file(folder / "frame_00001.bmp"), Bytes{1});
  EXPECT_EQ(read_file(folder / "frame_00002.bmp"), Bytes{3});

  // A regular file standing where a parent folder is needed makes the folder impossible to create,
  // and opening the series must pass on the same message as create_folders.
  ASSERT_TRUE(write_file(dir.path() / "file", Bytes{0}));
  const auto through_a_file = dir.path() / "file" / "run";
  EXPECT_EQ(open_series_folder(through_a_file).error(), create_folders(through_a_file).error());
}

TEST(Files, CheckingAPlaceLeavesItAsItWas) {
  TempDir dir;
  const auto path = dir.path() / "round.txt";
  // Checked first with the name free and then with a file there: the first check must not leave an
  // empty file, nor the second touch the old text.
  ASSERT_TRUE(check_writable(path));
  EXPECT_TRUE(folder_names(dir.path()).empty()) << "no file and no temporary";
  ASSERT_TRUE(write_file(path, std::string_view("old")));
  ASSERT_TRUE(check_writable(path));
  EXPECT_EQ(read_file(path), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"round.txt"});
  const auto nowhere = dir.path() / "missing" / "round.txt";
  EXPECT_EQ(check_writable(nowhere).error(), nowhere.string() + ": No such file or directory");
}

}  // namespace
}  // namespace nivolt
