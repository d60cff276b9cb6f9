/*
 * Checks the PNG builders by decoding their output with libpng and comparing size and pixels with
 * what went in. Frames of colour indexes come back as the palette's RGB values, while RGBA
 * pictures must come back unchanged. Other tests look at the raw header bytes, at refused sizes
 * and at writing to disk, where the file has to equal a second build of the same frame.
 */
#include "render/png.hpp"

#include <png.h>

#include <gtest/gtest.h>

#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

struct Decoded {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  Bytes pixels;  // in the format asked for
};

// Decodes with libpng's own reader; nothing when it refuses the file.
std::optional<Decoded> decode(const Bytes& file, std::uint32_t format) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return std::nullopt;
  // The format is set after the header is read, which fills in the file's own, and before
  // PNG_IMAGE_SIZE, which sizes the buffer from it.
  image.format = format;
  Decoded decoded{image.width, image.height, Bytes(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr)) return std::nullopt;
  return decoded;
}

// Every colour index in every place, with stray high bits that the window ignores.
Frame busy_frame() {
  Frame frame{};
  // Values run from 0 to 10, and the row number shifts the pattern from row to row. Pixel 1 holds
  // 7, which shows as colour 3 once masked with 3.
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>((i * 7 + i / frame_width) % 11);
  return frame;
}

TEST(Png, FrameRoundTripsToThePalettesColours) {
  const Frame frame = busy_frame();
  for (const Palette* palette : {&palette_0, &palette_1}) {
    const auto file = build_png(frame, *palette);
    ASSERT_TRUE(file) << file.error();
    const auto decoded = decode(*file, PNG_FORMAT_RGB);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width, frame_width);
    ASSERT_EQ(decoded->height, frame_height);
    for (std::size_t i = 0; i < frame.size(); ++i) {
      const Rgb& colour = (*palette)[frame[i] & 3];
      const Rgb got{decoded->pixels[3 * i], decoded->pixels[3 * i + 1], decoded->pixels[3 * i + 2]};
      ASSERT_EQ(got, colour) << "pixel " << i % frame_width << "," << i / frame_width;
    }
  }
}

TEST(Png, FrameIsStoredAsTwoBitIndexes) {
  const auto file = build_png(busy_frame(), palette_1);
  ASSERT_TRUE(file);
  // The header chunk follows the 8-byte signature: length, "IHDR", width, height, depth, colour type.
  ASSERT_GT(file->size(), 26u);
  EXPECT_EQ(std::string(file->begin() + 12, file->begin() + 16), "IHDR");
  EXPECT_EQ((*file)[24], 2);  // bits a pixel
  EXPECT_EQ((*file)[25], PNG_COLOR_TYPE_PALETTE);
  // 192054 is a 54-byte BMP header plus 320 * 200 pixels of 3 bytes. At two bits a pixel the
  // indexes need 16000 bytes even before compression.
  EXPECT_LT(file->size(), 192054u / 4);  // well under a quarter of the BMP
}

TEST(Png, RgbaPictureRoundTripsWithItsAlpha) {
  const std::uint32_t width = 3;
  const std::uint32_t height = 2;
  // Six pixels of four bytes. The third is blue with alpha 0, so colour must survive under full
  // transparency.
  const Bytes rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const auto file = build_rgba_png(width, height, rgba);
  ASSERT_TRUE(file) << file.error();
  const auto decoded = decode(*file, PNG_FORMAT_RGBA);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, width);
  EXPECT_EQ(decoded->height, height);
  EXPECT_EQ(decoded->pixels, rgba);
}

TEST(Png, RgbaPictureOfTheWrongSizeIsRefused) {
  // A 2 x 2 picture needs 16 bytes, so 15 is one short. The empty picture is refused although its
  // length does match its size.
  EXPECT_FALSE(build_rgba_png(2, 2, Bytes(15)));
  EXPECT_FALSE(build_rgba_png(0, 0, Bytes{}));
}

TEST(Png, WriteReplacesAnOldFileAndNamesThePathOnFailure) {
  TempDir dir;
  const auto path = dir.path() / "shot.png";
  ASSERT_TRUE(write_file(path, std::string_view("old and longer than nothing")));
  ASSERT_TRUE(write_png(path, busy_frame(), palette_1));
  EXPECT_EQ(read_file(path), build_png(busy_frame(), palette_1).value());
  const auto missing = dir.path() / "missing" / "shot.png";
  EXPECT_EQ(write_png(missing, Frame{}, palette_1).error(), missing.string() + ": No such file or directory");
}

}  // namespace
}  // namespace nivolt
