// Pictures of the things that lie in the object bands, and of the rocket.

#include <stdexcept>

#include "sandbox/sprites.hpp"

namespace nivolt::sandbox {
namespace {

// Whatever a picture leaves unpainted stays kClear, which is how the shapes below keep their
// irregular outlines.
Canvas clear_canvas(int width, int height) { return make_canvas(width, height, kClear); }

// A filled ellipse with a black rim one pixel wide.
void outlined_ellipse(Canvas& c, double cx, double cy, double rx, double ry, std::uint8_t colour) {
  fill_ellipse(c, cx, cy, rx, ry, kBlack);
  // Shrinking both radii by one leaves the first ellipse visible as the rim, so both radii must be
  // greater than 1.
  fill_ellipse(c, cx, cy, rx - 1, ry - 1, colour);
}

void outlined_box(Canvas& c, int x, int y, int w, int h, std::uint8_t colour) {
  fill_rect(c, x, y, w, h, colour);
  // The frame goes on last and lies within w x h, so the box keeps its stated size and the colour
  // shows only inside the border.
  frame_rect(c, x, y, w, h, kBlack);
}

Canvas plunger(bool white) {
  Canvas c = clear_canvas(12, 10);
  fill_rect(c, 2, 0, 8, 2, kBlack);
  fill_rect(c, 5, 2, 2, 3, kBlack);
  outlined_box(c, 1, 5, 10, 5, white ? kWhite : kBlack);
  // On the black plunger the box and its border merge, so a magenta stripe is what gives it
  // detail.
  if (!white) fill_rect(c, 2, 7, 8, 1, kMagenta);
  return c;
}

Canvas saw() {
  Canvas c = clear_canvas(16, 8);
  outlined_box(c, 0, 2, 12, 5, kMagenta);
  // The blade ends at row 6, so these teeth hang just below it, on the last row of the canvas.
  for (int x = 0; x < 12; x += 2) set_pixel(c, x, 7, kBlack);
  outlined_box(c, 11, 1, 5, 6, kWhite);
  fill_rect(c, 13, 3, 1, 2, kBlack);
  return c;
}

Canvas bucket(bool white) {
  Canvas c = clear_canvas(12, 10);
  for (int y = 3; y < 10; ++y) {
    // The sides step inward every three rows: inset 0 for rows 3..5, 1 for rows 6..8 and 2 for row
    // 9, where the base line drawn later covers the narrowest step.
    const int inset = (y - 3) / 3;
    fill_rect(c, 1 + inset, y, 10 - 2 * inset, 1, white ? kWhite : kBlack);
    set_pixel(c, 1 + inset, y, kBlack);
    set_pixel(c, 10 - inset, y, kBlack);
  }
  fill_rect(c, 1, 3, 10, 1, white ? kBlack : kMagenta);
  fill_rect(c, 2, 9, 8, 1, kBlack);
  draw_line(c, 2, 3, 5, 0, kBlack);
  draw_line(c, 6, 0, 9, 3, kBlack);
  return c;
}

Canvas ice_pick() {
  Canvas c = clear_canvas(12, 12);
  draw_line(c, 2, 11, 7, 3, kBlack);
  draw_line(c, 3, 11, 8, 3, kMagenta);
  // Drawn after the handle so that its border covers the handle's upper end. Row 0 stays empty
  // because the kit panel cuts off this picture's top row.
  outlined_box(c, 3, 1, 9, 3, kWhite);
  set_pixel(c, 11, 4, kBlack);
  return c;
}

Canvas snowshoes() {
  Canvas c = clear_canvas(16, 6);
  for (int shoe = 0; shoe < 2; ++shoe) {
    outlined_ellipse(c, 4 + shoe * 8, 3, 4, 3, kWhite);
    draw_line(c, 2 + shoe * 8, 1, 6 + shoe * 8, 5, kMagenta);
    draw_line(c, 2 + shoe * 8, 5, 6 + shoe * 8, 1, kMagenta);
  }
  return c;
}

Canvas dynamite() {
  Canvas c = clear_canvas(12, 8);
  // Sticks are 4 wide but only 3 apart, so neighbours share a black border column: 1..4, 4..7,
  // 7..10.
  for (int stick = 0; stick < 3; ++stick) outlined_box(c, 1 + stick * 3, 2, 4, 6, kMagenta);
  draw_line(c, 5, 2, 7, 0, kBlack);
  fill_rect(c, 8, 0, 2, 1, kWhite);
  set_pixel(c, 9, 1, kWhite);
  return c;
}

Canvas gyroscope() {
  Canvas c = clear_canvas(12, 10);
  outlined_ellipse(c, 6, 5, 6, 5, kWhite);
  outlined_ellipse(c, 6, 5, 3.5, 3, kMagenta);
  fill_rect(c, 5, 0, 2, 10, kBlack);
  return c;
}

Canvas fuel_canister() {
  Canvas c = clear_canvas(12, 11);
  outlined_box(c, 1, 2, 10, 9, kMagenta);
  draw_line(c, 2, 3, 9, 9, kBlack);
  outlined_box(c, 7, 0, 4, 3, kWhite);
  fill_rect(c, 2, 0, 4, 1, kBlack);
  return c;
}

Canvas punch_card() {
  Canvas c = clear_canvas(12, 8);
  outlined_box(c, 0, 0, 12, 8, kWhite);
  set_pixel(c, 1, 1, kBlack);
  // The two remainders scatter the holes without a table: (2,2), (7,3), (3,4), (8,5), (4,2),
  // (9,3), all clear of the card's border.
  for (int hole = 0; hole < 6; ++hole) set_pixel(c, 2 + (hole * 5) % 9, 2 + hole % 4, kBlack);
  return c;
}

Canvas briefcase() {
  Canvas c = clear_canvas(16, 10);
  frame_rect(c, 5, 0, 6, 3, kBlack);
  outlined_box(c, 0, 2, 16, 8, kMagenta);
  fill_rect(c, 7, 4, 2, 2, kWhite);
  fill_rect(c, 1, 6, 14, 1, kBlack);
  return c;
}

Canvas ice_patch() {
  Canvas c = clear_canvas(16, 4);
  fill_ellipse(c, 8, 2, 8, 2, kCyan);
  fill_rect(c, 5, 1, 4, 1, kWhite);
  return c;
}

Canvas hole() {
  Canvas c = clear_canvas(16, 4);
  fill_ellipse(c, 8, 2, 8, 2, kCyan);
  // The smaller black ellipse leaves a cyan edge of the same outline as the ice patch, wider at
  // the ends than above and below.
  fill_ellipse(c, 8, 2, 6.5, 1.5, kBlack);
  return c;
}

Canvas hatch_cover(bool open) {
  Canvas c = clear_canvas(24, 5);
  outlined_box(c, 0, 0, 24, 5, open ? kBlack : kMagenta);
  if (open) {
    // This frame sits one pixel inside the black border, leaving a black slot in the middle as the
    // opening.
    frame_rect(c, 1, 1, 22, 3, kMagenta);
    return c;
  }
  for (int x = 2; x < 22; x += 4) draw_line(c, x, 3, x + 2, 1, kBlack);
  set_pixel(c, 2, 2, kWhite);
  set_pixel(c, 21, 2, kWhite);
  return c;
}

Canvas polar_bear() {
  Canvas c = clear_canvas(40, 20);
  outlined_ellipse(c, 22, 10, 14, 7, kWhite);  // body
  outlined_ellipse(c, 8, 7, 6, 5, kWhite);     // head, facing left
  // Body, head and snout overlap, so their order matters: each later ellipse covers part of the
  // rim before it and appears in front.
  outlined_ellipse(c, 3, 8, 3, 2, kWhite);     // snout
  set_pixel(c, 1, 8, kBlack);
  set_pixel(c, 7, 5, kBlack);
  fill_rect(c, 9, 2, 2, 2, kBlack);  // ear
  // The extra 2 pixels from the third leg on split the legs into pairs, starting at columns 12,
  // 18, 26 and 32; the last one ends at column 36, within the canvas.
  for (int leg = 0; leg < 4; ++leg) outlined_box(c, 12 + leg * 6 + (leg > 1 ? 2 : 0), 13, 5, 7, kWhite);
  return c;
}

Canvas pebble(std::uint8_t colour) {
  Canvas c = clear_canvas(8, 4);
  outlined_ellipse(c, 4, 2, 4, 2, colour);
  return c;
}

}  // namespace

// Codes 1..12 are the item numbers the kit tables use, so the panel's tool list can pass them
// straight in. Of the paired codes, 1 and 4 are vantor 1's white tools, 2 and 5 vantor 2's black
// ones.
Canvas object_picture(int code) {
  switch (code) {
    case 1:
    case 2:
      return plunger(code == 1);
    case 3:
      return saw();
    case 4:
    case 5:
      return bucket(code == 4);
    case 6:
      return ice_pick();
    case 7:
      return snowshoes();
    case 8:
      return dynamite();
    case 9:
      return gyroscope();
    case 10:
      return fuel_canister();
    case 11:
      return punch_card();
    case 12:
      return briefcase();
    case 13:
      return ice_patch();
    case 14:
      return hole();
    case 15:
    case 16:
      return hatch_cover(code == 16);
    case 17:
      return polar_bear();
    case 18:
      return pebble(kMagenta);
    case 19:
      return pebble(kBlack);
  }
  // Code 0 and anything above 19 end here, so a wrong table entry stops the generator rather than
  // yielding an empty picture.
  throw std::logic_error("sandbox: no picture for that object code");
}

Canvas mound_picture() {
  Canvas c = clear_canvas(16, 8);
  // The centre lies on the canvas's lower edge, so only the upper half of each ellipse remains and
  // the mound stands flat on the ground.
  fill_ellipse(c, 8, 8, 8, 7, kBlack);
  fill_ellipse(c, 8, 8, 7, 6, kWhite);
  for (int x = 9; x < 15; x += 2) set_pixel(c, x, 5 + (x % 3), kCyan);
  return c;
}

Canvas snowball_picture() {
  Canvas c = clear_canvas(8, 6);
  outlined_ellipse(c, 4, 3, 3.5, 3, kWhite);
  set_pixel(c, 5, 4, kCyan);
  return c;
}

Canvas rocket_picture() {
  Canvas c = clear_canvas(24, 50);
  for (int y = 0; y < 12; ++y) {  // the nose
    // The half-width grows from 1 at the tip to 6 at row 11, where the nose is 12 pixels wide and
    // meets the body at columns 6..17.
    const int half = 1 + y * 5 / 11;
    fill_rect(c, 12 - half, y, 2 * half, 1, y < 4 ? kMagenta : kWhite);
    set_pixel(c, 12 - half, y, kBlack);
    set_pixel(c, 11 + half, y, kBlack);
  }
  outlined_box(c, 6, 11, 12, 34, kWhite);
  fill_rect(c, 7, 20, 10, 2, kMagenta);
  fill_rect(c, 7, 30, 10, 2, kMagenta);
  outlined_ellipse(c, 12, 15.5, 3, 3, kCyan);
  for (int y = 36; y < 48; ++y) {  // fins
    // Each fin widens by a pixel every two rows; at row 47 the reach is 5, which touches columns 0
    // and 23, the full canvas width.
    const int reach = (y - 36) / 2;
    fill_rect(c, 5 - reach, y, reach + 1, 1, kMagenta);
    fill_rect(c, 18, y, reach + 1, 1, kMagenta);
  }
  outlined_box(c, 7, 42, 10, 8, kBlack);  // the seat the rider picture fills
  return c;
}

Canvas flame_picture(int phase) {
  Canvas c = clear_canvas(8, 28);
  // A higher phase moves the top of the flame down by 1 and its bottom by 3, so the flame grows
  // longer as it sinks.
  fill_ellipse(c, 4, 8 + phase * 2, 4, 9 + phase, kMagenta);
  fill_ellipse(c, 4, 7 + phase, 2, 6, kWhite);
  for (int y = 18 + phase; y < 28; y += 3) set_pixel(c, 2 + (y + phase) % 4, y, kWhite);
  return c;
}

Bytes rider_picture(int vantor) {
  Canvas c = make_canvas(8, 8, kBlack);
  // Vantor 2's hood is black on black, so only the white face shows; vantor 1 gets a magenta ring
  // around it.
  fill_ellipse(c, 4, 4, 4, 4, vantor == 0 ? kMagenta : kBlack);
  fill_ellipse(c, 4, 4.5, 2.5, 2.5, kWhite);
  set_pixel(c, 3, 4, kBlack);
  set_pixel(c, 5, 4, kBlack);
  // The header gives 8 rows of 2 bytes, since a CGA byte holds four pixels; it must change with
  // the canvas size. With the 16 picture bytes the block is 18 long.
  Bytes bytes = {8, 2};
  const Bytes rows = cga_rows(c);
  bytes.insert(bytes.end(), rows.begin(), rows.end());
  return bytes;
}

}  // namespace nivolt::sandbox
