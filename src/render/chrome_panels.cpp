/*
 * Paints a round's status panels onto a frame. paint_panels draws the clock, then the heat meters,
 * and ends there unless the rules turn the item panels on. When state.objects is shorter than
 * segment_size, simpler painters take over: a fallback clock, no heat meters and a minimal kit.
 * The canvas converts between packed bytes and pixels on demand, so the order of the painters also
 * decides how often the frame is converted.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/trap_panel.hpp"
#include "originals/segment_layout.hpp"
#include "render/chrome.hpp"

namespace nivolt {

namespace {

std::size_t panel_players(const RoundState& state) { return std::min<std::size_t>(state.players, 2); }

void paint_clock_of(FrameCanvas& canvas, ByteView live, std::uint32_t seconds) {
  // Two cases lead to the fallback: a short segment, for which paint_clock is not tried at all,
  // and paint_clock returning false.
  const bool painted = live.size() >= segment_size && paint_clock(canvas.packed(), live, seconds);
  if (!painted) paint_fallback_clock(canvas.frame(), seconds);
}

void paint_item_panels(FrameCanvas& canvas, const RoundState& state, ByteView live) {
  for (std::size_t p = 0; p < panel_players(state); ++p) paint_kit_panel(canvas.packed(), live, p, state.vantors[p].kit);
  for (std::size_t p = 0; p < panel_players(state); ++p) {
    paint_part_panel(canvas.packed(), live, p, part_panel_record(state, p));
  }
  // Trap panels go last, in a loop of their own: they need pixels, while the two loops above work
  // on packed bytes. Merging the loops could convert the frame back and forth for each player.
  for (std::size_t p = 0; p < panel_players(state); ++p) {
    const VantorState& v = state.vantors[p];
    if (v.trap_open) paint_trap_panel(canvas.frame(), pristine(state), p, v.trap_cursor, v.panel_blink < 0);
  }
}

}  // namespace

bool paint_trap_panel(Frame& frame, ByteView pristine_segment, std::size_t player, std::uint16_t cursor,
                      bool blink_negative) {
  const auto picture = trap_panel_picture(pristine_segment, cursor, player, blink_negative);
  if (!picture || picture->width == 0) return false;
  const std::size_t width = picture->width;
  for (std::size_t r = 0; r < picture->height && r * width < picture->bytes.size(); ++r) {
    const std::size_t y = std::size_t{picture->y} + r;
    if (y >= frame_height) break;
    for (std::size_t c = 0; c < width; ++c) {
      const auto pixels = cga_pixels(read_u8(picture->bytes, r * width + c).value_or(0));
      for (std::size_t k = 0; k < pixels.size(); ++k) {
        const std::size_t x = std::size_t{picture->x} + 4 * c + k;
        // Byte column 2 with k = 1 gives x = picture->x + 9. Without this test, pixels past the
        // right edge would land at the start of the next row.
        if (x < frame_width) frame[y * frame_width + x] = pixels[k];
      }
    }
  }
  return true;
}

void paint_panels(FrameCanvas& canvas, const RoundState& state) {
  const ByteView live = state.objects;
  const bool whole = live.size() >= segment_size;
  paint_clock_of(canvas, live, state.clock_secs);
  if (whole) {
    for (std::size_t p = 0; p < state.vantors.size(); ++p) {
      paint_heat_meter(canvas.packed(), live, p, static_cast<std::int16_t>(state.vantors[p].heat));
    }
  }
  if (!state.rules.items_ui) return;
  if (whole) {
    paint_item_panels(canvas, state, live);
  } else {
    for (std::size_t p = 0; p < panel_players(state); ++p) {
      paint_minimal_kit(canvas.frame(), pristine(state), p, state.vantors[p].kit);
    }
  }
}

void paint_panels(Frame& frame, const RoundState& state) {
  FrameCanvas canvas(frame);
  paint_panels(canvas, state);
}

}  // namespace nivolt
