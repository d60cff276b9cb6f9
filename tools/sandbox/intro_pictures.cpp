// The intro's pictures: the first card (QUOR.PIC, shown in palette 0), the title (TITLE.DAT), the
// three text pages and the figures that move over the title. Card and title are 200 rows of 80
// bytes, rows in order; a text page is a header "6P" (54 rows, 80 bytes) and a strip of text 54
// rows high.
//
// The title leaves plain snow wherever the scene's objects move: objects without a mask carry
// plain snow around them, so wherever they have been the snow looks untouched.

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "sandbox/canvas.hpp"
#include "sandbox/intro_art.hpp"
#include "sandbox/sandbox.hpp"

namespace nivolt::sandbox {
namespace {

constexpr int kTextRows = 54;

void centred_text(Canvas& c, int y, std::string_view text, std::uint8_t colour, int scale) {
  draw_text(c, (c.width - text_width(text, scale)) / 2, y, text, colour, scale);
}

void six_armed_flake(Canvas& c, int cx, int cy, int radius, std::uint8_t colour) {
  for (int arm = 0; arm < 6; ++arm) {
    const double angle = arm * 3.14159265358979 / 3;
    const int x = cx + static_cast<int>(std::lround(radius * std::cos(angle)));
    const int y = cy + static_cast<int>(std::lround(radius * std::sin(angle)));
    draw_line(c, cx, cy, x, y, colour);
    const int bx = cx + static_cast<int>(std::lround(radius * 0.6 * std::cos(angle)));
    const int by = cy + static_cast<int>(std::lround(radius * 0.6 * std::sin(angle)));
    for (const double side : {-0.5, 0.5}) {
      draw_line(c, bx, by, bx + static_cast<int>(std::lround(radius * 0.3 * std::cos(angle + side))),
                by + static_cast<int>(std::lround(radius * 0.3 * std::sin(angle + side))), colour);
    }
  }
}

// The snow is plain white, so that objects drawn with their own snow around them blend in.
std::uint8_t snow(int, int) { return kWhite; }

// A front view of an igloo standing on the snow line `base`: a dome of staggered ice blocks with a
// dark arched doorway in the middle.
void igloo(Canvas& c, int cx, int base, int rx, int ry) {
  fill_ellipse(c, cx, base, rx + 1, ry + 1, kBlack);
  fill_ellipse(c, cx, base, rx, ry, kWhite);
  for (int y = base - ry; y < base; ++y) {
    const int course = (base - y) / 6;
    for (int x = cx - rx; x <= cx + rx; ++x) {
      if (pixel(c, x, y) != kWhite) continue;
      const bool joint = (base - y) % 6 == 0 || (x - cx + 100 + course * 5) % 10 == 0;
      if (joint) set_pixel(c, x, y, kCyan);
    }
  }
  fill_ellipse(c, cx, base, rx / 4 + 1, ry / 2 + 1, kCyan);  // the doorway's rim of blocks
  fill_ellipse(c, cx, base, rx / 4, ry / 2, kBlack);
  for (int y = base; y <= base + ry + 1; ++y) {  // only the half above the snow shows
    for (int x = cx - rx - 1; x <= cx + rx + 1; ++x) set_pixel(c, x, y, snow(x, y));
  }
  draw_line(c, cx - rx - 4, base, cx + rx + 4, base, kCyan);
}

// A little rocket on its launch pad, nose up, its bottom at `base`.
void rocket_on_pad(Canvas& c, int cx, int base) {
  fill_rect(c, cx - 16, base, 33, 5, kMagenta);  // the pad
  frame_rect(c, cx - 16, base, 33, 5, kBlack);
  for (int x = cx - 12; x < cx + 14; x += 8) draw_line(c, x, base + 3, x + 4, base + 1, kBlack);
  const int top = base - 34;
  for (int y = top; y < base - 2; ++y) {  // body, narrowing into the nose
    const int half = std::min(5, (y - top) / 2);
    draw_line(c, cx - half, y, cx + half, y, kWhite);
    set_pixel(c, cx - half - 1, y, kBlack);
    set_pixel(c, cx + half + 1, y, kBlack);
  }
  for (int i = 0; i < 8; ++i) {  // fins
    draw_line(c, cx - 6 - i / 2, base - 10 + i, cx - 6, base - 10 + i, kMagenta);
    draw_line(c, cx + 6, base - 10 + i, cx + 6 + i / 2, base - 10 + i, kMagenta);
  }
  fill_rect(c, cx - 5, base - 3, 11, 2, kBlack);          // the nozzle
  fill_ellipse(c, cx + 0.5, top + 16, 2.5, 2.5, kBlack);  // the window
  fill_ellipse(c, cx + 0.5, top + 16, 1.5, 1.5, kCyan);
  draw_line(c, cx - 5, base - 12, cx + 5, base - 12, kMagenta);  // a stripe
}

// A hangar of ice blocks with a flat snowy roof, a sign board and a dark doorway; the vantors walk
// behind its walls (x 124..175).
void hangar(Canvas& c, HangarSign sign) {
  constexpr int left = 124, width = 52, top = 100, bottom = 140;
  fill_rect(c, left, top, width, bottom - top + 1, kWhite);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x < left + width; ++x) {
      const int course = (y - top) / 6;
      if ((y - top) % 6 == 0 || (x - left + course * 6) % 12 == 0) set_pixel(c, x, y, kCyan);
    }
  }
  frame_rect(c, left, top, width, bottom - top + 1, kBlack);
  fill_rect(c, left - 1, top - 3, width + 2, 3, kWhite);  // snow on the roof
  draw_line(c, left - 1, top - 4, left + width, top - 4, kBlack);
  fill_rect(c, 140, 126, 20, 15, kBlack);  // the doorway
  fill_ellipse(c, 149.5, 126, 10, 4, kBlack);
  fill_rect(c, 129, 105, 42, 17, sign == HangarSign::Blank ? kCyan : kMagenta);
  frame_rect(c, 128, 104, 44, 19, kBlack);
  if (sign == HangarSign::Set) draw_text(c, 150 - text_width("SET", 2) / 2, 107, "SET", kWhite, 2);
  if (sign == HangarSign::Go) draw_text(c, 151 - text_width("GO!", 2) / 2, 107, "GO!", kWhite, 2);
}

