/*
 * Draws an island's map from its layout strings and works out where the map's rows and columns lie
 * on the strip that holds it. The picture is layered: sea with waves, the land's oval, a small
 * sign for each layout character, then the coast. The two position tables use the same column and
 * band geometry as the drawing, so a change to that geometry moves both together.
 */
#include "sandbox/island_map.hpp"

#include <cmath>

#include "sandbox/island_layout.hpp"
#include "sandbox/offsets.hpp"
#include "sandbox/screen_layout.hpp"

namespace nivolt::sandbox {
namespace {

constexpr int kWidth = kMapRowBytes * 4;

// Multiplying before dividing spreads the rounding over the columns, and column k ends exactly
// where k + 1 begins.
int column_left(int k) { return kMapLeft + kMapColumnsWidth * k / kColumns; }
// Screen 8 gets the topmost band and screen 0 the fifth, four bands further down.
int band_top(int screen) { return kMapFirstBandRow + (4 - screen / 2) * kMapBandRows; }

// Each island has its own coast: an oval whose edge wobbles by the island's number.
bool on_land(int island, int x, int y) {
  const double dx = (x + 0.5 - kWidth / 2.0) / (kWidth / 2.0 + 1);
  const double dy = (y + 0.5 - kMapRows / 2.0) / (kMapRows / 2.0 + 1);
  const double angle = std::atan2(dy, dx);
  // Whole multiples of the angle keep the edge unbroken where atan2 jumps from pi to -pi.
  const double wobble = 0.12 * std::sin(3 * angle + island) + 0.07 * std::sin(5 * angle + 2.0 * island);
  return dx * dx * 0.55 + dy * dy < 1.0 + wobble;
}

void draw_cell(Canvas& map, char column, int x0, int x1, int y0) {
  const int mid = (x0 + x1) / 2;
  switch (column) {
    case '^':
      for (int y = y0; y < y0 + 4; y += 2) set_pixel(map, mid, y, kBlack);
      break;
    case 'v':
      // These dots run to the band's end, and a '^' in the same column of the band below carries
      // them on as one trail.
      for (int y = y0 + 4; y < y0 + kMapBandRows; y += 2) set_pixel(map, mid, y, kBlack);
      break;
    case 'I':
      fill_ellipse(map, mid + 0.5, y0 + 5, 3, 3, kMagenta);
      set_pixel(map, mid + 1, y0 + 5, kBlack);
      break;
    case '=':
      dither_rect(map, x0 + 1, y0 + 2, x1 - x0 - 2, 4, kCyan, kWhite);
      break;
    case '~':
      fill_ellipse(map, mid + 0.5, y0 + 4, 3, 2, kCyan);
      set_pixel(map, mid, y0 + 4, kBlack);
      break;
    case '/':
      draw_line(map, x0 + 1, y0 + 1, x1 - 2, y0 + kMapBandRows - 2, kBlack);
      break;
    case 'R':
      fill_rect(map, x0 + 1, y0 + 1, 3, 3, kBlack);
      set_pixel(map, x0 + 2, y0 + 2, kMagenta);
      set_pixel(map, x1 - 2, y0 + 5, kMagenta);
      break;
  }
}

}  // namespace

Canvas island_map_picture(int island) {
  Canvas map = make_canvas(kWidth, kMapRows, kCyan);
  for (int y = 0; y < kMapRows; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (on_land(island, x, y)) {
        set_pixel(map, x, y, kWhite);
      } else if ((x * 5 + y * 3) % 17 == 0) {
        set_pixel(map, x, y, kWhite);  // waves
      }
    }
  }
  // Islands count from 0 here; a number outside the table makes at() throw.
  const IslandLayout& layout = island_layout(island);
  for (int screen = 0; screen <= 8; screen += 2) {
    const auto row = layout.screens_back_to_front[static_cast<std::size_t>(4 - screen / 2)];
    for (int k = 0; k < kColumns; ++k) {
      draw_cell(map, row[static_cast<std::size_t>(k)], column_left(k), column_left(k + 1), band_top(screen));
    }
  }
  // The coast drawn last, so nothing on the land hides it.
  for (int y = 0; y < kMapRows; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool land = on_land(island, x, y);
      // Neighbours beyond the picture go through the same formula, so land running past the edge
      // gets no outline there.
      if (land && (!on_land(island, x - 1, y) || !on_land(island, x + 1, y) || !on_land(island, x, y - 1) ||
                   !on_land(island, x, y + 1))) {
        set_pixel(map, x, y, kBlack);
      }
    }
  }
  return map;
}

Bytes island_block(int island) { return opaque_picture(island_map_picture(island)); }

std::array<std::uint16_t, 5> map_row_y() {
  std::array<std::uint16_t, 5> y{};
  for (int screen = 0; screen <= 8; screen += 2) {
    // Index 0 is the front screen; the value is the row just below its band.
    y[static_cast<std::size_t>(screen / 2)] =
        static_cast<std::uint16_t>(kMapStripTop + band_top(screen) + kMapBandRows);
  }
  return y;
}

std::array<std::uint16_t, 6> map_column_x() {
  std::array<std::uint16_t, 6> x{};
  for (int pair = 0; pair < 6; ++pair) {
    // The centre of a pair is the border between its two columns: pair 0 gives the left edge of
    // column 1.
    const int centre = kMapLeft + kMapColumnsWidth * (2 * pair + 1) / kColumns;
    x[static_cast<std::size_t>(pair)] = static_cast<std::uint16_t>(kMapStripColumn + (centre - 2) / 4);
  }
  return x;
}

}  // namespace nivolt::sandbox
