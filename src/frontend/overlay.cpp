/*
 * Draws a bordered text box into an RGB byte buffer and splits long messages into lines that fit
 * it. draw_overlay sizes the box from its longest shown line, paints background and border, then
 * sets the glyphs on top, so the passes must keep that order. Pixels go through put, which clips
 * to the picture and the buffer, so its callers compute positions without checks of their own.
 */
#include "frontend/overlay.hpp"

#include <algorithm>

#include "render/frame.hpp"

namespace nivolt {

namespace {

constexpr int padding = 4;
constexpr std::array<std::uint8_t, 3> ink{0xff, 0xff, 0xff};
constexpr std::array<std::uint8_t, 3> paper{0x10, 0x10, 0x30};
constexpr std::array<std::uint8_t, 3> edge{0x55, 0xff, 0xff};

void put(std::span<std::uint8_t> rgb, int x, int y, const std::array<std::uint8_t, 3>& colour) {
  if (x < 0 || y < 0 || x >= static_cast<int>(frame_width) || y >= static_cast<int>(frame_height)) return;
  const std::size_t at = (static_cast<std::size_t>(y) * frame_width + static_cast<std::size_t>(x)) * 3;
  if (at + 3 > rgb.size()) return;
  std::copy(colour.begin(), colour.end(), rgb.begin() + static_cast<std::ptrdiff_t>(at));
}

void draw_glyph(std::span<std::uint8_t> rgb, int left, int top, char c) {
  const auto rows = glyph_rows(c);
  for (int y = 0; y < glyph_height; ++y) {
    for (int x = 0; x < glyph_width; ++x) {
      // Bit 4 is the leftmost column, so x = 0 shifts by 4 and x = 4 by 0. Clear bits leave the
      // paper showing.
      if ((rows[y] >> (glyph_width - 1 - x)) & 1u) put(rgb, left + x, top + y, ink);
    }
  }
}

}  // namespace

void draw_overlay(const Overlay& overlay, std::span<std::uint8_t> rgb) {
  const std::size_t count = std::min(overlay.lines.size(), overlay_max_lines);
  if (count == 0) return;
  std::size_t columns = 1;
  for (std::size_t i = 0; i < count; ++i) columns = std::max(columns, std::min(overlay.lines[i].size(), overlay_columns));
  // The - 1 drops the last cell's blank column, the - 3 below the last line's blank rows. The
  // fullest box, 50 columns by 16 lines, is 307 x 165 and fits the picture with its border.
  const int width = static_cast<int>(columns) * overlay_cell_width - 1 + 2 * padding;
  const int height = static_cast<int>(count) * overlay_line_height - 3 + 2 * padding;
  const int left = (static_cast<int>(frame_width) - width) / 2;
  const int top = (static_cast<int>(frame_height) - height) / 2;
  for (int y = -1; y <= height; ++y) {
    for (int x = -1; x <= width; ++x) {
      const bool border = x == -1 || y == -1 || x == width || y == height;
      put(rgb, left + x, top + y, border ? edge : paper);
    }
  }
  for (std::size_t line = 0; line < count; ++line) {
    const std::string& text = overlay.lines[line];
    const int y = top + padding + static_cast<int>(line) * overlay_line_height;
    for (std::size_t i = 0; i < std::min(text.size(), overlay_columns); ++i) {
      draw_glyph(rgb, left + padding + static_cast<int>(i) * overlay_cell_width, y, text[i]);
    }
  }
}

std::vector<std::string> wrap_overlay_text(std::string_view text) {
  std::vector<std::string> lines;
  while (text.size() > overlay_columns) {
    // Index 50 is searched too, so 50 characters followed by a space stay whole.
    std::size_t cut = text.rfind(' ', overlay_columns);
    // A cut at 0 would make an empty line and take nothing off the text. 60 letters without a
    // space become 50 and 10.
    if (cut == std::string_view::npos || cut == 0) cut = overlay_columns;
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  // Empty text still gives one empty line.
  if (!text.empty() || lines.empty()) lines.emplace_back(text);
  return lines;
}

}  // namespace nivolt