// A little penguin standing with its feet on row `base`.
void penguin(Canvas& c, int cx, int base) {
  fill_ellipse(c, cx, base - 9, 7, 9, kBlack);
  fill_ellipse(c, cx, base - 8, 4.5, 7, kWhite);
  fill_ellipse(c, cx, base - 19, 5, 5, kBlack);
  set_pixel(c, cx - 2, base - 20, kWhite);
  set_pixel(c, cx + 2, base - 20, kWhite);
  fill_rect(c, cx - 1, base - 18, 3, 2, kMagenta);  // the beak
  fill_rect(c, cx - 5, base, 4, 1, kMagenta);       // the feet
  fill_rect(c, cx + 2, base, 4, 1, kMagenta);
}

// The title's scene below its top strip: sky, clouds and mountains, the ice plain, and the snow
// with the hangar, two crevasses, two penguins, an igloo and a rocket on its pad.
void title_scene(Canvas& c, HangarSign sign) {
  fill_rect(c, 0, 54, 320, 146, kCyan);
  fill_ellipse(c, 60, 64, 16, 4, kWhite);
  fill_ellipse(c, 230, 70, 22, 5, kWhite);
  fill_ellipse(c, 150, 60, 12, 3, kWhite);
  for (int x = 0; x < 320; ++x) {
    const int top = 78 + std::abs(x % 96 - 48) / 2 - (x % 31 == 0 ? 2 : 0);
    for (int y = top; y < 118; ++y) {
      const bool shade = x % 96 > 48 && (x + y) % 2 == 0 && y > top + 2;
      set_pixel(c, x, y, y == top ? kBlack : shade ? kMagenta : kWhite);
    }
  }
  for (int y = 118; y < 126; ++y) {
    for (int x = 0; x < 320; ++x) set_pixel(c, x, y, (x * 3 + y * 7) % 23 == 0 ? kWhite : kCyan);
  }
  fill_rect(c, 0, 126, 320, 74, kWhite);
  draw_line(c, 0, 126, 319, 126, kBlack);  // the shore
  draw_line(c, 2, 146, 74, 146, kBlack);   // the crevasses the vantors climb out of
  draw_line(c, 6, 145, 70, 145, kCyan);
  draw_line(c, 226, 148, 298, 148, kBlack);
  draw_line(c, 230, 147, 294, 147, kCyan);
  for (const auto& [x, y] : {std::pair{6, 160}, {300, 134}, {196, 162}, {10, 190}, {290, 150}}) {
    draw_line(c, x, y, x + 8, y, kCyan);  // drifts where nothing moves
  }
  hangar(c, sign);
  penguin(c, 104, 191);
  penguin(c, 252, 191);
  igloo(c, 205, 188, 15, 13);
  rocket_on_pad(c, 300, 190);
}

