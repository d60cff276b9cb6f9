// The intro's pictures: the first card (QUOR.PIC, shown in palette 0), the title (TITLE.DAT) and
// the three text pages. Card and title are 200 rows of 80 bytes, rows in order; a text page is a
// header "6P" (54 rows, 80 bytes) and a strip of text 54 rows high.

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "sandbox/canvas.hpp"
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

// The snow's colour at a place: white, dotted with cyan.
std::uint8_t snow(int x, int y) { return (x * 7 + y * 13) % 37 == 0 ? kCyan : kWhite; }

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

// Boot prints in pairs, from (x0, y0) to (x1, y1).
void footprints(Canvas& c, int x0, int y0, int x1, int y1) {
  const int steps = 12;
  for (int i = 0; i <= steps; ++i) {
    const double x = x0 + (x1 - x0) * i / static_cast<double>(steps);
    const double y = y0 + (y1 - y0) * i / static_cast<double>(steps);
    fill_ellipse(c, x, y + (i % 2 == 0 ? -2 : 2), 2, 1, kBlack);
  }
}

// The title's scene below its top strip: sky, mountains, the frozen sea, an igloo and a rocket on
// its launch site in the snow, with a trail of boot prints between them.
void title_scene(Canvas& c) {
  fill_rect(c, 0, 54, 320, 146, kCyan);
  for (int x = 0; x < 320; ++x) {
    const int top = 84 + std::abs(x % 96 - 48) / 2 - (x % 31 == 0 ? 2 : 0);
    for (int y = top; y < 128; ++y) {
      const bool shade = x % 96 > 48 && (x + y) % 2 == 0 && y > top + 2;
      set_pixel(c, x, y, y == top ? kBlack : shade ? kMagenta : kWhite);
    }
  }
  fill_ellipse(c, 60, 66, 16, 4, kWhite);
  fill_ellipse(c, 230, 72, 22, 5, kWhite);
  for (int y = 128; y < 150; ++y) {
    for (int x = 0; x < 320; ++x) set_pixel(c, x, y, (x * 3 + y * 7) % 23 == 0 ? kWhite : kCyan);
  }
  fill_ellipse(c, 110, 138, 14, 3, kWhite);  // ice floes
  fill_ellipse(c, 250, 142, 10, 2, kWhite);
  for (int y = 150; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) set_pixel(c, x, y, snow(x, y));
  }
  draw_line(c, 0, 150, 319, 150, kBlack);  // the shore
  igloo(c, 56, 186, 38, 30);
  footprints(c, 66, 194, 236, 188);
  rocket_on_pad(c, 268, 182);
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

Bytes make_title_picture() {
  Canvas title = make_canvas(320, 200, kBlack);
  centred_text(title, 12, "BRIMFROST", kMagenta, 4);
  draw_text(title, (320 - text_width("BRIMFROST", 4)) / 2 - 2, 10, "BRIMFROST", kWhite, 4);
  centred_text(title, 44, "THE SANDBOX ISLANDS", kCyan, 1);
  title_scene(title);
  return cga_rows(title);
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
