/*
 * Builds a meter of 60 rows by 3 bytes in a local buffer: the background first, then a filled
 * pattern from the top down to the level and an empty pattern below it. The finished buffer is
 * copied to the packed frame in one step, at a row that depends on the player.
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

constexpr std::size_t meter_rows = 60;
constexpr std::size_t meter_bytes = 3;
constexpr std::int32_t meter_column = 14;
constexpr std::int32_t full_heat = 62;

bool is_pattern(const std::optional<PanelPicture>& picture) {
  return picture && picture->height == 2 && picture->width == meter_bytes;
}

// Lays one row of a two-row pattern over a meter row through the pattern's mask, combining it with
// what the buffer already holds.
void apply_row(std::array<std::uint8_t, meter_rows * meter_bytes>& meter, std::size_t row, const PanelPicture& pattern,
               std::size_t pattern_row) {
  for (std::size_t c = 0; c < meter_bytes; ++c) {
    std::uint8_t& below = meter[row * meter_bytes + c];
    const std::size_t source = pattern_row * meter_bytes + c;
    below = masked_byte(pattern.mask[source], pattern.image[source], below);
  }
}

}  // namespace

bool paint_heat_meter(PackedFrame& packed, ByteView segment, std::size_t player, std::int16_t heat) {
  const auto fill = masked_picture(segment, ds::heat_pattern_filled.offset);
  const auto empty = masked_picture(segment, ds::heat_pattern_empty.offset);
  const auto back = opaque_picture(segment, ds::heat_background.offset);
  const auto top = read_u16(segment, ds::heat_meter_rows.entry(player));
  // Everything is checked before any painting, so a false result leaves the packed frame as it
  // was.
  if (!is_pattern(fill) || !is_pattern(empty) || !back || back->height != meter_rows || back->width != meter_bytes ||
      !top) {
    return false;
  }
  std::array<std::uint8_t, meter_rows * meter_bytes> meter{};
  std::copy(back->image.begin(), back->image.end(), meter.begin());
  // One row between the two fills keeps the bare background, marking the level.
  const std::int32_t level = std::clamp<std::int32_t>(heat, 3, full_heat);
  // At heat 20, rows 0 to 16 are filled, row 17 stays bare and rows 18 to 59 are empty. At 3 or
  // less nothing is filled and row 0 is the bare one; at 62 or more rows 0 to 58 are filled and
  // row 59 is bare.
  for (std::int32_t r = 0; r <= level - 4; ++r) apply_row(meter, static_cast<std::size_t>(r), *fill, r % 2);
  if (heat < full_heat) {
    for (std::int32_t r = level - 2; r < static_cast<std::int32_t>(meter_rows); ++r) {
      // The pattern rows alternate the other way round from the filled part: even meter rows take
      // pattern row 1.
      apply_row(meter, static_cast<std::size_t>(r), *empty, (r + 1) % 2);
    }
  }
  copy_to_packed(packed, meter, meter_bytes, signed_word(*top), meter_column);
  return true;
}

}  // namespace nivolt
