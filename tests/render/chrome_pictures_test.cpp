#include "render/chrome_pictures.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace nivolt {
namespace {

// A picture three bytes wide and two rows high placed at and past each edge of the screen:
// what lands on the screen is exactly the bytes whose place is inside it.
TEST(CopyToPacked, KeepsOnlyTheBytesThatLandOnTheScreen) {
  const Bytes picture{1, 2, 3, 4, 5, 6};
  constexpr std::int32_t width = 3;
  constexpr std::int32_t height = 2;
  struct Case {
    std::int32_t row;
    std::int32_t column;
  };
  const Case cases[] = {{5, 10}, {0, -1}, {0, -2},  {0, -3},  {0, -70000}, {3, 78},   {3, 79},    {3, 80},
                        {-1, 0}, {-2, 4}, {199, 0}, {200, 0}, {-1, -1},    {199, 79}, {40000, 77}};
  for (const Case& c : cases) {
    PackedFrame packed;
    packed.fill(0xEE);
    copy_to_packed(packed, picture, width, c.row, c.column);
    PackedFrame expected;
    expected.fill(0xEE);
    for (std::int32_t r = 0; r < height; ++r) {
      for (std::int32_t k = 0; k < width; ++k) {
        const std::int64_t y = std::int64_t{c.row} + r;
        const std::int64_t x = std::int64_t{c.column} + k;
        if (y >= 0 && y < 200 && x >= 0 && x < 80)
          expected[static_cast<std::size_t>(y * 80 + x)] = picture[r * width + k];
      }
    }
    EXPECT_EQ(packed, expected) << "row " << c.row << " column " << c.column;
  }
}

TEST(CopyToPacked, ZeroWidthCopiesNothingAndAPartRowIsLeftOut) {
  PackedFrame packed{};
  copy_to_packed(packed, Bytes{1, 2, 3}, 0, 0, 0);
  EXPECT_EQ(packed, PackedFrame{});
  // Only whole rows are copied: the fifth byte of a two-wide picture is no row.
  copy_to_packed(packed, Bytes{1, 2, 3, 4, 5}, 2, 0, 0);
  EXPECT_EQ(packed[0], 1);
  EXPECT_EQ(packed[81], 4);
  EXPECT_EQ(packed[160], 0);
}

}  // namespace
}  // namespace nivolt
