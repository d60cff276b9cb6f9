#pragma once
// Terrain masks: for every spot of every terrain piece, whether a vantor stands, sinks,
// slips, warms up or enters an igloo there.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

#include "engine/world.hpp"
#include "util/bytes.hpp"

namespace nivolt {

inline constexpr std::size_t mask_row_length = 26;
inline constexpr std::size_t mask_rows = 13;

// Validates the mask pointers of the pieces the level tables use and gives the
// round's own copy of the data segment for terrain lookups.
std::expected<Bytes, std::string> check_masks(ByteView image);

// Mask row for a depth: rows 0..12 cover the walkable band y = 34..58.
std::int32_t mask_row(std::int32_t y);

// A mask byte of a level word (piece), or none when the piece has no mask there.
std::optional<std::uint8_t> mask_value(ByteView terrain, std::uint16_t level_word, std::int32_t row,
                                       std::int32_t column);

// The terrain value under (screen, x, y), looked up in the round's live level table.
std::optional<std::uint8_t> terrain_value(ByteView terrain, const LevelTable& levels, std::uint16_t screen,
                                          std::int32_t x, std::int32_t y);

}  // namespace nivolt
