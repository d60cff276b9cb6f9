#pragma once
// The island pictures: one 992-byte block per island (height 45, width 22, then the picture), shown
// as the island map during a round and as the island choice of the setup selector.

#include <array>
#include <cstdint>

#include "sandbox/canvas.hpp"
#include "util/bytes.hpp"

namespace nivolt::sandbox {

Canvas island_map_picture(int island);  // 88 x 45 pixels
Bytes island_block(int island);

// Strip row below a mark on the map, per outdoor screen 0, 2, .., 8.
std::array<std::uint16_t, 5> map_row_y();
// Strip byte column of a mark, per map column byte offset 0, 2, .., 10 (columns 0..11 in pairs).
std::array<std::uint16_t, 6> map_column_x();

}  // namespace nivolt::sandbox
