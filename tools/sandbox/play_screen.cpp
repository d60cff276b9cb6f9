// TRAP.PIC: the play screen around the two views, as CGA video memory. The views' windows are framed
// and filled with colour 1; the panels the game paints over it each get a box of their own.

#include <array>

#include "sandbox/canvas.hpp"
#include "sandbox/sandbox.hpp"
#include "sandbox/screen_layout.hpp"

namespace nivolt::sandbox {
namespace {

// The cyan diagonals go on after the white cross, so the centre pixel they share ends cyan. The
// arms reach 3 pixels each way from the centre.
void snowflake(Canvas& screen, int x, int y) {
  draw_line(screen, x - 3, y, x + 3, y, kWhite);
  draw_line(screen, x, y - 3, x, y + 3, kWhite);
  draw_line(screen, x - 2, y - 2, x + 2, y + 2, kCyan);
  draw_line(screen, x - 2, y + 2, x + 2, y - 2, kCyan);
}

// The frames step inwards one pixel at a time, each 2 pixels narrower and lower than the last:
// white at 3 pixels outside the window, magenta at 2, black at 1. None of them touches the
// kViewWidth x kViewHeight area itself.
void view_window(Canvas& screen, int top) {
  frame_rect(screen, kViewLeft - 3, top - 3, kViewWidth + 6, kViewHeight + 6, kWhite);
  frame_rect(screen, kViewLeft - 2, top - 2, kViewWidth + 4, kViewHeight + 4, kMagenta);
  frame_rect(screen, kViewLeft - 1, top - 1, kViewWidth + 2, kViewHeight + 2, kBlack);
  fill_rect(screen, kViewLeft, top, kViewWidth, kViewHeight, kCyan);
}

void heat_meter(Canvas& screen, int player) {
  const int top = kHeatMeterTop[static_cast<std::size_t>(player)];
  // The column counts video-memory bytes and a CGA byte holds four pixels, so column 5 would give
  // left 20.
  const int left = kHeatMeterColumn * 4;
  frame_rect(screen, left - 2, top - 2, 16, 64, kWhite);
  fill_rect(screen, left, top, 12, 60, kBlack);
  fill_ellipse(screen, left + 6, top + 64, 5, 3, kMagenta);  // the thermometer's bulb
  draw_text(screen, left - 12, top + 2, player == 0 ? "1" : "2", kWhite);
}

void kit_panel(Canvas& screen, int player) {
  const int top = kKitPanelTop[static_cast<std::size_t>(player)];
  // The column difference ends at the last slot's left edge. The 24 adds the 4-pixel margin before
  // the first slot, the last slot's 16 pixels and 4 more after it.
  frame_rect(screen, kKitSlotColumn.front() * 4 - 4, top - 2, (kKitSlotColumn.back() - kKitSlotColumn.front()) * 4 + 24,
             kKitSlotRows + 4, kMagenta);
  for (const std::uint16_t column : kKitSlotColumn)
    frame_rect(screen, column * 4 - 1, top - 1, 4 * kKitSlotBytes + 2, kKitSlotRows + 2, kCyan);
}

void part_panel(Canvas& screen, int player) {
  const int top = kPartPanelTop[static_cast<std::size_t>(player)];
  frame_rect(screen, kPartPanelColumn * 4 - 2, top - 2, 11 * 4 + 4, 14, kWhite);
}

void clock_box(Canvas& screen) {
  draw_text(screen, 276, kClockTop - 12, "TIME", kWhite);
  frame_rect(screen, 264, kClockTop - 4, 48, 16, kWhite);
  fill_rect(screen, 265, kClockTop - 3, 46, 14, kBlack);
  fill_rect(screen, 286, kClockTop + 2, 2, 2, kWhite);
  fill_rect(screen, 286, kClockTop + 5, 2, 2, kWhite);
}

}  // namespace

Bytes make_play_screen() {
  Canvas screen = make_canvas(320, 200, kBlack);
  for (int y = 2; y < 200; y += 8) {
    // Rows with an odd y / 8 start at x 4, which staggers the dots: y 2 gives x 0, 8, 16 and y 10
    // gives 4, 12, 20. They go on first, so that the panels' fills cover them.
    for (int x = (y / 8 % 2) * 4; x < 320; x += 8) set_pixel(screen, x, y, kCyan);
  }
  for (int player = 0; player < 2; ++player) {
    view_window(screen, kViewTop[static_cast<std::size_t>(player)]);
    heat_meter(screen, player);
    kit_panel(screen, player);
    part_panel(screen, player);
  }
  clock_box(screen);
  const std::string_view title = "BRIMFROST";
  // The magenta copy, one pixel right and down, is the shadow and has to come before the white
  // title, or it would paint over the letters.
  draw_text(screen, kViewLeft + (kViewWidth - text_width(title, 2)) / 2 + 1, 95, title, kMagenta, 2);
  draw_text(screen, kViewLeft + (kViewWidth - text_width(title, 2)) / 2, 94, title, kWhite, 2);
  for (const auto& [x, y] :
       std::to_array<std::pair<int, int>>({{272, 24}, {300, 48}, {284, 140}, {304, 166}, {20, 100}})) {
    snowflake(screen, x, y);
  }
  return interlaced_screen(screen);
}

}  // namespace nivolt::sandbox