Bytes text_bytes(const std::array<std::string_view, 5>& lines) {
  Canvas strip = make_canvas(320, kTextRows, kBlack);
  for (std::size_t i = 0; i < lines.size(); ++i) centred_text(strip, 3 + static_cast<int>(i) * 10, lines[i], kWhite, 1);
  fill_rect(strip, 40, kTextRows - 2, 240, 1, kMagenta);
  Bytes page = {kTextRows, 80};
  const Bytes rows = cga_rows(strip);
  page.insert(page.end(), rows.begin(), rows.end());
  return page;
}

}  // namespace

Bytes make_card_picture() {
  Canvas card = make_canvas(320, 200, kBlack);
  six_armed_flake(card, 160, 64, 36, 3);  // yellow in the card's palette
  six_armed_flake(card, 160, 64, 12, 2);
  centred_text(card, 118, "NIVOLT SANDBOX", 1, 3);
  centred_text(card, 150, "A GAME OF OUR OWN", 2, 1);
  centred_text(card, 164, "FOR TESTING ONLY", 3, 1);
  return cga_rows(card);
}

Canvas intro_title_canvas(HangarSign sign) {
  Canvas title = make_canvas(320, 200, kBlack);
  centred_text(title, 12, "BRIMFROST", kMagenta, 4);
  draw_text(title, (320 - text_width("BRIMFROST", 4)) / 2 - 2, 10, "BRIMFROST", kWhite, 4);
  centred_text(title, 44, "THE SANDBOX ISLANDS", kCyan, 1);
  title_scene(title, sign);
  return title;
}

Bytes make_title_picture() { return cga_rows(intro_title_canvas(HangarSign::Blank)); }

// The vantors stand in x 12..35, rows 1..26 ('P' is the parka's colour); the snow puff drawn under
// them (48 wide, from row 27) is centred under the legs, and the rows below stay clear.
//
// The scene shifts these pictures once, while the vantors are behind the hangar, and that shift
// moves the last pixel of every byte seven places left instead of one right. So the figures are
// drawn for both pictures: a pixel in a byte's last column (x = 3 mod 4) repeats the first pixel
// of the byte before or the third of the byte two before, and every row starts with at most three
// pixels and a gap in a byte's last column; then each moved pixel lands on or next to a pixel of
// its own colour. The figure's right edge loses a column in the shifted picture.
constexpr std::array<std::string_view, 26> kVantorRows = {
    "........KKK.KKK.........",  //
    "........KKK.KKKK........",  //
    "....KKK.KKKKKKKK.KKK....",  // hood
    "....WPK.KWWWWWWK.KPW....",  //
    "....WPK.KWWWWWWK.KPW....",  // face; the eye is added below
    "....WPK.KWWWWWWK.KPW....",  //
    "....WPK.KWWWWWWK.KPW....",  //
    "....WPK.KKWWWWKK.KPW....",  //
    "....KKK.KKKKKKKK.KKK....",  //
    "KKK.KKKKKKKKKKKKKKKK.KKK",  // shoulders
    "PPK.KPPPPPPKKPPPPPPK.KPP",  // arms and parka
    "PPK.KPPPPPPKKPPPPPPK.KPP",  //
    "PPK.KPPPPPPKKPPPPPPK.KPP",  //
    "PPK.KPPPPPPKKPPPPPPK.KPP",  //
    "PPK.KPPPPPPKKPPPPPPK.KPP",  //
    "PPK.KPPPPPPKKPPPPPPK.KPP",  //
    "PPK.KPPPPPPKKPPPPPPK.KPP",  //
    "KKK.KKKKKKKKKKKKKKKK.KKK",  // gloves and belt
    "....KKK.........KKK.....",  // legs
    "....KKK.........KKK.....",  //
    "....KKK.........KKK.....",  //
    "....KKK.........KKK.....",  //
    "....KKK.........KKK.....",  //
    "....KKK.........KKK.....",  //
    "....KKK.........KKK.....",  //
    "....KKK.........KKK.....",  //
};

