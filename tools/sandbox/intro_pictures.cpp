// The intro's pictures: the first card (QUOR.PIC, shown in palette 0), the title (TITLE.DAT) and
// the three text pages. Card and title are 200 rows of 80 bytes, rows in order; a text page is a
// header "6P" (54 rows, 80 bytes) and a strip of text 54 rows high.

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

// The title's scene below its top strip: sky, mountains, the frozen sea, an igloo and the rocket's
// launch site on the snow.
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
  fill_ellipse(c, 110, 138, 14, 3, kWhite);
  fill_ellipse(c, 250, 142, 10, 2, kWhite);
  for (int y = 150; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) set_pixel(c, x, y, (x * 7 + y * 13) % 37 == 0 ? kCyan : kWhite);
  }
  fill_ellipse(c, 48, 178, 34, 26, kBlack);  // the igloo
  fill_ellipse(c, 48, 178, 33, 25, kWhite);
  for (int y = 156; y < 178; y += 5) draw_line(c, 16, y, 80, y, kCyan);
  fill_rect(c, 0, 178, 100, 22, kWhite);
  fill_ellipse(c, 64, 176, 7, 8, kBlack);
  fill_rect(c, 250, 176, 44, 6, kMagenta);  // the launch site
  frame_rect(c, 250, 176, 44, 6, kBlack);
  for (int x = 254; x < 292; x += 8) draw_line(c, x, 180, x + 4, 177, kBlack);
  for (int y = 160; y < 200; y += 9) draw_line(c, 140, y, 200, y + 3, kCyan);  // footprints' trail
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
