// The system's own file calls: what lies at a path, folders made and listed, files removed.

#include "util/native_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "test_support/temp_dir.hpp"
#include "util/files.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
const fs::path a_device = "NUL";
#else
// Present on the system without being a regular file or a folder, which makes it the sample for
// FileKind::other.
const fs::path a_device = "/dev/null";
#endif

// A folder is listed in no promised order, so names are sorted before they are compared.
std::vector<std::string> sorted_texts(const std::vector<fs::path>& names) {
  std::vector<std::string> texts;
  for (const fs::path& name : names) texts.push_back(path_text(name));
  std::ranges::sort(texts);
  return texts;
}

TEST(NativeFile, LooksSayWhatLiesAtAPath) {
  TempDir dir;
  ASSERT_TRUE(write_file(dir.path() / "file", std::string_view("x")));
  struct Case {
    fs::path path;
    FileKind kind;
  };
  const Case cases[] = {
      {dir.path() / "file", FileKind::regular},
      {dir.path(), FileKind::folder},
      {dir.path() / "missing", FileKind::missing},
      {dir.path() / "missing" / "deeper", FileKind::missing},
      {dir.path() / "file" / "under a file", FileKind::missing},
      {a_device, FileKind::other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(path_text(c.path));
    const FileLook look = look_at(c.path);
    EXPECT_EQ(look.kind, c.kind);
    // Nothing being there is an answer and not a failure: the missing cases report error 0 too,
    // even the one whose parent is a regular file.
    EXPECT_EQ(look.error, 0);
    EXPECT_EQ(is_regular_file_at(c.path), c.kind == FileKind::regular);
    EXPECT_EQ(is_folder_at(c.path), c.kind == FileKind::folder);
  }
}

TEST(NativeFile, FoldersAreMadeWithTheirParentsButNeverThroughAFile) {
  TempDir dir;
  EXPECT_EQ(create_folders_native(dir.path() / "a" / "b" / "c"), 0);
  EXPECT_TRUE(is_folder_at(dir.path() / "a" / "b" / "c"));
  EXPECT_EQ(create_folders_native(dir.path() / "a" / "b"), 0) << "an existing folder is fine";
  // The ".." cancels x and the empty last part stands for a trailing separator, so the folder
  // asked for is y.
  EXPECT_EQ(create_folders_native(dir.path() / "x" / ".." / "y" / ""), 0);
  EXPECT_TRUE(is_folder_at(dir.path() / "y"));

  ASSERT_TRUE(write_file(dir.path() / "file", std::string_view("x")));
  // A file already holding the very name is reported as ENOTDIR, the same code as for a file
  // further up the path, and not as EEXIST.
  EXPECT_EQ(create_folders_native(dir.path() / "file"), ENOTDIR);
  EXPECT_EQ(create_folders_native(dir.path() / "file" / "sub" / "deeper"), ENOTDIR);
  const fs::path through = dir.path() / "file" / "sub";
  EXPECT_EQ(create_folders(through).error(), path_text(through) + ": Not a directory");
}

TEST(NativeFile, AListingHoldsEveryNameButTheFolderAndItsParent) {
  TempDir dir;
  for (const std::string_view name : {"b.bin", "a", "é 雪.txt"}) {
    // utf8_path turns the UTF-8 name into the system's own form, so the accented and Chinese
    // characters survive where paths are not bytes. Each name also serves as its file's content.
    ASSERT_TRUE(write_file(dir.path() / utf8_path(name), name));
  }
  ASSERT_TRUE(create_folders(dir.path() / "folder"));
  const FolderListing listing = list_folder(dir.path());
  EXPECT_TRUE(listing.complete);
  EXPECT_EQ(listing.error, 0);
  // Strings compare as unsigned bytes, so the name starting with é, whose first UTF-8 byte is
  // 0xC3, sorts after the ASCII ones.
  EXPECT_EQ(sorted_texts(listing.names), (std::vector<std::string>{"a", "b.bin", "folder", "é 雪.txt"}));

  const FolderListing empty = list_folder(dir.path() / "folder");
  EXPECT_TRUE(empty.complete);
  EXPECT_TRUE(empty.names.empty());

  struct Failure {
    fs::path folder;
    int error;
  };
  const Failure failures[] = {{dir.path() / "missing", ENOENT}, {dir.path() / "a", ENOTDIR}};
  for (const Failure& failure : failures) {
    const FolderListing none = list_folder(failure.folder);
    // An empty folder and a failed listing both have no names; the complete flag is what tells a
    // caller which one it got.
    EXPECT_FALSE(none.complete) << path_text(failure.folder);
    EXPECT_EQ(none.error, failure.error) << path_text(failure.folder);
    EXPECT_TRUE(none.names.empty());
  }
}

TEST(NativeFile, RemovingAFileTakesItAwayAndSaysWhenThereIsNone) {
  TempDir dir;
  const fs::path file = dir.path() / "gone.tmp";
  ASSERT_TRUE(write_file(file, std::string_view("x")));
  EXPECT_EQ(remove_native(file), 0);
  EXPECT_EQ(look_at(file).kind, FileKind::missing);
  // The second removal must say ENOENT, so a caller can tell a file it removed from one that was
  // already gone.
  EXPECT_EQ(remove_native(file), ENOENT);
}

}  // namespace
}  // namespace nivolt
