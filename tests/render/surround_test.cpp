/*
 * Checks that a surround built from a whole-screen picture keeps the picture's own pixels outside
 * the two view windows and holds colour 1 inside them, taking the expected pixels from a separate
 * decoding of the same bytes.
 */
#include "render/surround.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "render/frame.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

// Both ends are inclusive: 176 columns (80..255) and 58 rows in each window (10..67 and 118..175).
bool in_a_view_window(std::size_t row, std::size_t column) {
  return column >= 80 && column <= 255 && ((row >= 10 && row <= 67) || (row >= 118 && row <= 175));
}

TEST(Surround, PlayScreenWithBothViewWindowsInColourOne) {
  const Bytes picture = sandbox::make_play_screen();
  const auto surround = surround_from_picture(picture);
  const auto decoded = decode_screen_image(picture);
  ASSERT_TRUE(surround);
  ASSERT_TRUE(decoded);
  const Frame pixels = surround_frame(surround);
  for (std::size_t row = 0; row < frame_height; ++row) {
    for (std::size_t column = 0; column < frame_width; ++column) {
      const std::uint8_t want = in_a_view_window(row, column) ? 1 : (*decoded)[row * frame_width + column];
      ASSERT_EQ(pixels[row * frame_width + column], want) << row << ", " << column;
    }
  }
}

// The minimum size itself is accepted; one byte less gives no surround.
TEST(Surround, NeedsAWholeScreenImage) {
  EXPECT_TRUE(surround_from_picture(Bytes(screen_image_min_bytes, 0xFF)));
  EXPECT_FALSE(surround_from_picture(Bytes(screen_image_min_bytes - 1, 0xFF)));
}

}  // namespace
}  // namespace nivolt
