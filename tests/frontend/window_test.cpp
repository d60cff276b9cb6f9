/*
 * Checks the window's scale limits and its conversion of palette-indexed pixels to RGB bytes,
 * without opening a window.
 */
#include "frontend/window.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace nivolt {
namespace {

TEST(Window, ScaleIsBroughtIntoOneToEight) {
  EXPECT_EQ(clamp_window_scale(0), 1);
  EXPECT_EQ(clamp_window_scale(-3), 1);
  EXPECT_EQ(clamp_window_scale(5), 5);
  EXPECT_EQ(clamp_window_scale(20), 8);
}

TEST(Window, PixelsPickTheirColourByTheLowTwoBits) {
  Frame frame{};
  frame[0] = 1;
  frame[1] = 7;  // a stray value shows as entry 3
  frame[frame_pixels - 1] = 2;
  // Filled with 0xAA so that pixel 2, whose value is 0, passes only if palette entry 0 is really
  // written.
  std::vector<std::uint8_t> rgb(frame_pixels * 3, 0xAA);
  frame_to_rgb(frame, palette_1, rgb);
  const auto pixel = [&](std::size_t i) { return Rgb{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]}; };
  EXPECT_EQ(pixel(0), palette_1[1]);
  EXPECT_EQ(pixel(1), palette_1[3]);
  EXPECT_EQ(pixel(2), palette_1[0]);
  EXPECT_EQ(pixel(frame_pixels - 1), palette_1[2]);
}

}  // namespace
}  // namespace nivolt
