// The terrain masks of the sandbox's pieces. Mask column c is x units c from the column's start;
// mask row r is depth y = 34 + 2r, so row 0 is the back of the walkable band and row 12 its front.
// A vantor at x is drawn a few bytes right of x, so the plates show column c at byte c + 3 and
// features near a mask's right edge run off the picture: the masks keep them clear of it.

#include <stdexcept>

#include "sandbox/pieces.hpp"

namespace nivolt::sandbox {
namespace {

using namespace terrain;

// Terrain only the computer player reacts to.
constexpr std::uint8_t kWetSnow = 22;         // walks on toward the back
constexpr std::uint8_t kDoorstep = 28;        // beside an igloo's door, as on the arrival spot inside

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
// 10..13, is where the passage is taken. The rocks at the front are low, so that one who arrives
// from the screen in front can walk off sideways. Every rock face has a marked spot in front of it
// on either side, where one who walks into the rock turns toward the viewer.
Mask path(int rock_row, int rock_rows, int trail_row, int trail_rows) {
  Mask mask{};
  fill(mask, 0, rock_row, 1, rock_rows, kRockOnRight);
  fill(mask, 1, rock_row, 6, rock_rows, kWall);
  fill(mask, 7, rock_row, 1, rock_rows, kRockOnLeft);
  fill(mask, 16, rock_row, 1, rock_rows, kRockOnRight);
  fill(mask, 17, rock_row, 6, rock_rows, kWall);
  fill(mask, 23, rock_row, 1, rock_rows, kRockOnLeft);
  fill(mask, 8, trail_row, 8, trail_rows, kTrodden);
  return mask;
}

Mask ice_field() {
  Mask mask{};
  fill_oval(mask, 12, 6.5, 10.5, 5, kHardIce);
  fill_oval(mask, 12, 6.5, 6, 2.5, kIce);
  return mask;
}

Mask pond() {
  Mask mask{};
  fill_oval(mask, 12, 6.5, 10.5, 4, kSlush);
  fill_oval(mask, 12, 6.5, 8, 3, kVoid);
  // The shore in front stays dry to walk along; wet snow at the very front sends one back to it.
  fill(mask, 6, 12, 13, 1, kWetSnow);
  return mask;
}

// A crack running from the back left to the front right, shallow enough to wade across.
Mask crevasse() {
  Mask mask{};
  for (int r = 0; r < kMaskRows; ++r) fill(mask, 5 + r, r, 3, 1, kVoid);
  return mask;
}

// A rock face at the back left with icicles at its foot, and a hot spring in front on the right: warm
// ground round a hot middle, with no hot rock in it (see igloo_inside).
Mask rocks() {
  Mask mask{};
  fill(mask, 0, 0, 1, 4, kRockOnRight);
  fill(mask, 1, 0, 12, 4, kWall);
  fill(mask, 13, 0, 2, 2, kWall);
  fill(mask, 15, 0, 1, 2, kRockOnLeft);
  fill(mask, 13, 2, 1, 2, kRockOnLeft);
  fill(mask, 0, 4, 14, 2, kIcicleSpot);
  fill_oval(mask, 17, 8.5, 5.5, 3.5, kWarm);
  fill_oval(mask, 17, 8.5, 3.5, 2, kHotSpot);
  return mask;
}

// The dome at the back with its entrance on the right: the door, mask columns 19..22, is where a
// key entry also works (21 or 22 units from the column's start, at y 40..44). Right of the door lies
// a doorstep; one who stands on it and walks left goes in.
Mask igloo() {
  Mask mask{};
  fill(mask, 0, 0, 1, 4, kRockOnRight);
  fill(mask, 1, 0, 22, 2, kWall);
  fill(mask, 23, 0, 1, 2, kRockOnLeft);
  fill(mask, 1, 2, 18, 2, kWall);
  fill(mask, 19, 2, 4, 2, kDoor);
  fill(mask, 23, 2, 3, 2, kDoorstep);
  fill(mask, 18, 4, 5, 2, kDoorArea);
  return mask;
}

// The inside of an igloo: one arrives at x = start + 15, y = 48 and leaves through the front. Left of
// the arrival spot lies the fire place. A lit fire has no hot rock: warm ground only warms when its
// frame count comes round to exactly 21, and pushing against hot rock counts the same timer on past
// that, so one who walked over warm ground to the rock would stand there and freeze. Instead the
// hot spot runs from in front of the fire to the back of the band (one who stands still on it warms
// every 21 frames; pushing at the back edge warms no one), and a warm strip along the back leads
// right to the way out, which runs down the right side.
Mask igloo_inside(bool fire_place, bool lit) {
  Mask mask{};
  if (lit) {
    fill_oval(mask, 6, 6, 7, 4.5, kWarm);
  } else {
    fill(mask, 0, 0, kColumnWidth, 2, kWall);
  }
  fill(mask, 12, 6, 7, 3, kArrival);
  fill(mask, 19, lit ? 0 : 2, 4, lit ? 9 : 7, kWayOut);
  fill(mask, 11, 9, 12, 2, kWayOut);
  fill(mask, 10, 11, 13, 2, kExit);
  if (lit) {
    fill(mask, 0, 0, 2, 6, kWall);
    fill(mask, 23, 0, 3, 2, kWall);
    fill(mask, 10, 0, 9, 2, kWarm);
    fill(mask, 2, 0, 8, 8, kHotSpot);
  } else if (fire_place) {
    fill(mask, 2, 2, 8, 4, kWall);  // the alcove in the wall
  }
  return mask;
}

// Items are laid only on ground 0, at x = 4k on mask rows 3, 7 and 11. In the last column of a
// screen x = 308 (mask column 22) lies beyond the farthest a vantor walks (304): an item there could
// be seen but never reached. Other rows stay plain ground, where vantors may start.
Mask with_bare_edge(Mask mask) {
  constexpr int kUnreachable = 22;
  for (const int r : {3, 7, 11}) {
    std::uint8_t& value = mask[static_cast<std::size_t>(r * kColumnWidth + kUnreachable)];
    if (value == kGround) value = kBareGround;
  }
  return mask;
}

Mask piece_mask(std::uint16_t level_word) {
  switch (level_word) {
    case piece::kSnowField:
      return Mask{};
    case piece::kPathUp:
    case piece::kPathUpFlagged:
      return path(0, 2, 0, 3);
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
      return path(12, 1, 10, 3);
    case piece::kCrevasse:
      return crevasse();
    case piece::kRocks:
      return rocks();
    case piece::kIgloo:
      return igloo();
    case piece::kFirePlace:
      return igloo_inside(true, false);
    case piece::kIglooExit:
      return igloo_inside(false, false);
    case piece::kFire:
      return igloo_inside(true, true);
  }
  throw std::logic_error("sandbox: no terrain piece for that level word");
}

}  // namespace

Mask mask_of(std::uint16_t level_word) { return with_bare_edge(piece_mask(level_word)); }

}  // namespace nivolt::sandbox
