/*
 * Finds the data segment inside an executable image, copies one island's figures out of it, and
 * works out where a position falls in the segment's tables. build_world checks the island number,
 * the image size and the level table pointer before it fills anything in. The geometry functions
 * keep no state and read their tables from the segment they are given on each call. band_start and
 * slot_of answer with none or an invalid slot when a position has no place, so their results need
 * checking before use.
 */
#include "engine/world.hpp"
#include "originals/segment_layout.hpp"

#include <fmt/format.h>

namespace nivolt {

namespace {

// The last level table pointer whose level words still end inside the segment.
constexpr std::size_t last_level_pointer = segment_size - ds::level_table.bytes();

}  // namespace

std::optional<ByteView> image_data_segment(ByteView image) {
  if (image.size() < data_segment_offset + segment_size) return std::nullopt;
  return image.subspan(data_segment_offset, segment_size);
}

std::expected<IslandWorld, std::string> build_world(ByteView image, std::uint64_t island) {
  if (island >= island_count) return std::unexpected(fmt::format("island {} out of range 0..6", island));
  const auto segment = image_data_segment(image);
  if (!segment) {
    return std::unexpected(fmt::format("vantor.exe is {} bytes, too short for a 64 KB data segment", image.size()));
  }
  const std::size_t i = static_cast<std::size_t>(island);
  const std::uint16_t pointer = word_or_zero(*segment, ds::level_table_pointers.entry(i));
  if (pointer > last_level_pointer) {
    return std::unexpected(
        fmt::format("island {}'s level table pointer {:#x} runs off the segment", island + 1, pointer));
  }
  IslandWorld world;
  // The words lie row by row: word n belongs to row n / 12 and column n % 12, so word 27 is row 2,
  // column 3.
  for (std::size_t n = 0; n < level_word_count; ++n) world.level_words[n] = word_or_zero(*segment, pointer + 2 * n);
  world.island = island;
  world.clock_seconds = word_or_zero(*segment, ds::island_clock_seconds.entry(i));
  world.start_screens = {word_or_zero(*segment, ds::start_screens_0.entry(i)),
                         word_or_zero(*segment, ds::start_screens_1.entry(i))};
  world.initial_kit = word_or_zero(*segment, ds::initial_kits.entry(i));
  world.island_block = word_or_zero(*segment, ds::island_block_pointers.entry(i));
  world.placement_count = word_or_zero(*segment, ds::placement_counts.entry(i));
  world.eighth_value = word_or_zero(*segment, ds::eighth_values.entry(i));
  return world;
}

// Searches from the right, and the first column starting at or before x wins, which relies on the
// starts rising from left to right. With starts 0, 100 and 200 for the first three columns and
// higher ones after, x = 150 gives column 1.
std::size_t column_of(ByteView segment, std::int32_t x) {
  // Column 0's start is never compared: everything left of column 1 is column 0.
  for (std::size_t k = level_columns - 1; k >= 1; --k) {
    if (static_cast<std::int32_t>(column_start(segment, k)) <= x) return k;
  }
  return 0;
}

// A column past the last is read as the last: 20 gives the start of column 11.
std::uint16_t column_start(ByteView segment, std::size_t column) {
  return word_or_zero(segment, ds::column_starts.offset + 2 * std::min(column, level_columns - 1));
}

std::optional<std::size_t> band_start(ByteView segment, std::uint16_t screen) {
  // The screen number is a byte offset into a table of words, so only the even numbers 0 to 8 name
  // a band.
  if (screen > 8 || screen % 2 != 0) return std::nullopt;
  const auto start = read_u16(segment, ds::band_starts.offset + screen);
  if (!start || !in_bounds(segment, *start, band_length)) return std::nullopt;
  return *start;
}

ObjectSlot slot_of(ByteView segment, std::uint16_t screen, std::int32_t x, std::int32_t y) {
  if (screen >= 9) return {};
  const std::int32_t row = (y - 28) / 8;
  // The test on y itself is needed because division rounds towards zero: y = 27 gives row 0, not
  // -1. Rows are 8 units high and entries 2 units wide, so x = 50, y = 45 is row 2, entry 25.
  if (y < 28 || row > 3) return {};
  const std::int32_t entry = x < 0 ? 0 : x / 2;
  if (entry >= static_cast<std::int32_t>(band_row_entries)) return {};
  const auto start = read_u16(segment, ds::band_starts.offset + screen);
  const auto row_start = read_u16(segment, ds::band_row_starts.offset + 2 * static_cast<std::size_t>(row));
  if (!start || !row_start) return {};
  // Band and row starts come from tables that may hold anything; a sum that ends past
  // the segment is simply no slot.
  const std::size_t slot = std::size_t{*start} + *row_start + static_cast<std::size_t>(entry);
  // The slot must have another byte after it, so the last byte of the segment is refused as well.
  if (slot + 1 >= segment.size()) return {};
  return {true, static_cast<std::uint32_t>(slot)};
}

std::uint16_t map_cell(ByteView live, std::uint16_t screen, std::int32_t x) {
  // Clearing the lowest bit joins columns in pairs: 6 and 7 both give 6.
  const auto column = static_cast<std::uint16_t>(column_of(live, x) & ~std::size_t{1});
  if (screen > 15) return column;
  return static_cast<std::uint16_t>(word_or_zero(live, ds::first_plate_index.offset + screen) + column);
}

}  // namespace nivolt
