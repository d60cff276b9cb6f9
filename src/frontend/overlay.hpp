#pragma once
// nivolt's own messages over the picture in the window: a box of a few lines in a small font
// of its own, drawn into the window's RGB buffer only. No Frame ever holds it, so screenshots
// and written pictures never show it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nivolt {

inline constexpr int glyph_width = 5;
inline constexpr int glyph_height = 7;
inline constexpr int overlay_cell_width = glyph_width + 1;
inline constexpr int overlay_line_height = glyph_height + 3;
// Lines longer than this are cut; more lines than this are not shown.
inline constexpr std::size_t overlay_columns = 50;
inline constexpr std::size_t overlay_max_lines = 16;

// What the overlay shows; no lines: nothing.
struct Overlay {
  std::vector<std::string> lines;
  bool operator==(const Overlay&) const = default;
};

// A glyph's seven rows, the low five bits each, bit 4 the leftmost column. Small letters share
// the capitals' shapes; a character the font has no glyph for shows as '?'.
std::array<std::uint8_t, glyph_height> glyph_rows(char c);

// Draws the box with its lines, centred, over a 320 x 200 x 3 RGB picture.
void draw_overlay(const Overlay& overlay, std::span<std::uint8_t> rgb);

// Splits a long text into lines of at most overlay_columns characters, at spaces where it can.
std::vector<std::string> wrap_overlay_text(std::string_view text);

}  // namespace nivolt
