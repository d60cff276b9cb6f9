#include "sandbox/plates.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "sandbox/pieces.hpp"

namespace nivolt::sandbox {
namespace {

constexpr int kWidth = kColumnWidth * 4;  // 104 pixels
constexpr int kHorizonRow = 28;
// A vantor at x is drawn with its feet about 3 bytes right of x, as objects at entry e are drawn
// from byte 2e + 3: so byte b of a plate shows mask column b - 3, and every picture of a feature is
// drawn 12 pixels right of its mask columns.
constexpr int kFeetOffset = 3;

// --- ground textures, by terrain value ------------------------------------------------------------
// Every texture is a function of the plate's pixel position, so neighbouring plates join up.

std::uint8_t snow(int x, int y) { return (x * 7 + y * 13) % 37 == 0 ? kCyan : kWhite; }
std::uint8_t trodden(int x, int y) { return x % 4 == 1 && y % 2 == 0 ? kCyan : kWhite; }
std::uint8_t inside_floor(int x, int y) { return (x + y) % 4 == 0 ? kCyan : kWhite; }
std::uint8_t rock(int x, int y) { return (x + y) % 3 == 0 ? kMagenta : kBlack; }

std::uint8_t ice_brick(int x, int y) {
  const int course = y / 6;
  const int shifted = x + (course % 2) * 13;
  if (y % 6 == 5 || shifted % 26 == 25) return kCyan;
  return shifted % 26 == 24 && y % 6 == 4 ? kMagenta : kWhite;
}

std::uint8_t ground(std::uint8_t value, int x, int y, bool indoors, bool under_dome) {
  using namespace terrain;
  switch (value) {
    case kGround:
    case kBareGround:
    case kArrival:
    case kRockOnLeft:
    case kRockOnRight:
      return indoors ? inside_floor(x, y) : snow(x, y);
    case kTrodden:
    case kDoorArea:
      return trodden(x, y);
    case kHardIce:
      return (x + y) % 2 == 0 ? kCyan : kWhite;
    case kIce:
      return (x - 2 * y) % 13 == 0 ? kWhite : kCyan;
    case kSlush:
      return (x + y) % 2 == 0 || (x * 3 + y) % 7 == 0 ? kCyan : kWhite;
    case kVoid:
      return (x + 3 * y) % 9 == 0 ? kCyan : kBlack;
    case kDeepWater:
    case kDoor:
    case kExit:
      return kBlack;
    case kWall:
      return indoors ? ice_brick(x, y) : under_dome ? snow(x, y) : rock(x, y);
    case kHotRock:
      return (x + y) % 3 == 0 ? kWhite : kMagenta;
    case kIcicleSpot:
      return x % 6 == 2 && y % 4 < 2 ? kCyan : kWhite;
    case kWarm:
      return (x * 3 + y * 5) % 11 == 0 ? kMagenta : indoors ? inside_floor(x, y) : snow(x, y);
    case kHotSpot:
      return (x + y) % 2 == 0 ? kMagenta : kWhite;
    case kWayOut:
      return x % 3 == 0 ? kCyan : kWhite;
  }
  return kWhite;
}

// --- what stands behind the walkable band -----------------------------------------------------------

// A high peak and a low one per plate; between peaks the ridge is at the same height everywhere, so
// every outdoor plate meets its neighbours.
int mountain_top(int x) {
  const int from_peak = std::abs(x % 52 - 26);
  const int height = x % 104 < 52 ? 15 : 10;
  return 23 - height * (26 - from_peak) / 26;
}

void outdoor_backdrop(Canvas& plate, std::uint16_t level_word) {
  for (int x = 0; x < kWidth; ++x) {
    const int top = mountain_top(x);
    for (int y = 0; y < kGroundTopRow; ++y) {
      std::uint8_t colour = kCyan;
      if (y == top) {
        colour = kBlack;
      } else if (y > top && y < kHorizonRow) {
        const bool shaded = x % 52 > 26 && y > top + 1 && (x + y) % 2 == 0;
        colour = shaded ? kMagenta : kWhite;
      } else if (y == kHorizonRow) {
        colour = kCyan;
      } else if (y > kHorizonRow) {
        colour = snow(x, y);
      }
      set_pixel(plate, x, y, colour);
    }
  }
  const int cloud_x = 14 + (level_word * 17) % 70;
  fill_ellipse(plate, cloud_x, 4, 7, 2, kWhite);
  fill_ellipse(plate, cloud_x + 6, 3, 5, 2, kWhite);
}

void inside_backdrop(Canvas& plate) {
  for (int y = 0; y < kGroundTopRow; ++y) {
    for (int x = 0; x < kWidth; ++x) set_pixel(plate, x, y, ice_brick(x, y));
  }
}

// The igloo's walls are the dome drawn over the ground, so under it the ground stays snow.
void ground_band(Canvas& plate, std::uint16_t level_word) {
  const Mask mask = mask_of(level_word);
  const bool indoors = is_indoor_piece(level_word);
  for (int y = kGroundTopRow; y < kPlateRows; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int column = std::clamp(x / 4 - kFeetOffset, 0, kColumnWidth - 1);
      const std::uint8_t value = mask_value(mask, column, (y - kGroundTopRow) / 2);
      set_pixel(plate, x, y, ground(value, x, y, indoors, level_word == piece::kIgloo));
    }
  }
}

// --- features -------------------------------------------------------------------------------------

// Boulders whose tops rise above row `base` in the pixel columns [x0, x1).
void boulders(Canvas& plate, int x0, int x1, int base, int bottom) {
  for (int x = x0; x < x1; ++x) {
    const int top = base + std::abs(x % 14 - 7) / 2;
    for (int y = top; y <= bottom; ++y) set_pixel(plate, x, y, y == top ? kBlack : rock(x, y));
  }
}

void flag_pole(Canvas& plate, int x, std::uint8_t flag) {
  fill_rect(plate, x, 16, 2, 20, kBlack);
  for (int row = 0; row < 5; ++row) fill_rect(plate, x + 2, 16 + row, 5 - std::abs(row - 2) * 2, 1, flag);
}

void path_up(Canvas& plate, bool flagged) {
  boulders(plate, 0, 40, 26, 37);
  boulders(plate, 80, kWidth, 26, 37);
  for (int y = kHorizonRow + 1; y < kGroundTopRow; ++y) {
    const int inset = (kGroundTopRow - y) * 8 / 6;
    for (int x = 44 + inset; x < 76 - inset; ++x) set_pixel(plate, x, y, flagged ? kCyan : trodden(x, y));
  }
  flag_pole(plate, 40, flagged ? kMagenta : kCyan);
  flag_pole(plate, 76, flagged ? kMagenta : kCyan);
}

void down_arrow(Canvas& plate, int x, int y) {
  fill_rect(plate, x + 4, y + 7, 2, 10, kBlack);  // the post
  fill_rect(plate, x, y, 10, 8, kMagenta);
  frame_rect(plate, x, y, 10, 8, kBlack);
  fill_rect(plate, x + 4, y + 1, 2, 3, kWhite);
  fill_rect(plate, x + 2, y + 4, 6, 1, kWhite);
  fill_rect(plate, x + 3, y + 5, 4, 1, kWhite);
  fill_rect(plate, x + 4, y + 6, 2, 1, kWhite);
}

void path_down(Canvas& plate) {
  boulders(plate, 0, 40, 53, 57);
  boulders(plate, 80, kWidth, 53, 57);
  down_arrow(plate, 22, 36);
}

void pond_floe(Canvas& plate) { fill_ellipse(plate, 62, 47, 5, 2, kWhite); }

// A pile of boulders at the back left, snow on their tops, icicles hanging from their front edge;
// steam over the hot spring in front.
void rock_face(Canvas& plate) {
  struct Boulder {
    double cx, cy, rx, ry;
  };
  constexpr std::array<Boulder, 3> kBoulders = {{{14, 30, 15, 17}, {38, 27, 15, 20}, {62, 36, 10, 8}}};
  auto is_rock = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= 72 || y > (x < 64 ? 41 : 37)) return false;
    for (const Boulder& b : kBoulders) {
      const double dx = (x + 0.5 - b.cx) / b.rx;
      const double dy = (y + 0.5 - b.cy) / b.ry;
      if (dx * dx + dy * dy <= 1.0) return true;
    }
    return false;
  };
  for (int y = 0; y < kPlateRows; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!is_rock(x, y)) continue;
      const bool edge = !is_rock(x - 1, y) || !is_rock(x + 1, y) || !is_rock(x, y - 1);
      const bool snow_cap = !is_rock(x, y - 2) || !is_rock(x, y - 3);
      set_pixel(plate, x, y, edge ? kBlack : snow_cap ? kWhite : rock(x, y));
    }
  }
  for (int x = 4; x < 62; x += 5) {
    const int length = 2 + (x * 7) % 3;
    for (int y = 42; y < 42 + length; ++y) set_pixel(plate, x, y, y + 1 == 42 + length ? kCyan : kWhite);
  }
  for (int wisp = 0; wisp < 3; ++wisp) {
    for (int step = 0; step < 6; ++step) {
      set_pixel(plate, 74 + wisp * 7 + (step % 2), 46 - step * 2, kWhite);
      set_pixel(plate, 74 + wisp * 7 + (step % 2), 45 - step * 2, kCyan);
    }
  }
}

