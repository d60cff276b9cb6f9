/*
 * Draws a map picture into a strip and lays trail pieces, part marks and the player's own mark
 * over it. Positions are looked up in two segment tables, one for x by map column and one for y by
 * map row, both indexed by byte offsets that grow by two. Sprites go through draw_mark, which
 * draws nothing when the sprite or either coordinate cannot be read. Each step reports what it
 * drew, and the caller gets the counts.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "render/chrome.hpp"
#include "originals/segment_layout.hpp"
#include "render/chrome_pictures.hpp"
#include "render/masked_blit.hpp"

namespace nivolt {

namespace {

constexpr std::size_t map_rows = 45;
constexpr std::size_t map_bytes = 22;
constexpr std::size_t map_top_row = 5;
constexpr std::size_t map_left_column = 11;

constexpr std::size_t trail_cells = 5;
// A trail cell is row x 24 + column byte offset; eleven rows, columns 0..20.
constexpr std::uint16_t cells_per_row = 24;
// Eleven rows of 24, so a valid cell has a row index of 0 to 10.
constexpr std::uint16_t map_cells = 264;
constexpr std::uint16_t last_column = 20;

constexpr std::int32_t part_row_limit = 21;
// Dividing a location entry by this gives its map column: entry 60 gives column 2, which is byte
// offset 4 in the x table.
constexpr std::uint8_t entries_per_column = 26;

constexpr std::uint16_t igloo_screens = 10;
constexpr std::uint16_t own_limit = 20;

// Blits the sprite at a segment offset; false when the sprite or a position is unreadable.
bool draw_mark(Strip& strip, ByteView segment, std::size_t sprite_offset, std::optional<std::int32_t> x,
               std::optional<std::int32_t> y) {
  const auto sprite = read_sprite(segment, sprite_offset, SpriteRead::strict);
  if (!sprite || !x || !y) return false;
  masked_blit(strip, *sprite, *x, *y, false, 0);
  return true;
}

// Widened to a signed 32-bit value, so an adjustment such as the two rows taken off in
// draw_part_marks can go below zero without wrapping.
std::optional<std::int32_t> word_at(ByteView segment, std::size_t offset) {
  const auto word = read_u16(segment, offset);
  if (!word) return std::nullopt;
  return *word;
}

void draw_picture(Strip& strip, ByteView segment) {
  const ByteView picture = slice(segment, ds::map_picture.offset, map_rows * map_bytes);
  for (std::size_t i = 0; i < picture.size(); ++i) {
    // The picture's bytes replace the strip's without a mask. Byte 50 is row 2, byte 6 of the
    // picture and lands in strip row 7, byte 17.
    strip[(map_top_row + i / map_bytes) * strip_row_bytes + map_left_column + i % map_bytes] = picture[i];
  }
}

bool draw_trail_piece(Strip& strip, ByteView segment, std::size_t sprite_offset, std::uint16_t cell) {
  const std::uint16_t column = cell % cells_per_row;
  // Offsets 21 to 23 within a row belong to no map column, so such a cell is refused even when it
  // is below map_cells.
  if (cell >= map_cells || column > last_column) return false;
  const std::size_t row = cell / cells_per_row;
  // Both tables are indexed by byte offsets: even values, two per map row or column.
  return draw_mark(strip, segment, sprite_offset, word_at(segment, ds::map_column_x.offset + column),
                   word_at(segment, ds::map_row_y.offset + 2 * row));
}

// The player's trail pointer is itself an offset into the segment, where five cell words lie in a
// row. Four neighbouring pairs with two pieces each make at most eight pieces.
int draw_trail(Strip& strip, ByteView segment, std::size_t player) {
  const auto trail = read_u16(segment, ds::trail_pointer.at(player));
  // This covers all five words, so the zero fallback in the loop below is not expected to be used.
  if (!trail || !in_bounds(segment, *trail, 2 * trail_cells)) return 0;
  std::array<std::uint16_t, trail_cells> cells{};
  for (std::size_t n = 0; n < trail_cells; ++n) cells[n] = read_u16(segment, *trail + 2 * n).value_or(0);
  int drawn = 0;
  // Links between neighbouring cells, newest pair first.
  for (std::size_t n = trail_cells - 1; n > 0; --n) {
    // Equal neighbours have no link between them to draw.
    if (cells[n - 1] == cells[n]) continue;
    // Ordering the pair makes the link look the same whichever way the player moved.
    const std::uint16_t low = std::min(cells[n - 1], cells[n]);
    const std::uint16_t high = std::max(cells[n - 1], cells[n]);
    // Neighbours in a row differ by 2 and neighbours in a column by 24: cells 50 and 52 give a
    // horizontal link, 50 and 74 a vertical one.
    const bool horizontal = high - low < 3;
    if (draw_trail_piece(strip, segment, horizontal ? ds::trail_horizontal_low.offset : ds::trail_vertical_low.offset,
                         low))
      ++drawn;
    if (draw_trail_piece(strip, segment, horizontal ? ds::trail_horizontal_high.offset : ds::trail_vertical_high.offset,
                         high))
      ++drawn;
  }
  return drawn;
}

int draw_part_marks(Strip& strip, ByteView segment) {
  int drawn = 0;
  // Entry 0 of the location tables is not read. Counting down means that a lower-numbered mark
  // covers a higher one where they overlap.
  for (std::size_t m = 4; m >= 1; --m) {
    const auto row = read_u16(segment, ds::location_screens.offset + 2 * m);
    const auto entry = read_u8(segment, ds::location_entries.offset + 2 * m);
    // The row is already a byte offset into the y table and must be 0 to 20; a word such as 0xFFFF
    // means no mark here.
    if (!row || !entry || signed_word(*row) < 0 || *row >= part_row_limit) continue;
    // The mark sits one byte right of the column's own x and two rows above the row's line.
    auto x = word_at(segment, ds::map_column_x.offset + 2 * static_cast<std::size_t>(*entry / entries_per_column));
    auto y = word_at(segment, ds::map_row_y.offset + *row);
    // An unreadable coordinate stays empty through these adjustments and is then refused by
    // draw_mark.
    if (x) *x += 1;
    if (y) *y -= 2;
    if (draw_mark(strip, segment, ds::part_map_mark.offset, x, y)) ++drawn;
  }
  return drawn;
}

bool draw_own_mark(Strip& strip, ByteView segment, std::size_t player) {
  const auto shown = read_u16(segment, ds::map_sign.at(player));
  const auto screen = read_u16(segment, ds::screen.at(player));
  const auto column = read_u16(segment, ds::map_column.at(player));
  // A negative sign word hides the mark.
  if (!shown || signed_word(*shown) < 0 || !screen || !column) return false;
  // An igloo is marked on the row of the screen it stands on.
  const std::uint16_t row = *screen >= igloo_screens ? *screen - igloo_screens : *screen;
  // Screen 14 was reduced to row 4 above, and 30 is the highest screen that passes. This limit is
  // inclusive, unlike part_row_limit, yet both admit 20 as the last offset.
  if (row > own_limit || *column > own_limit) return false;
  return draw_mark(strip, segment, ds::own_map_mark.offset, word_at(segment, ds::map_column_x.offset + *column),
                   word_at(segment, ds::map_row_y.offset + row));
}

}  // namespace

IslandMapCounts draw_island_map(Strip& strip, ByteView segment, std::size_t player) {
  if (segment.size() < segment_size) return {};
  // Must come first, since it overwrites the whole map area; the own mark comes last and so lies
  // on top of the trail and the part marks.
  draw_picture(strip, segment);
  IslandMapCounts counts;
  counts.trail_pieces = draw_trail(strip, segment, player);
  counts.part_marks = draw_part_marks(strip, segment);
  counts.own_mark = draw_own_mark(strip, segment, player);
  return counts;
}

}  // namespace nivolt
