#pragma once
// One island's world, read from the game's data segment, and the geometry every
// other rule uses to address it: screens, columns of the level table, object bands.

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "originals/segment_layout.hpp"
#include "util/bytes.hpp"

namespace nivolt {

inline constexpr std::size_t island_count = 7;
inline constexpr std::size_t level_columns = 12;
inline constexpr std::size_t level_rows = 10;
inline constexpr std::size_t level_word_count = level_rows * level_columns;

// Object bands: 4 rows of 156 one-byte entries per outdoor block.
inline constexpr std::size_t band_row_entries = 156;
inline constexpr std::size_t band_rows = 4;
inline constexpr std::size_t band_length = band_rows * band_row_entries;

using LevelTable = std::array<std::uint16_t, level_word_count>;

struct IslandWorld {
  LevelTable level_words{};  // 10 rows of 12, row r is screen 2r
  std::uint64_t island = 0;
  std::uint16_t clock_seconds = 0;
  std::array<std::uint16_t, 2> start_screens{};  // vantor 0, vantor 1
  std::uint16_t initial_kit = 0;
  std::uint16_t island_block = 0;  // offset of the island's 992-byte picture
  std::uint16_t placement_count = 0;
  std::uint16_t eighth_value = 0;  // kept, read by no rule
};

// The data segment inside an executable image; none when the image is too short.
std::optional<ByteView> image_data_segment(ByteView image);

std::expected<IslandWorld, std::string> build_world(ByteView image, std::uint64_t island);

inline bool is_indoors(std::uint16_t screen) { return screen > 9; }

// Column 0..11 of the level table that holds x (any x, negative ones lie in column 0).
std::size_t column_of(ByteView segment, std::int32_t x);
std::uint16_t column_start(ByteView segment, std::size_t column);

// Offset of the object band of an outdoor screen; none when the screen has no band
// or the band does not fit in the segment.
std::optional<std::size_t> band_start(ByteView segment, std::uint16_t screen);

struct ObjectSlot {
  bool valid = false;
  std::uint32_t offset = 0;  // in the round's live segment
  bool operator==(const ObjectSlot&) const = default;
};

// The object slot under a position (whole units).
ObjectSlot slot_of(ByteView segment, std::uint16_t screen, std::int32_t x, std::int32_t y);

// The cell of the island map a vantor stands in (read from the live segment).
std::uint16_t map_cell(ByteView live, std::uint16_t screen, std::int32_t x);

}  // namespace nivolt