// The dome over mask columns 1..18 and its entrance on the right, whose black door is mask
// columns 19..22 (bytes 22..25).
void igloo_dome(Canvas& plate) {
  auto in_oval = [](int x, int y, double cx, double rx, double ry) {
    const double dx = (x + 0.5 - cx) / rx;
    const double dy = (y + 0.5 - 41.5) / ry;
    return y <= 41 && dx * dx + dy * dy <= 1.0;
  };
  auto in_igloo = [&](int x, int y) { return in_oval(x, y, 52, 37, 27.5) || in_oval(x, y, 95, 10, 10); };
  for (int y = 0; y < kPlateRows; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!in_igloo(x, y)) continue;
      const bool edge = !in_igloo(x - 1, y) || !in_igloo(x + 1, y) || !in_igloo(x, y - 1);
      const int course = (41 - y) / 5;
      const bool joint = (41 - y) % 5 == 4 || (x + (course % 2) * 5) % 10 == 0;
      set_pixel(plate, x, y, edge ? kBlack : joint ? kCyan : kWhite);
    }
  }
  fill_ellipse(plate, 96, 37, 5, 4, kBlack);
  fill_rect(plate, 91, 37, 10, 5, kBlack);
}

// An alcove in the wall (mask columns 14..21, bytes 17..24) with a ring of stones and logs in front of it.
void fire_pit(Canvas& plate, bool lit) {
  fill_ellipse(plate, 84, 26, 16, 9, kBlack);
  fill_rect(plate, 68, 26, 32, 16, kBlack);
  if (lit) {
    fill_ellipse(plate, 84, 33, 10, 10, kMagenta);
    fill_ellipse(plate, 84, 37, 5, 6, kWhite);
  }
  draw_line(plate, 74, 42, 94, 39, kMagenta);
  draw_line(plate, 74, 39, 94, 42, kMagenta);
  for (int stone = 0; stone < 7; ++stone) {
    fill_ellipse(plate, 71 + stone * 4.5, 44, 2.5, 2, kBlack);
    fill_ellipse(plate, 71 + stone * 4.5, 44, 1.5, 1, kWhite);
  }
}