Canvas intro_vantor(int vantor) {
  const std::uint8_t parka = vantor == 1 ? kMagenta : kCyan;
  Canvas v = make_canvas(72, 34, kClear);
  for (std::size_t row = 0; row < kVantorRows.size(); ++row) {
    for (std::size_t i = 0; i < kVantorRows[row].size(); ++i) {
      const char c = kVantorRows[row][i];
      if (c == '.') continue;
      const std::uint8_t colour = c == 'K' ? kBlack : c == 'W' ? kWhite : parka;
      set_pixel(v, 12 + static_cast<int>(i), 1 + static_cast<int>(row), colour);
    }
  }
  // Vantor 1 looks right, vantor 2 left.
  set_pixel(v, vantor == 1 ? 25 : 22, 5, kBlack);
  return v;
}

Canvas intro_snow_puff(int puff) {
  Canvas p = make_canvas(48, 4, kWhite);
  if (puff == 2) return p;
  const int shift = puff == 0 ? 0 : 3;
  for (int x = 8 + shift; x < 40; x += 6) {
    set_pixel(p, x, 1 + (x / 6) % 2, kCyan);
    set_pixel(p, x + 2, 2 - (x / 6) % 2, kCyan);
  }
  set_pixel(p, 14 + shift, 3, kBlack);
  set_pixel(p, 33 - shift, 3, kBlack);
  return p;
}

Canvas intro_snowman(int pose) {
  Canvas s = make_canvas(44, 35, kWhite);
  fill_ellipse(s, 22, 25, 9, 8, kBlack);
  fill_ellipse(s, 22, 25, 8, 7, kWhite);
  fill_ellipse(s, 22, 12, 6, 6, kBlack);
  fill_ellipse(s, 22, 12, 5, 5, kWhite);
  fill_rect(s, 16, 6, 13, 2, kBlack);  // hat
  fill_rect(s, 18, 1, 9, 5, kBlack);
  set_pixel(s, 20, 11, kBlack);
  set_pixel(s, 24, 11, kBlack);
  draw_line(s, 22, 13, 26, 14, kMagenta);  // nose
  set_pixel(s, 22, 22, kBlack);
  set_pixel(s, 22, 26, kBlack);
  const int hand = pose == 0 ? 10 : pose == 1 ? 16 : 22;  // the arms wave
  draw_line(s, 13, 20, 4, hand, kBlack);
  draw_line(s, 31, 20, 40, hand, kBlack);
  draw_line(s, 13, 33, 31, 33, kCyan);  // its shadow
  return s;
}

Canvas intro_seal(int pose) {
  Canvas s = make_canvas(56, 33, kWhite);
  fill_ellipse(s, 26, 24, 16, 6, kBlack);  // body
  fill_ellipse(s, 26, 24, 14, 4.5, kCyan);
  fill_ellipse(s, 34, 16, 5, 6, kBlack);  // neck and head, nose up
  fill_ellipse(s, 34, 16, 3.5, 4.5, kCyan);
  set_pixel(s, 35, 13, kBlack);
  draw_line(s, 10, 26, 6, 22, kBlack);  // tail flippers
  draw_line(s, 10, 26, 6, 29, kBlack);
  const int ball_y = pose == 0 ? 9 : pose == 1 ? 7 : 5;
  fill_ellipse(s, 35, ball_y, 4, 3.5, kMagenta);
  set_pixel(s, 34, ball_y - 1, kWhite);
  draw_line(s, 12, 31, 42, 31, kCyan);  // its shadow
  return s;
}

Bytes make_text_page(int page) {
  switch (page) {
    case 1:
      return text_bytes({"FAR IN THE NORTH LIE SEVEN FROZEN ISLANDS.", "ON EACH OF THEM A ROCKET WAITS UNDER",
                         "A HIDDEN HATCH, AND TWO VANTORS RACE", "TO BE THE FIRST TO FLY IT HOME.", ""});
    case 2:
      return text_bytes({"FIND THE GYROSCOPE, THE FUEL CANISTER", "AND THE PUNCH CARD. PACK ALL THREE INTO",
                         "THE LAUNCH BRIEFCASE, THEN FIND THE", "HATCH BEFORE THE CLOCK RUNS OUT.", ""});
    case 3:
      return text_bytes({"SET TRAPS, THROW SNOWBALLS AND KEEP", "WARM BY THE FIRES IN THE IGLOOS.",
                         "WHEN THE STORM COMES, HURRY!", "", "PRESS A KEY TO PLAY."});
  }
  throw std::logic_error("sandbox: text pages are numbered 1..3");
}

}  // namespace nivolt::sandbox
