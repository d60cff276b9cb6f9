/*
 * Computes the centred rectangle for the picture in a given area, by whole-number scaling where
 * that fits and by shrinking otherwise.
 */
#include "frontend/picture_placement.hpp"

#include <algorithm>

#include "render/frame.hpp"

namespace nivolt {

namespace {

// 200 rows shown 1.2 times taller fill 240.
constexpr int four_by_three_height = 240;

}  // namespace

int picture_width(PixelAspect) { return static_cast<int>(frame_width); }

int picture_height(PixelAspect aspect) {
  return aspect == PixelAspect::four_by_three ? four_by_three_height : static_cast<int>(frame_height);
}

PictureRect place_picture(int width, int height, PixelAspect aspect) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  const int unit_width = picture_width(aspect);
  const int unit_height = picture_height(aspect);
  // Rounds down on both axes and takes the smaller: 1000 x 700 with square pixels gives scale 3,
  // so 960 x 600 at (20, 50).
  const int scale = std::min(width / unit_width, height / unit_height);
  int shown_width = unit_width * scale;
  int shown_height = unit_height * scale;
  if (scale == 0) {
    // Smaller than the picture itself: shrink it to the tighter side.
    if (static_cast<long long>(width) * unit_height <= static_cast<long long>(height) * unit_width) {
      // The cross products compare the two shapes without rounding, in long long so they cannot
      // overflow. An area of 300 x 200 with square pixels gives 300 x 187.
      shown_width = width;
      shown_height = static_cast<int>(static_cast<long long>(width) * unit_height / unit_width);
    } else {
      shown_height = height;
      shown_width = static_cast<int>(static_cast<long long>(height) * unit_width / unit_height);
    }
  }
  return PictureRect{(width - shown_width) / 2, (height - shown_height) / 2, shown_width, shown_height};
}

}  // namespace nivolt
