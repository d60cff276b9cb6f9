#pragma once
// Where the 320 x 200 picture goes in a window or on a screen of any size: the largest
// whole-number scale that fits, centred, the rest left black. With the 4:3 look every
// pixel is shown 1.2 times taller than wide, as a 4:3 monitor showed these 200 rows.

#include <cstdint>

namespace nivolt {

enum class PixelAspect : std::uint8_t { square, four_by_three };

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PictureRect&) const = default;
};

// The picture's size at scale 1: 320 x 200 with square pixels, 320 x 240 in the 4:3 look.
int picture_width(PixelAspect aspect);
int picture_height(PixelAspect aspect);

// The rectangle the picture fills in an area of `width` x `height` pixels. When not even
// scale 1 fits, the picture is shrunk to fit, keeping its shape.
PictureRect place_picture(int width, int height, PixelAspect aspect);

}  // namespace nivolt
