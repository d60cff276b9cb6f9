/*
 * Shows which of seven slots a kit word holds, in two ways. The panel painter takes each slot's
 * column, mask and picture from segment tables with two bytes per slot. The minimal one needs only
 * the mask table and draws small blocks at built-in positions.
 */
#include <array>
#include <cstddef>
#include <cstdint>

#include "render/chrome.hpp"
#include "originals/segment_layout.hpp"
#include "render/chrome_pictures.hpp"

namespace nivolt {

namespace {

constexpr std::size_t kit_slots = 7;

// Slot offsets o = 12, 10, .., 0: the panel is painted from its right end.
constexpr std::size_t slot_offset(std::size_t n) { return 2 * (kit_slots - 1 - n); }

bool paint_kit_slot(PackedFrame& packed, ByteView segment, std::int32_t top, std::size_t o, std::uint16_t kit) {
  const auto column = read_u16(segment, ds::kit_slot_columns.offset + o);
  const auto mask = read_u16(segment, ds::slot_kit_bits.offset + o);
  if (!column || !mask) return false;
  // One shared bit is enough to count as held. The two picture tables have the same layout, so the
  // slot offset serves for both.
  const std::size_t pictures = (kit & *mask) != 0 ? ds::kit_pictures_held.offset : ds::kit_pictures_not_held.offset;
  const auto picture = opaque_picture_at(segment, pictures + o);
  if (!picture || picture->height == 0 || picture->width == 0) return false;
  copy_to_packed(packed, picture->image, picture->width, top, *column);
  return true;
}

// The stand-in blocks: pixel columns of the seven slots and the top row per player.
constexpr std::array<std::size_t, kit_slots> minimal_columns{103, 126, 148, 169, 191, 213, 235};
constexpr std::array<std::size_t, 2> minimal_rows{75, 183};

}  // namespace

int paint_kit_panel(PackedFrame& packed, ByteView segment, std::size_t player, std::uint16_t kit) {
  const auto top = read_u16(segment, ds::kit_panel_rows.entry(player));
  if (!top) return 0;
  int drawn = 0;
  for (std::size_t n = 0; n < kit_slots; ++n) {
    // A slot that cannot be drawn is skipped without stopping the others, so a result below seven
    // means that some are missing.
    if (paint_kit_slot(packed, segment, signed_word(*top), slot_offset(n), kit)) ++drawn;
  }
  return drawn;
}

void paint_minimal_kit(Frame& frame, ByteView pristine_segment, std::size_t player, std::uint16_t kit) {
  // Only two players have a built-in row; for a higher index nothing is drawn.
  if (player >= minimal_rows.size()) return;
  for (std::size_t k = 0; k < kit_slots; ++k) {
    const auto mask = read_u16(pristine_segment, ds::slot_kit_bits.offset + 2 * k);
    // Without a readable mask the slot's pixels keep what the frame held.
    if (!mask) continue;
    // Both outcomes are written, so a slot no longer held overwrites a block lit earlier.
    const std::uint8_t colour = (kit & *mask) != 0 ? 1 : 0;
    for (std::size_t r = 0; r < 2; ++r) {
      for (std::size_t c = 0; c < 2; ++c)
        frame[(minimal_rows[player] + r) * frame_width + minimal_columns[k] + c] = colour;
    }
  }
}

}  // namespace nivolt