void way_out(Canvas& plate) { fill_ellipse(plate, 74, 59, 23, 5, kBlack); }

void ice_wall(Canvas& plate) {
  for (int y = 0; y < kPlateRows; ++y) {
    for (int x = 0; x < kWidth; ++x) set_pixel(plate, x, y, ice_brick(x, y));
  }
}

}  // namespace

Canvas plate_picture(std::uint16_t level_word) {
  Canvas plate = make_canvas(kWidth, kPlateRows, kWhite);
  const bool indoors = is_indoor_piece(level_word);
  if (level_word == piece::kIceWall) {
    ice_wall(plate);
    return plate;
  }
  if (indoors) {
    inside_backdrop(plate);
  } else {
    outdoor_backdrop(plate, level_word);
  }
  ground_band(plate, level_word);
  switch (level_word) {
    case piece::kPathUp:
    case piece::kPathUpFlagged:
      path_up(plate, level_word == piece::kPathUpFlagged);
      break;
    case piece::kPathDown:
      path_down(plate);
      break;
    case piece::kPond:
      pond_floe(plate);
      break;
    case piece::kRocks:
      rock_face(plate);
      break;
    case piece::kIgloo:
      igloo_dome(plate);
      break;
    case piece::kFirePlace:
    case piece::kFire:
      fire_pit(plate, level_word == piece::kFire);
      break;
    case piece::kIglooExit:
      way_out(plate);
      break;
  }
  return plate;
}

Bytes plate_bytes(std::uint16_t level_word) { return cga_rows(plate_picture(level_word)); }

}  // namespace nivolt::sandbox
