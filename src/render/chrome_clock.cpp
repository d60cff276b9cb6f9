/*
 * Paints a time as four digits at the same four places in one of two ways. One copies digit
 * pictures from the segment into the packed frame and can fail partway; the other sets single
 * pixels from built-in glyphs in the unpacked frame and reads no segment. Both split the seconds
 * with clock_digits, and the choice between them is left to the caller.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "render/chrome.hpp"
#include "originals/segment_layout.hpp"
#include "render/chrome_pictures.hpp"

namespace nivolt {

namespace {

constexpr std::uint32_t clock_limit = 5999;  // 99:59
constexpr std::int32_t digit_top_row = 98;
constexpr std::size_t digit_rows = 8;
constexpr std::size_t digit_bytes = 2;
// Byte columns of the four digits; the colon sits between the second and third.
constexpr std::array<std::int32_t, 4> digit_columns{67, 69, 73, 75};

// Minutes tens, minutes units, seconds tens, seconds units.
std::array<std::uint32_t, 4> clock_digits(std::uint32_t seconds) {
  // Longer times stay at 99:59 instead of wrapping round to 00:00.
  const std::uint32_t s = std::min(seconds, clock_limit);
  // For 754 seconds this gives 1, 2, 3, 4, shown as 12:34; the tens of seconds wrap at 6, as 75 %
  // 6 is 3.
  return {s / 600 % 10, s / 60 % 10, s / 10 % 6, s % 10};
}

// Built-in 5 x 7 digits, one row per string; 'X' is a lit pixel.
using Glyph = std::array<const char*, 7>;
constexpr std::array<Glyph, 10> glyphs{{
    {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."},
    {"..X..", ".XX..", "..X..", "..X..", "..X..", "..X..", ".XXX."},
    {".XXX.", "X...X", "....X", "..XX.", ".X...", "X....", "XXXXX"},
    {"XXXXX", "...X.", "...X.", ".XXX.", "....X", "X...X", ".XXX."},
    {"..XX.", ".X.X.", "X..X.", "XXXXX", "...X.", "...X.", "...X."},
    {"XXXXX", "X....", "XXXX.", "....X", "....X", "X...X", ".XXX."},
    {".XXX.", "X....", "XXXX.", "X...X", "X...X", "X...X", ".XXX."},
    {"XXXXX", "....X", "...X.", "..X..", ".X...", ".X...", ".X..."},
    {".XXX.", "X...X", "X...X", ".XXX.", "X...X", "X...X", ".XXX."},
    {".XXX.", "X...X", "X...X", ".XXXX", "....X", "....X", ".XXX."},
}};
// One row below digit_top_row, so the seven glyph rows cover 99 to 105, within the eight rows of a
// digit picture.
constexpr std::size_t glyph_top_row = 99;
constexpr std::size_t glyph_width = 5;

}  // namespace

bool paint_clock(PackedFrame& packed, ByteView segment, std::uint32_t seconds) {
  const auto digits = clock_digits(seconds);
  for (std::size_t n = 0; n < digits.size(); ++n) {
    // The picture table has two bytes per digit, hence the doubled index.
    const auto picture = opaque_picture_at(segment, ds::clock_digit_pictures.offset + 2 * digits[n]);
    if (!picture || picture->height != digit_rows || picture->width != digit_bytes) return false;
    copy_to_packed(packed, picture->image, digit_bytes, digit_top_row, digit_columns[n]);
  }
  return true;
}

void paint_fallback_clock(Frame& frame, std::uint32_t seconds) {
  const auto digits = clock_digits(seconds);
  for (std::size_t n = 0; n < digits.size(); ++n) {
    // A byte column spans four pixels, so column 67 starts at pixel 268.
    const std::size_t left = static_cast<std::size_t>(digit_columns[n]) * 4;
    const Glyph& glyph = glyphs[digits[n]];
    for (std::size_t r = 0; r < glyph.size(); ++r) {
      for (std::size_t c = 0; c < glyph_width; ++c) {
        // Only lit pixels are written; the gaps in a glyph keep what the frame already showed.
        if (glyph[r][c] == 'X') frame[(glyph_top_row + r) * frame_width + left + c] = 0;
      }
    }
  }
}

}  // namespace nivolt
