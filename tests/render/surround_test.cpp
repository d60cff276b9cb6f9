#include "render/surround.hpp"

#include <gtest/gtest.h>

#include "render/frame.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

bool in_a_view_window(std::size_t row, std::size_t column) {
  return column >= 80 && column <= 255 && ((row >= 10 && row <= 67) || (row >= 118 && row <= 175));
}

TEST(Surround, PlayScreenWithBothViewWindowsInColourOne) {
  const Bytes picture = sandbox::make_play_screen();
  const auto surround = surround_from_picture(picture);
  const auto decoded = decode_screen_image(picture);
  ASSERT_TRUE(surround);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(surround->size(), frame_pixels);
  for (std::size_t row = 0; row < frame_height; ++row) {
    for (std::size_t column = 0; column < frame_width; ++column) {
      const std::uint8_t want = in_a_view_window(row, column) ? 1 : (*decoded)[row * frame_width + column];
      ASSERT_EQ((*surround)[row * frame_width + column], want) << row << ", " << column;
    }
  }
}

TEST(Surround, NeedsAWholeScreenImage) {
  EXPECT_TRUE(surround_from_picture(Bytes(screen_image_min_bytes, 0xFF)));
  EXPECT_FALSE(surround_from_picture(Bytes(screen_image_min_bytes - 1, 0xFF)));
}

TEST(Surround, LoadsFromTheOriginalsFolderThenTheDevelopmentCheckout) {
  TempDir originals;
  TempDir development;
  const Bytes grey(screen_image_min_bytes, 0xFF);  // every pixel colour 3
  const Bytes black(screen_image_min_bytes, 0x00);
  ASSERT_TRUE(write_file(development.path() / "TRAP.PIC", black));

  // Nothing usable in the originals folder: the development checkout's picture.
  ASSERT_TRUE(write_file(originals.path() / "TRAP.PIC", Bytes(100, 0xFF)));
  auto surround = load_surround(originals.path(), development.path());
  ASSERT_TRUE(surround);
  EXPECT_EQ((*surround)[0], 0);

  ASSERT_TRUE(write_file(originals.path() / "TRAP.PIC", grey));
  surround = load_surround(originals.path(), development.path());
  ASSERT_TRUE(surround);
  EXPECT_EQ((*surround)[0], 3);

  // Without an originals folder the development checkout is where it is looked for.
  surround = load_surround(std::nullopt, development.path());
  ASSERT_TRUE(surround);
  EXPECT_EQ((*surround)[0], 0);

  EXPECT_FALSE(load_surround(originals.path() / "missing", originals.path() / "missing too"));
}

}  // namespace
}  // namespace nivolt
