/*
 * Checks that UTF-8 names survive the way into a filesystem path, onto the disk and back out of a
 * directory listing, and that error messages carry them unchanged.
 */
#include "util/utf8_path.hpp"

#include <gtest/gtest.h>

#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

TEST(Utf8Path, NamesReachTheFileSystemAsWritten) {
  TempDir dir;
  for (const std::string_view name :
       {"plain.bin", "with space.bin", "é ü ß.bin", "Χιόνι 雪.bin", "\xF0\x9F\x8E\xBF.bin"}) {
    const std::filesystem::path path = dir.path() / utf8_path(name);
    EXPECT_EQ(path_text(path.filename()), name);
    // A path built from char8_t is read as UTF-8 by the standard, whatever the platform's narrow
    // encoding, so it serves as the reference.
    EXPECT_EQ(path.filename(),
              std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(name.data()), name.size())));
    ASSERT_TRUE(write_file(path, name)) << name;
    EXPECT_EQ(read_file(path), Bytes(name.begin(), name.end())) << name;
  }
  // What the system lists is what was written: no name was re-encoded on the way.
  std::vector<std::string> listed;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    listed.push_back(path_text(entry.path().filename()));
  }
  // Directory iteration has no specified order, so both lists are sorted before they are compared.
  std::ranges::sort(listed);
  std::vector<std::string> expected{"plain.bin", "with space.bin", "é ü ß.bin", "Χιόνι 雪.bin", "\xF0\x9F\x8E\xBF.bin"};
  std::ranges::sort(expected);
  EXPECT_EQ(listed, expected);
}

TEST(Utf8Path, MessagesNameTheFileInUtf8) {
  TempDir dir;
  const auto missing = dir.path() / utf8_path("fehlt – ä.bin");
  EXPECT_EQ(read_file(missing).error(), path_text(missing) + ": No such file or directory");
}

}  // namespace
}  // namespace nivolt
