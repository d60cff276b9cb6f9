#pragma once
// Plates: the picture of each terrain piece, 26 CGA bytes by 58 rows, as the views copy them out of
// the art segment. The lower 24 rows show the walkable band and follow the piece's terrain mask,
// two rows per mask row, one byte per mask column; the upper 34 rows are what stands behind it.

#include <cstdint>

#include "sandbox/canvas.hpp"
#include "util/bytes.hpp"

namespace nivolt::sandbox {

inline constexpr int kGroundTopRow = 34;  // plate row of mask row 0

Canvas plate_picture(std::uint16_t level_word);
Bytes plate_bytes(std::uint16_t level_word);  // 1,508 bytes

}  // namespace nivolt::sandbox
