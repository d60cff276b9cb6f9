/*
 * Checks, from a table of window sizes, where the picture goes: the largest whole multiple of its
 * size that fits, centred, or a shrunk picture when not even scale 1 fits. The loop makes one call
 * a row and shows the row's text when it fails.
 */
#include "frontend/picture_placement.hpp"

#include <gtest/gtest.h>

namespace nivolt {
namespace {

struct PlacementCase {
  const char* what;
  int width;
  int height;
  PixelAspect aspect;
  PictureRect expected;
};

TEST(PicturePlacement, LargestWholeScaleThatFitsCentredInTheArea) {
  constexpr auto square = PixelAspect::square;
  constexpr auto tall = PixelAspect::four_by_three;
  // Worked for 1024x768 at 4:3, where the picture counts as 320x240: 1024 / 320 and 768 / 240 both
  // give 3, so it is 960x720, with (1024 - 960) / 2 = 32 at the left and (768 - 720) / 2 = 24 on
  // top.
  const PlacementCase cases[] = {
      {"window opened at scale 3 is filled exactly", 960, 600, square, {0, 0, 960, 600}},
      {"window opened at scale 1", 320, 200, square, {0, 0, 320, 200}},
      {"1024x768 desktop: scale 3, bars above and below", 1024, 768, square, {32, 84, 960, 600}},
      {"1920x1080 desktop: scale 5 (height decides)", 1920, 1080, square, {160, 40, 1600, 1000}},
      {"tall narrow window: width decides", 700, 1000, square, {30, 300, 640, 400}},
      {"one pixel short of scale 2 stays at 1", 639, 400, square, {159, 100, 320, 200}},
      {"odd leftover goes to the right and bottom", 961, 601, square, {0, 0, 960, 600}},
      {"4:3 window at scale 3", 960, 720, tall, {0, 0, 960, 720}},
      {"4:3 on a 1024x768 desktop", 1024, 768, tall, {32, 24, 960, 720}},
      {"4:3 on a 1920x1080 desktop: scale 4", 1920, 1080, tall, {320, 60, 1280, 960}},
      {"4:3 picture in a square-pixel window: scale 2", 960, 600, tall, {160, 60, 640, 480}},
      {"smaller than the picture: shrunk keeping its shape", 160, 200, square, {0, 50, 160, 100}},
      {"smaller and wide: the height decides", 320, 100, square, {80, 0, 160, 100}},
      {"nothing to show in", 0, 0, square, {0, 0, 0, 0}},
      {"negative sizes count as none", -5, 300, square, {0, 150, 0, 0}},
  };
  for (const PlacementCase& c : cases) {
    EXPECT_EQ(place_picture(c.width, c.height, c.aspect), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace nivolt
