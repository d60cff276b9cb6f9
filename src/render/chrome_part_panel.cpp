/*
 * Builds one player's part panel in a small off-screen buffer and copies it into the packed frame.
 * The background goes in first, then the parts in the player's kit, then parts whose holder record
 * names the player but which are not in the kit. Pictures, masks and positions are looked up per
 * slot in the segment. A missing background or row makes the painter return false before the frame
 * is touched.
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

constexpr std::size_t panel_rows = 10;
constexpr std::size_t panel_bytes = 11;
constexpr std::int32_t panel_column = 10;
// Each table holds slots 2, 1, 0 in that order, so slot i is the word at base + 4 - 2i.
constexpr std::size_t part_slots = 3;
constexpr std::uint16_t first_part = 9;

using Panel = std::array<std::uint8_t, panel_rows * panel_bytes>;

std::size_t slot_word(std::size_t base, std::size_t slot) { return base + 2 * (part_slots - 1 - slot); }

void paint_slot(Panel& panel, ByteView segment, std::size_t slot) {
  const auto pointer = read_u16(segment, slot_word(ds::part_slot_pictures.offset, slot));
  const auto bottom = read_u16(segment, slot_word(ds::part_slot_bottoms.offset, slot));
  const auto column = read_u16(segment, slot_word(ds::part_slot_columns.offset, slot));
  // A slot with an unreadable table word is left as it was, while the other slots are still
  // painted.
  if (!pointer || !bottom || !column) return;
  const auto picture = masked_picture(segment, *pointer);
  if (!picture) return;
  // The stored bottom is exclusive: a picture 4 rows high with bottom 10 covers panel rows 6 to 9.
  // The result is signed because a tall picture may start above row 0, and those rows are then
  // skipped.
  const std::int64_t top = std::int64_t{*bottom} - static_cast<std::int64_t>(picture->height);
  for (std::size_t r = 0; r < picture->height; ++r) {
    const std::int64_t y = top + static_cast<std::int64_t>(r);
    if (y < 0 || y >= static_cast<std::int64_t>(panel_rows)) continue;
    for (std::size_t c = 0; c < picture->width; ++c) {
      const std::size_t x = std::size_t{*column} + c;
      if (x >= panel_bytes) continue;
      std::uint8_t& below = panel[static_cast<std::size_t>(y) * panel_bytes + x];
      const std::size_t source = r * picture->width + c;
      below = masked_byte(picture->mask[source], picture->image[source], below);
    }
  }
}

bool slot_in_kit(ByteView segment, std::size_t slot, std::uint16_t kit) {
  const auto mask = read_u16(segment, slot_word(ds::part_slot_masks.offset, slot));
  return mask && (kit & *mask) != 0;
}

}  // namespace

PartPanelRecord part_panel_record(const RoundState& state, std::size_t player) {
  const VantorState& v = state.vantors[player];
  // Holder records 1..3 are the three rocket parts, items 9..11.
  return {v.kit,
          v.carried,
          v.kit_blink,
          {static_cast<std::uint16_t>(state.holders[1]), static_cast<std::uint16_t>(state.holders[2]),
           static_cast<std::uint16_t>(state.holders[3])}};
}

bool paint_part_panel(PackedFrame& packed, ByteView segment, std::size_t player, const PartPanelRecord& record) {
  const ByteView background = slice(segment, ds::part_panel_background.offset, panel_rows * panel_bytes);
  const auto top = read_u16(segment, ds::part_panel_rows.entry(player));
  if (background.size() != panel_rows * panel_bytes || !top) return false;
  Panel panel{};
  std::copy(background.begin(), background.end(), panel.begin());
  // While a part is in hand the panel shows what the kit holds, unless the kit is blinking off.
  if (record.carried >= first_part && record.carried != empty_hand && record.kit_blink >= 0) {
    for (std::size_t slot = 0; slot < part_slots; ++slot) {
      if (slot_in_kit(segment, slot, record.kit)) paint_slot(panel, segment, slot);
    }
  }
  // Player 0 is recorded as holder 0 and player 1 as holder 2.
  const auto holder = static_cast<std::uint16_t>(2 * player);
  for (std::size_t slot = 0; slot < part_slots; ++slot) {
    // Slot 0 shows the third part, slot 2 the first.
    const bool held = record.holders[part_slots - 1 - slot] == holder;
    // Parts in the kit are left out here even when the loop above did not run; otherwise a part
    // that is blinking off could be painted straight back.
    if (held && !slot_in_kit(segment, slot, record.kit)) paint_slot(panel, segment, slot);
  }
  // The start column is the same for both players, byte 10 or pixel 40; only the row is looked up
  // per player.
  copy_to_packed(packed, panel, panel_bytes, signed_word(*top), panel_column);
  return true;
}

}  // namespace nivolt
