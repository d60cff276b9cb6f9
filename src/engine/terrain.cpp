/*
 * Looks up the mask byte under a spot of the world. check_masks runs first and hands back a copy
 * of the data segment for the lookups to read; terrain_value turns screen and x into a level word
 * and a column, and mask_value follows that word's pointer to the byte. A screen, level word or
 * column out of range gives no value.
 */
#include "engine/terrain.hpp"

#include <fmt/format.h>

#include "originals/segment_layout.hpp"

namespace nivolt {

namespace {

// Twelve pieces (level words 0..22) are checked when a world is loaded; lookups take 24 too.
constexpr std::uint16_t last_checked_level = 22;
constexpr std::uint16_t last_level_word = 24;
// The last mask pointer whose bytes still end inside the segment.
constexpr std::size_t last_mask_pointer = segment_size - mask_rows * mask_row_length;

}  // namespace

std::expected<Bytes, std::string> check_masks(ByteView image) {
  const auto segment = image_data_segment(image);
  if (!segment) return std::unexpected(std::string("vantor.exe is too short for a 64 KB data segment"));
  Bytes terrain(segment->begin(), segment->end());
  // Level words are byte offsets into a table of 16-bit pointers, hence the steps of 2.
  for (std::uint16_t n = 0; n <= last_checked_level; n += 2) {
    const std::uint16_t pointer = read_u16(terrain, ds::mask_pointers.offset + n).value_or(0);
    if (pointer > last_mask_pointer) {
      return std::unexpected(fmt::format("level {}'s mask pointer {:#x} runs off the segment", n, pointer));
    }
  }
  return terrain;
}

// Depths 34 and 35 give row 0, 36 gives 1 and 58 gives 12; the first case keeps smaller depths
// from giving negative rows.
std::int32_t mask_row(std::int32_t y) { return y < 35 ? 0 : (y - 34) / 2; }

std::optional<std::uint8_t> mask_value(ByteView terrain, std::uint16_t level_word, std::int32_t row,
                                       std::int32_t column) {
  if (level_word % 2 != 0 || level_word > last_level_word) return std::nullopt;
  if (column < 0 || column >= static_cast<std::int32_t>(mask_row_length) || row < 0) return std::nullopt;
  const auto pointer = read_u16(terrain, ds::mask_pointers.offset + level_word);
  if (!pointer) return std::nullopt;
  return read_u8(terrain, std::size_t{*pointer} + mask_row_length * static_cast<std::size_t>(row) +
                              static_cast<std::size_t>(column));
}

std::optional<std::uint8_t> terrain_value(ByteView terrain, const LevelTable& levels, std::uint16_t screen,
                                          std::int32_t x, std::int32_t y) {
  // Screens are the even numbers 0..18, so half of one picks a row of the level table.
  if (screen % 2 != 0 || screen >= 19) return std::nullopt;
  const std::size_t column = column_of(terrain, x);
  const std::uint16_t level_word = levels[(screen / 2) * level_columns + column];
  return mask_value(terrain, level_word, mask_row(y), x - column_start(terrain, column));
}

}  // namespace nivolt
