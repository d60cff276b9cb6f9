/*
 * Checks the lookup of a release file by its listed name, then by that name in ASCII upper case.
 * What is found must be a file, directly or through a link.
 */
#include "originals/find_release_file.hpp"

#include <gtest/gtest.h>

#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

namespace fs = std::filesystem;

TEST(FindReleaseFile, ListedNameThenUpperCase) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows matches file names without regard to case";
#endif
  TempDir temp;
  const fs::path& dir = temp.path();
  ASSERT_TRUE(write_file(dir / "VANTOR.EXE", std::string_view("upper")));
  // Looking for "TITLE.DAT" cannot find this: the upper case of the listed name is the same name
  // again, and lower case is not tried.
  ASSERT_TRUE(write_file(dir / "title.dat", std::string_view("lower")));
  ASSERT_TRUE(write_file(dir / "TEXT1.DAT", std::string_view("listed")));
  fs::create_directory(dir / "TRAP.PIC");

  EXPECT_EQ(find_release_file(dir, "vantor.exe"), dir / "VANTOR.EXE");
  EXPECT_EQ(find_release_file(dir, "TEXT1.DAT"), dir / "TEXT1.DAT");
  EXPECT_FALSE(find_release_file(dir, "TITLE.DAT")) << "only the listed name and its upper case are tried";
  EXPECT_FALSE(find_release_file(dir, "TRAP.PIC")) << "a folder is not a file";

  // Both spellings now exist side by side, so the result shows which is tried first.
  ASSERT_TRUE(write_file(dir / "vantor.exe", std::string_view("listed")));
  EXPECT_EQ(find_release_file(dir, "vantor.exe"), dir / "vantor.exe") << "the listed name comes first";
}

TEST(FindReleaseFile, LinksAreFollowed) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need extra privileges on Windows";
#endif
  TempDir temp;
  const fs::path& dir = temp.path();
  ASSERT_TRUE(write_file(dir / "TEXT1.DAT", std::string_view("listed")));
  fs::create_symlink(dir / "TEXT1.DAT", dir / "TEXT2.DAT");
  // The link itself exists but its target does not, so the lookup has to judge the target.
  fs::create_symlink(dir / "nowhere", dir / "TEXT3.DAT");
  EXPECT_EQ(find_release_file(dir, "TEXT2.DAT"), dir / "TEXT2.DAT") << "links are followed";
  EXPECT_FALSE(find_release_file(dir, "TEXT3.DAT")) << "a dangling link is not a file";
}

TEST(AsciiUpper, OnlyAsciiLettersChange) {
  // The two bytes of the accented letter stay as they are, while the "z" right after them changes.
  // Digits and the underscore are also kept.
  EXPECT_EQ(ascii_upper("vantortitl.exe \xc3\xa9z_09"), "VANTORTITL.EXE \xc3\xa9Z_09");
}

}  // namespace
}  // namespace nivolt
