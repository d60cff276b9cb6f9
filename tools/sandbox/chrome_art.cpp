// The pictures of the play screen's chrome: the clock's digits, the heat meter, the part panel
// with the three rocket parts, and the trail pieces and marks drawn over the island map.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "sandbox/canvas.hpp"
#include "sandbox/offsets.hpp"
#include "sandbox/sprites.hpp"
#include "sandbox/vantor_exe_parts.hpp"

namespace nivolt::sandbox {
namespace {

// --- clock -------------------------------------------------------------------------------------

// A white digit on the clock box's black, one pixel in from the left so the digits stand apart.
Canvas clock_digit(int digit) {
  Canvas c = make_canvas(8, 8, kBlack);
  draw_text(c, 1, 0, std::string(1, static_cast<char>('0' + digit)), kWhite);
  return c;
}

// --- heat meter --------------------------------------------------------------------------------

constexpr int kMeterWidth = 12;
constexpr int kMeterRows = 60;

// An empty glass tube: white walls, black inside, a tick every ten rows. The row between the two
// fills keeps this background, so the level shows as a black line.
Canvas meter_background() {
  Canvas c = make_canvas(kMeterWidth, kMeterRows, kBlack);
  fill_rect(c, 0, 0, 1, kMeterRows, kWhite);
  fill_rect(c, kMeterWidth - 1, 0, 1, kMeterRows, kWhite);
  for (int y = 9; y < kMeterRows; y += 10) set_pixel(c, 1, y, kWhite);
  return c;
}

// The fills cover the inside of the tube and leave its walls and ticks alone.
Canvas meter_fill(std::uint8_t even, std::uint8_t odd) {
  Canvas c = make_canvas(kMeterWidth, 2, kClear);
  dither_rect(c, 2, 0, kMeterWidth - 4, 2, even, odd);
  return c;
}

// --- part panel --------------------------------------------------------------------------------

constexpr int kPanelWidth = 44;  // 11 bytes
constexpr int kPanelRows = 10;

// Slots 0, 1, 2 show the third, second and first rocket part.
constexpr std::array<int, 3> kPartOfSlot = {11, 10, 9};
constexpr std::array<std::uint16_t, 3> kSlotColumn = {8, 4, 0};
constexpr std::array<std::uint16_t, 3> kSlotBottom = {9, 10, 10};

// Black, with the corners of each empty slot marked in cyan.
Canvas part_panel_background() {
  Canvas c = make_canvas(kPanelWidth, kPanelRows, kBlack);
  for (const std::uint16_t column : kSlotColumn) {
    const int left = 4 * column;
    for (const int x : {left, left + 11}) {
      set_pixel(c, x, 0, kCyan);
      set_pixel(c, x, kPanelRows - 1, kCyan);
    }
  }
  return c;
}

// A part taller than the panel loses its top rows, so its bottom stays on the slot's bottom.
Canvas part_picture(int code) {
  const Canvas part = object_picture(code);
  Canvas c = make_canvas(part.width, std::min(part.height, kPanelRows), kClear);
  blit(c, part, 0, c.height - part.height);
  return c;
}

// --- island map --------------------------------------------------------------------------------
// Pieces stand with their bottom on a map band's bottom row; a band is eight rows high and the
// cell's centre lies near pixel 2 of its byte, four rows up.

constexpr int kCentreX = 2;

// A dotted line up from this cell's centre to the centre of the cell behind (eight rows up).
Canvas vertical_low_piece() {
  Canvas c = make_canvas(4, 14, kClear);
  for (int y = 3; y <= 9; y += 2) set_pixel(c, kCentreX, y, kMagenta);
  return c;
}

// A dotted line right from this cell's centre towards the next column's.
Canvas horizontal_low_piece() {
  Canvas c = make_canvas(12, 5, kClear);
  for (int x = kCentreX; x < 12; x += 2) set_pixel(c, x, 1, kMagenta);
  return c;
}

// The far end of a link: a small dot on the cell's centre.
Canvas link_end_piece() {
  Canvas c = make_canvas(8, 5, kClear);
  fill_rect(c, kCentreX - 1, 0, 3, 3, kMagenta);
  return c;
}

// A rocket part lying on the map: a black square with a white heart.
Canvas part_mark() {
  Canvas c = make_canvas(4, 4, kClear);
  frame_rect(c, 0, 0, 4, 4, kBlack);
  fill_rect(c, 1, 1, 2, 2, kWhite);
  return c;
}

// The vantor's own mark: a magenta pin, outlined in black, its point on the cell's centre.
Canvas own_mark() {
  Canvas c = make_canvas(4, 7, kClear);
  fill_rect(c, 0, 0, 4, 4, kBlack);
  fill_rect(c, 1, 1, 2, 2, kMagenta);
  set_pixel(c, 1, 4, kBlack);
  set_pixel(c, 2, 4, kBlack);
  set_pixel(c, kCentreX, 5, kBlack);
  return c;
}

}  // namespace

void place_chrome_pictures(Image& exe) {
  Pool digits = make_pool(exe, "clock digit pictures");
  const Placement digit_table = place(exe, "clock digits");
  for (int d = 0; d < 10; ++d)
    put_u16(digit_table, 2 * static_cast<std::size_t>(d), append(digits, opaque_picture(clock_digit(d))));

  put_bytes(place(exe, "heat pattern A"), 0, masked_sprite(meter_fill(kWhite, kCyan)));
  put_bytes(place(exe, "heat pattern B"), 0, masked_sprite(meter_fill(kMagenta, kBlack)));
  put_bytes(place(exe, "heat meter background"), 0, opaque_picture(meter_background()));

  put_bytes(place(exe, "part panel background"), 0, cga_rows(part_panel_background()));
  Pool parts = make_pool(exe, "part pictures");
  const Placement pictures = place(exe, "part slot pictures");
  const Placement bottoms = place(exe, "part slot bottoms");
  const Placement columns = place(exe, "part slot columns");
  // Each table lists slots 2, 1, 0.
  for (std::size_t slot = 0; slot < kPartOfSlot.size(); ++slot) {
    const std::size_t at = 2 * (kPartOfSlot.size() - 1 - slot);
    put_u16(pictures, at, append(parts, masked_sprite(part_picture(kPartOfSlot[slot]))));
    put_u16(bottoms, at, kSlotBottom[slot]);
    put_u16(columns, at, kSlotColumn[slot]);
  }

  const Placement trail = place(exe, "trail pieces");
  put_bytes(trail, 0, masked_sprite(vertical_low_piece()));
  put_bytes(trail, ds::trail_horizontal_low.offset - ds::trail_vertical_low.offset,
            masked_sprite(horizontal_low_piece()));
  put_bytes(trail, ds::trail_vertical_high.offset - ds::trail_vertical_low.offset, masked_sprite(link_end_piece()));
  put_bytes(trail, ds::trail_horizontal_high.offset - ds::trail_vertical_low.offset, masked_sprite(link_end_piece()));
  put_bytes(place(exe, "part map mark"), 0, masked_sprite(part_mark()));
  put_bytes(place(exe, "own map mark"), 0, masked_sprite(own_mark()));
}

}  // namespace nivolt::sandbox
