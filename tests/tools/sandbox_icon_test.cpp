// The program's icon: three sizes of one picture, see-through around a round badge, and the
// Windows icon file with four sizes of the same picture.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <png.h>

#include <set>

#include "sandbox/sandbox.hpp"
#include "test_support/temp_dir.hpp"
#include "util/bytes.hpp"
#include "util/files.hpp"

namespace nivolt::sandbox {
namespace {

// A decoded picture with four bytes a pixel, red, green, blue and alpha, in rows from the top
// without padding. Both readers below fill this layout, so their pixels compare directly. The
// accessors check no bounds, so callers verify the size first.
struct Rgba {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  Bytes pixels;
  std::uint8_t alpha(std::uint32_t x, std::uint32_t y) const { return pixels[(y * width + x) * 4 + 3]; }
  Bytes pixel(std::uint32_t x, std::uint32_t y) const {
    const auto at = pixels.begin() + (y * width + x) * 4;
    return Bytes(at, at + 4);
  }
};

std::optional<Rgba> read_icon(const std::filesystem::path& path) {
  const auto file = read_file(path);
  if (!file) return std::nullopt;
  png_image image{};
  // libpng checks the version before it reads anything, so it must be set before the call below.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file->data(), file->size())) return std::nullopt;
  // Asks for eight-bit RGBA whatever the file stores. It has to come before PNG_IMAGE_SIZE, which
  // works out the buffer size from the format.
  image.format = PNG_FORMAT_RGBA;
  Rgba icon{image.width, image.height, Bytes(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, icon.pixels.data(), 0, nullptr)) return std::nullopt;
  return icon;
}

TEST(SandboxIcon, ThreeSizesOfOnePictureWithSeeThroughCorners) {
  TempDir dir;
  ASSERT_TRUE(write_icons(dir.path()));
  const auto small = read_icon(dir.path() / "32x32" / "apps" / "nivolt.png");
  ASSERT_TRUE(small);
  for (const std::uint32_t size : {32u, 64u, 128u}) {
    const auto icon = read_icon(dir.path() / fmt::format("{0}x{0}", size) / "apps" / "nivolt.png");
    ASSERT_TRUE(icon) << size;
    ASSERT_EQ(icon->width, size);
    ASSERT_EQ(icon->height, size);
    EXPECT_EQ(icon->alpha(0, 0), 0) << size;
    EXPECT_EQ(icon->alpha(size - 1, size - 1), 0) << size;
    // Every pixel of the small picture becomes a scale x scale block: at size 128, pixel (5, 9)
    // must equal small pixel (1, 2).
    const std::uint32_t scale = size / 32;
    for (std::uint32_t y = 0; y < size; ++y) {
      for (std::uint32_t x = 0; x < size; ++x) {
        ASSERT_EQ(icon->pixel(x, y), small->pixel(x / scale, y / scale)) << size << " at " << x << "," << y;
      }
    }
  }
  // Something is drawn: the middle is opaque, and the four colours of the game's palette show.
  EXPECT_EQ(small->alpha(16, 16), 255);
  // All the pixels collected have alpha 255, so two entries can differ only in colour.
  std::set<Bytes> opaque;
  for (std::uint32_t y = 0; y < 32; ++y) {
    for (std::uint32_t x = 0; x < 32; ++x) {
      if (small->alpha(x, y) == 255) opaque.insert(small->pixel(x, y));
    }
  }
  EXPECT_EQ(opaque.size(), 4u);
}

// Reads image `index` of a Windows icon file the way Windows does: four bits a pixel through the
// palette, bottom row first, a set mask bit see-through (given as four zero bytes).
std::optional<Rgba> read_windows_icon_image(ByteView file, std::size_t index) {
  // Six header bytes come first, then 16 bytes per image, so the entry for index 2 starts at 38.
  const std::size_t entry = 6 + index * 16;
  const auto width = read_u8(file, entry);
  const auto bits = read_u16(file, entry + 6);
  const auto length = read_u32(file, entry + 8);
  const auto offset = read_u32(file, entry + 12);
  if (!width || !bits || !length || !offset || *bits != 4 || !in_bounds(file, *offset, *length)) return std::nullopt;
  const ByteView image = slice(file, *offset, *length);
  // The width is a single byte, in which 0 stands for 256.
  const std::uint32_t size = *width == 0 ? 256 : *width;
  // The stored height is twice the real one because it counts the mask's rows along with the
  // colour rows.
  if (read_u32(image, 0) != 40u || read_u32(image, 4) != size || read_u32(image, 8) != size * 2 ||
      read_u16(image, 14) != 4) {
    return std::nullopt;
  }
  // Rows are padded to a multiple of four bytes. At size 32 a colour row takes 16 bytes and a mask
  // row 4, so the image is 40 + 64 + 512 + 128 = 744 bytes long.
  const std::size_t colour_row = (size / 2 + 3) / 4 * 4;
  const std::size_t mask_row = (size / 8 + 3) / 4 * 4;
  const std::size_t colours = 40 + 16 * 4;
  const std::size_t mask = colours + colour_row * size;
  // With the exact length confirmed, no index in the loops below can run past the image.
  if (image.size() != mask + mask_row * size) return std::nullopt;
  // The buffer starts as zeros, so a see-through pixel is simply skipped.
  Rgba icon{size, size, Bytes(std::size_t{size} * size * 4)};
  for (std::uint32_t y = 0; y < size; ++y) {
    const std::size_t row = size - 1 - y;
    for (std::uint32_t x = 0; x < size; ++x) {
      const std::uint8_t packed = image[colours + row * colour_row + x / 2];
      // The left pixel of each pair sits in the high four bits.
      const std::size_t colour = x % 2 == 0 ? packed >> 4 : packed & 15;
      const bool clear = (image[mask + row * mask_row + x / 8] & (0x80 >> (x % 8))) != 0;
      if (clear) continue;
      const std::size_t at = (std::size_t{y} * size + x) * 4;
      // Palette entries are stored blue, green, red and a spare byte, so the order is turned round
      // here.
      icon.pixels[at] = image[40 + colour * 4 + 2];
      icon.pixels[at + 1] = image[40 + colour * 4 + 1];
      icon.pixels[at + 2] = image[40 + colour * 4];
      icon.pixels[at + 3] = 255;
    }
  }
  return icon;
}

// The Windows reader gives only opaque pixels or four zero bytes, so this match also requires the
// PNG's see-through pixels to be all zero and rules out partial alpha.
TEST(SandboxIcon, WindowsIconHoldsTheSamePictureAtFourSizes) {
  TempDir dir;
  ASSERT_TRUE(write_icons(dir.path()));
  const auto small = read_icon(dir.path() / "32x32" / "apps" / "nivolt.png");
  ASSERT_TRUE(small);
  const Bytes file = make_windows_icon();
  ASSERT_EQ(read_u16(file, 0), 0u);
  ASSERT_EQ(read_u16(file, 2), 1u) << "an icon, not a cursor";
  ASSERT_EQ(read_u16(file, 4), 4u);
  for (std::size_t index = 0; index < 4; ++index) {
    const auto icon = read_windows_icon_image(file, index);
    ASSERT_TRUE(icon) << "image " << index;
    // The images must be in rising order: 32, 64, 128 and 256.
    const std::uint32_t size = 32u << index;
    ASSERT_EQ(icon->width, size);
    const std::uint32_t scale = size / 32;
    for (std::uint32_t y = 0; y < size; ++y) {
      for (std::uint32_t x = 0; x < size; ++x) {
        ASSERT_EQ(icon->pixel(x, y), small->pixel(x / scale, y / scale)) << size << " at " << x << "," << y;
      }
    }
  }
}

// The Windows build embeds the committed file, since a cross build cannot run the generator.
TEST(SandboxIcon, CommittedWindowsIconIsTheGeneratorsOwn) {
  // Found through the source folder, so the result does not depend on where the test is run from.
  const auto committed = read_file(std::filesystem::path(NIVOLT_TEST_SOURCE_DIR) / "packaging/windows/nivolt.ico");
  ASSERT_TRUE(committed) << committed.error();
  EXPECT_TRUE(*committed == make_windows_icon())
      << "the art changed: renew it with nivolt-sandbox --windows-icon packaging/windows/nivolt.ico";
}

}  // namespace
}  // namespace nivolt::sandbox
