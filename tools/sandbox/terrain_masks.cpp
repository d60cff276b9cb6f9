// The terrain masks of the sandbox's pieces. Mask column c is x units c from the column's start;
// mask row r is depth y = 34 + 2r, so row 0 is the back of the walkable band and row 12 its front.
// A vantor at x is drawn a few bytes right of x, so the plates show column c at byte c + 3 and
// features near a mask's right edge run off the picture: the masks keep them clear of it.

#include <stdexcept>

#include "sandbox/pieces.hpp"

namespace nivolt::sandbox {
namespace {

using namespace terrain;

void fill(Mask& mask, int col, int row, int cols, int rows, std::uint8_t value) {
  for (int r = row; r < row + rows; ++r) {
    for (int c = col; c < col + cols; ++c) mask[static_cast<std::size_t>(r * kColumnWidth + c)] = value;
  }
}

void fill_oval(Mask& mask, double cx, double cy, double rx, double ry, std::uint8_t value) {
  for (int r = 0; r < kMaskRows; ++r) {
    for (int c = 0; c < kColumnWidth; ++c) {
      const double dx = (c + 0.5 - cx) / rx;
      const double dy = (r + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) fill(mask, c, r, 1, 1, value);
    }
  }
}

// Rocks at the back (passage up) or the front (passage down), with a gap whose middle, columns
// 10..13, is where the passage is taken.
Mask path(int rock_row, int trail_row, int trail_rows) {
  Mask mask{};
  fill(mask, 0, rock_row, 7, 2, kWall);
  fill(mask, 17, rock_row, 6, 2, kWall);
  fill(mask, 7, rock_row, 1, 2, kRockOnLeft);
  fill(mask, 16, rock_row, 1, 2, kRockOnRight);
  fill(mask, 8, trail_row, 8, trail_rows, kTrodden);
  return mask;
}

Mask ice_field() {
  Mask mask{};
  fill_oval(mask, 12, 6.5, 10.5, 5, kHardIce);
  fill_oval(mask, 12, 6.5, 9, 4, kIce);
  return mask;
}

Mask pond() {
  Mask mask{};
  fill_oval(mask, 12, 6.5, 10.5, 5.5, kSlush);
  fill_oval(mask, 12, 6.5, 8, 4, kVoid);
  fill_oval(mask, 12, 6.5, 5, 2.5, kDeepWater);
  return mask;
}

// A crack running from the back left to the front right.
Mask crevasse() {
  Mask mask{};
  for (int r = 0; r < kMaskRows; ++r) {
    fill(mask, 5 + r, r, 4, 1, kVoid);
    fill(mask, 6 + r, r, 2, 1, kDeepWater);
  }
  return mask;
}

// A rock face at the back left with icicles at its foot, and a hot spring in front on the right.
Mask rocks() {
  Mask mask{};
  fill(mask, 0, 0, 13, 4, kWall);
  fill(mask, 13, 0, 2, 2, kWall);
  fill(mask, 15, 0, 1, 2, kRockOnLeft);
  fill(mask, 13, 2, 1, 2, kRockOnLeft);
  fill(mask, 0, 4, 14, 2, kIcicleSpot);
  fill_oval(mask, 17, 8.5, 5.5, 3.5, kWarm);
  fill_oval(mask, 17, 8.5, 3.5, 2, kHotSpot);
  fill(mask, 16, 8, 2, 2, kHotRock);
  return mask;
}

// The dome at the back with its entrance on the right: the door, mask columns 19..22, is where a
// key entry also works (21 or 22 units from the column's start, at y 40..44).
Mask igloo() {
  Mask mask{};
  fill(mask, 1, 0, 22, 2, kWall);
  fill(mask, 1, 2, 18, 2, kWall);
  fill(mask, 19, 2, 4, 2, kDoor);
  fill(mask, 18, 4, 5, 2, kDoorArea);
  return mask;
}

Mask inside_wall() {
  Mask mask{};
  fill(mask, 0, 0, kColumnWidth, 2, kWall);
  return mask;
}

Mask fire_place(bool lit) {
  Mask mask = inside_wall();
  if (lit) {
    fill_oval(mask, 17, 6, 6, 4.5, kWarm);
    fill(mask, 0, 0, kColumnWidth, 2, kWall);
    fill(mask, 12, 6, 11, 2, kHotSpot);
  }
  fill(mask, 14, 2, 8, 2, kWall);  // the alcove in the wall
  fill(mask, 14, 4, 8, 2, lit ? kHotRock : kWall);
  return mask;
}

// One arrives at x = start + 15, y = 48 and leaves through the front.
Mask igloo_exit() {
  Mask mask = inside_wall();
  fill(mask, 12, 6, 7, 3, kArrival);
  fill(mask, 11, 9, 9, 2, kWayOut);
  fill(mask, 10, 11, 11, 2, kExit);
  return mask;
}

}  // namespace

Mask mask_of(std::uint16_t level_word) {
  switch (level_word) {
    case piece::kSnowField:
      return Mask{};
    case piece::kPathUp:
    case piece::kPathUpFlagged:
      return path(0, 0, 3);
    case piece::kIceField:
      return ice_field();
    case piece::kPond:
      return pond();
    case piece::kIceWall: {
      Mask mask{};
      mask.fill(kWall);
      return mask;
    }
    case piece::kPathDown:
      return path(11, 10, 3);
    case piece::kCrevasse:
      return crevasse();
    case piece::kRocks:
      return rocks();
    case piece::kIgloo:
      return igloo();
    case piece::kFirePlace:
      return fire_place(false);
    case piece::kIglooExit:
      return igloo_exit();
    case piece::kFire:
      return fire_place(true);
  }
  throw std::logic_error("sandbox: no terrain piece for that level word");
}

}  // namespace nivolt::sandbox
