/*
 * Checks that a picture's path settles how it is stored and that generated names keep their
 * numbering. Pictures are written into a temporary folder, read back and compared byte for byte
 * with what the BMP or PNG builder returns for the same frame and palette. The screenshot counter
 * belongs to the caller, and asking for a name moves it on.
 */
#include "render/picture_file.hpp"

#include <gtest/gtest.h>

#include "render/bmp.hpp"
#include "render/png.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

// The last extension counts, whatever its case, so shot.png.bmp is a BMP. To std::filesystem a
// name like .png has no extension, and a dot in a folder name does not count, so both fall back to
// BMP.
TEST(PictureFile, TheNameChoosesTheFormat) {
  struct Case {
    std::filesystem::path path;
    PictureFormat format;
  };
  const Case cases[] = {
      {"shot.png", PictureFormat::png}, {"shot.PNG", PictureFormat::png},  {"dir.png/shot", PictureFormat::bmp},
      {"shot.bmp", PictureFormat::bmp}, {"shot", PictureFormat::bmp},      {"shot.png.bmp", PictureFormat::bmp},
      {".png", PictureFormat::bmp},     {"shot.pngx", PictureFormat::bmp}, {"a/b.Png", PictureFormat::png},
  };
  for (const Case& c : cases) EXPECT_EQ(picture_format_of(c.path), c.format) << c.path;
}

TEST(PictureFile, WritesTheFormatItsNameAsksFor) {
  TempDir dir;
  Frame frame{};
  frame[5] = 2;
  for (const char* name : {"a.png", "b.PNG", "c.bmp", "d"}) {
    const auto path = dir.path() / name;
    ASSERT_TRUE(write_picture(path, frame, palette_1)) << name;
    const auto expected = picture_format_of(path) == PictureFormat::png ? build_png(frame, palette_1).value()
                                                                        : build_bmp(frame, palette_1);
    EXPECT_EQ(read_file(path), expected) << name;
  }
  // Missing parent folders are not created; the error is the path followed by the system's text.
  const auto missing = dir.path() / "missing" / "shot.png";
  EXPECT_EQ(write_picture(missing, frame, palette_1).error(), missing.string() + ": No such file or directory");
}

TEST(PictureFile, ScreenshotsAreNumberedFromZeroInTheirFormat) {
  for (const PictureFormat format : {PictureFormat::bmp, PictureFormat::png}) {
    const std::string extension(picture_extension(format));
    std::uint32_t counter = 0;
    for (const char* stem : {"nivolt-shot-000", "nivolt-shot-001", "nivolt-shot-002"}) {
      EXPECT_EQ(next_screenshot_name(counter, format), stem + extension);
    }
    EXPECT_EQ(counter, 3u);
  }
}

TEST(PictureFile, ScreenshotsReplaceOldFiles) {
  TempDir dir;
  // The old file bears the very name that counter 1 leads to, so a name in use is not skipped.
  ASSERT_TRUE(write_file(dir.path() / "nivolt-shot-001.bmp", std::string_view("old")));
  std::uint32_t counter = 1;
  Frame frame{};
  frame[0] = 3;
  const std::string name = next_screenshot_name(counter, PictureFormat::bmp);
  ASSERT_TRUE(write_picture(dir.path() / name, frame, palette_1));
  EXPECT_EQ(read_file(dir.path() / name), build_bmp(frame, palette_1)) << name;
}

TEST(PictureFile, TraceFramesAreNumberedWithTheTick) {
  EXPECT_EQ(trace_frame_name(26, PictureFormat::bmp), "frame_00026.bmp");
  // Five digits are a minimum width: a longer tick keeps its digits.
  EXPECT_EQ(trace_frame_name(1234567, PictureFormat::bmp), "frame_1234567.bmp");
  EXPECT_EQ(trace_frame_name(26, PictureFormat::png), "frame_00026.png");
}

}  // namespace
}  // namespace nivolt
