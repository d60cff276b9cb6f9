// The program's icon: three sizes of one picture, see-through around a round badge.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <png.h>

#include <set>

#include "sandbox/sandbox.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt::sandbox {
namespace {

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
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file->data(), file->size())) return std::nullopt;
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
    const std::uint32_t scale = size / 32;
    for (std::uint32_t y = 0; y < size; ++y) {
      for (std::uint32_t x = 0; x < size; ++x) {
        ASSERT_EQ(icon->pixel(x, y), small->pixel(x / scale, y / scale)) << size << " at " << x << "," << y;
      }
    }
  }
  // Something is drawn: the middle is opaque, and the four colours of the game's palette show.
  EXPECT_EQ(small->alpha(16, 16), 255);
  std::set<Bytes> opaque;
  for (std::uint32_t y = 0; y < 32; ++y) {
    for (std::uint32_t x = 0; x < 32; ++x) {
      if (small->alpha(x, y) == 255) opaque.insert(small->pixel(x, y));
    }
  }
  EXPECT_EQ(opaque.size(), 4u);
}

}  // namespace
}  // namespace nivolt::sandbox
