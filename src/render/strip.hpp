#pragma once
// One player's view of the round: 44 CGA bytes across, 58 rows, composed byte-wise the way
// the game composes it and unpacked to pixels only when it is placed on the screen.

#include <array>
#include <cstddef>
#include <cstdint>

namespace nivolt {

inline constexpr std::size_t strip_row_bytes = 44;
inline constexpr std::size_t strip_rows = 58;
inline constexpr std::size_t strip_bytes = strip_row_bytes * strip_rows;
inline constexpr std::size_t strip_width = strip_row_bytes * 4;

// Byte at row r, column c is strip[r * strip_row_bytes + c].
using Strip = std::array<std::uint8_t, strip_bytes>;
// 176 x 58 colour indexes, top row first.
using StripPixels = std::array<std::uint8_t, strip_width * strip_rows>;

StripPixels unpack_strip(const Strip& strip);

}  // namespace nivolt
