/*
 * Checks that the game's executable is loaded byte for byte from a folder, and that a failure says
 * whether the file is missing or present but unreadable. The error carries the path, the system's
 * message and that distinction, and two functions turn it into text.
 */
#include "originals/executable_image.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "originals/release_fixture.hpp"
#include "test_support/temp_dir.hpp"

namespace nivolt {
namespace {

namespace fs = std::filesystem;

TEST(ExecutableImage, ReadsTheWholeFile) {
  TempDir temp;
  // The zero byte and 255 show that binary content comes through unchanged.
  ASSERT_TRUE(write_file(temp.path() / "vantor.exe", Bytes{'M', 'Z', 0, 255}));
  EXPECT_EQ(load_executable_image(temp.path()), (Bytes{'M', 'Z', 0, 255}));
  fs::rename(temp.path() / "vantor.exe", temp.path() / "VANTOR.EXE");
  EXPECT_EQ(load_executable_image(temp.path()), (Bytes{'M', 'Z', 0, 255})) << "the name the verifier also accepts";
}

TEST(ExecutableImage, MissingIsToldApartFromUnreadable) {
  TempDir temp;
  // Something exists under the name, yet it is reported as missing, because only a file counts;
  // the message still tells the two apart.
  fs::create_directory(temp.path() / "vantor.exe");
  const auto missing = load_executable_image(temp.path());
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().missing) << "a folder is not the executable";
  EXPECT_EQ(missing.error().path, temp.path() / "vantor.exe");
  EXPECT_EQ(image_error_text(missing.error()), (temp.path() / "vantor.exe").string() + ": Is a directory");
  fs::remove(temp.path() / "vantor.exe");
  const auto absent = load_executable_image(temp.path());
  ASSERT_FALSE(absent);
  EXPECT_TRUE(absent.error().missing);
  EXPECT_EQ(image_error_text(absent.error()), (temp.path() / "vantor.exe").string() + ": No such file or directory")
      << "worded as a read of the plain name fails";

  // The name now leads to something that opens as a file but cannot be used, so the missing flag
  // has to be false.
  link_unreadable_file(temp.path() / "vantor.exe");
  const auto unreadable = load_executable_image(temp.path());
  ASSERT_FALSE(unreadable);
  EXPECT_FALSE(unreadable.error().missing);
  EXPECT_EQ(unreadable.error().error, kUnreadableError);
  // This wording adds where the folder came from, here the option's name, after the system's
  // message.
  EXPECT_EQ(image_read_error_text(unreadable.error(), "--assets"),
            fmt::format("{}: {}  (data: --assets)", (temp.path() / "vantor.exe").string(), kUnreadableError));
}

}  // namespace
}  // namespace nivolt
