// Paths past the system's old length limit of 260 characters.

#include "util/utf8_path.hpp"

#include <gtest/gtest.h>

#include <string>

#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

const std::wstring long_name(120, L'n');

TEST(NativePath, OnlyLongPathsGetThePrefixAndAreMadeWhole) {
  struct Case {
    std::wstring given;
    std::wstring expected;
  };
  const Case cases[] = {
      {L"C:\\short\\file.bin", L"C:\\short\\file.bin"},
      {L"relative/short.bin", L"relative/short.bin"},
      {L"C:\\" + long_name + L"\\" + long_name + L"\\f.bin",
       L"\\\\?\\C:\\" + long_name + L"\\" + long_name + L"\\f.bin"},
      {L"C:/" + long_name + L"/x/../" + long_name + L"/./f.bin",
       L"\\\\?\\C:\\" + long_name + L"\\" + long_name + L"\\f.bin"},
      {L"\\\\server\\share\\" + long_name + L"\\" + long_name,
       L"\\\\?\\UNC\\server\\share\\" + long_name + L"\\" + long_name},
      {L"\\\\?\\C:\\" + long_name + L"\\" + long_name, L"\\\\?\\C:\\" + long_name + L"\\" + long_name},
  };
  for (const Case& c : cases) EXPECT_EQ(native_path(c.given).native(), c.expected);
}

TEST(NativePath, ALongPathWithoutDriveOrRootIsTakenFromTheWorkingFolder) {
  const std::filesystem::path here = std::filesystem::current_path();
  const std::wstring relative = long_name + L"\\" + long_name + L"\\f.bin";
  EXPECT_EQ(native_path(relative).native(), L"\\\\?\\" + (here / relative).lexically_normal().native());
  // A path with a root but no drive takes only the drive from the working folder, not the folder
  // itself.
  EXPECT_EQ(native_path(L"/" + relative).native(), L"\\\\?\\" + here.root_name().native() + L"\\" + relative);
}

TEST(NativePath, AFileUnderAFolderPastTheOldLimitIsWrittenReadAndReplaced) {
  TempDir dir;
  const auto folder =
      dir.path() / std::string(100, 'a') / utf8_path("é " + std::string(100, 'b')) / std::string(80, 'c');
  // The three names alone give 100 + 102 + 80 = 282 characters, so this holds wherever the
  // temporary folder lies.
  ASSERT_GT(folder.native().size(), 260u);
  ASSERT_TRUE(create_folders(folder));
  const auto path = folder / "long.bin";
  ASSERT_TRUE(write_file(path, std::string_view("first")));
  // The file exists by now, so the read below shows that its content was replaced, not appended
  // to.
  ASSERT_TRUE(write_file(path, std::string_view("second")));
  EXPECT_EQ(read_file(path), Bytes({'s', 'e', 'c', 'o', 'n', 'd'}));
  std::error_code ignored;
  std::filesystem::remove_all(native_path(dir.path() / std::string(100, 'a')), ignored);
}

}  // namespace
}  // namespace nivolt
