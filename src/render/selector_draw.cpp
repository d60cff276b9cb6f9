/*
 * Composes the selector screen from a decoded background picture and the pictures held in the data
 * segment. draw_selector packs the background, paints the panels at rest directly onto it, and
 * builds the two windows as separate strips. The cursor rectangle goes onto one of those strips
 * before both are copied into place and the whole is unpacked once. A missing table word makes a
 * helper report failure, and the caller then returns no frame rather than a partly painted one.
 */
#include "render/selector_draw.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "originals/segment_layout.hpp"
#include "render/chrome.hpp"
#include "render/chrome_pictures.hpp"
#include "render/selector_strip.hpp"
#include "render/strip.hpp"

namespace nivolt {

namespace {

// Kits at rest: every slot shows its held picture.
constexpr std::uint16_t full_kit = 0x0FFF;

// Heat meters at rest are their bare background, read without its two-byte header.
constexpr std::size_t heat_header_bytes = 2;
constexpr std::size_t heat_rows = 60;
constexpr std::size_t heat_bytes = 3;
// A byte column, four pixels to the byte, so the meters start at pixel 56.
constexpr std::int32_t heat_column = 14;

// The part panels at rest: the briefcase in hand, holding its parts.
constexpr std::uint16_t resting_kit = 0x06C0;
constexpr std::uint16_t briefcase = 12;
constexpr std::int16_t resting_blink = 1;
constexpr std::size_t first_part_record = 1;  // location records 1..3 are the three parts

constexpr std::uint8_t window_fill = 0x55;     // colour 1 throughout
constexpr std::uint8_t upper_window_zone = 0;  // the island; every other zone is in the lower window

// The selector's windows are the round's view windows.
constexpr std::size_t upper_window_row = 10;
constexpr std::size_t lower_window_row = 118;
// Also in bytes: 20 x 4 puts the windows at pixel 80.
constexpr std::int32_t window_column = 20;

// The word at a table of words indexed by a selector value; absent outside the segment.
std::optional<std::uint16_t> table_word(ByteView segment, std::size_t table, std::uint64_t index) {
  // Selector values are 64-bit; rejecting those above 65,535 first keeps the doubled index from
  // overflowing. Index 3 reads the word 6 bytes into the table.
  if (index > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
  return read_u16(segment, table + 2 * static_cast<std::size_t>(index));
}

// Returns false only when a meter's row word is missing. A background cut short by the end of the
// segment leaves the meters unpainted but still counts as success, so the rest of the screen is
// drawn.
bool paint_resting_heat_meters(PackedFrame& packed, ByteView segment) {
  std::array<std::optional<std::uint16_t>, 2> tops{read_u16(segment, ds::heat_meter_rows.entry(0)),
                                                   read_u16(segment, ds::heat_meter_rows.entry(1))};
  if (!tops[0] || !tops[1]) return false;
  const ByteView background = slice(segment, ds::heat_background.offset + heat_header_bytes, heat_rows * heat_bytes);
  if (background.size() < heat_rows * heat_bytes) return true;
  // Both meters share one background. The row word is taken as signed, so a meter's top can lie
  // above the screen.
  for (const auto& top : tops) copy_to_packed(packed, background, heat_bytes, signed_word(*top), heat_column);
  return true;
}

// Both panels are painted from the same record, and the holders are read in full before either is
// touched.
bool paint_resting_part_panels(PackedFrame& packed, ByteView segment) {
  PartPanelRecord record{resting_kit, briefcase, resting_blink, {}};
  for (std::size_t i = 0; i < record.holders.size(); ++i) {
    const auto holder = read_u16(segment, ds::holders.entry(first_part_record + i));
    if (!holder) return false;
    record.holders[i] = *holder;
  }
  return paint_part_panel(packed, segment, 0, record) && paint_part_panel(packed, segment, 1, record);
}

std::optional<Strip> upper_window(ByteView segment, const SelectorView& view) {
  Strip strip;
  strip.fill(window_fill);
  const auto island = table_word(segment, ds::island_block_pointers.offset, view.island);
  if (!island) return std::nullopt;
  paint_island_picture(strip, segment, *island);
  return strip;
}

// Both table words are looked up before anything is painted. Pictures painted later cover earlier
// ones where they overlap, so the order of the calls matters.
std::optional<Strip> lower_window(ByteView segment, const SelectorView& view) {
  Strip strip;
  strip.fill(window_fill);
  const auto launch = table_word(segment, ds::launch_site_pictures.offset, view.launch);
  const auto difficulty = table_word(segment, ds::difficulty_pictures.offset, view.difficulty);
  if (!launch || !difficulty) return std::nullopt;
  using enum OptionPicture;
  paint_option_picture(strip, segment, *launch, masked, 19, 30);
  paint_option_picture(strip, segment, ds::bank_0_sprites.offset, translated, 0, 35);
  // The legs are found at a fixed distance after the body in the sprite bank and go nine rows
  // lower, at 44 against 35.
  paint_option_picture(strip, segment, ds::bank_0_sprites.offset + ds::standing_legs_after_body, translated, 0, 44);
  // The second figure comes from the other bank and is mirrored, at column 6 where the first
  // stands at 0.
  if (view.two_players) {
    paint_option_picture(strip, segment, ds::bank_1_sprites.offset, translated_mirrored, 6, 35);
    paint_option_picture(strip, segment, ds::bank_1_sprites.offset + ds::standing_legs_after_body, translated_mirrored,
                         6, 44);
  }
  paint_option_picture(strip, segment, ds::difficulty_frame.offset, masked, 35, 42);
  // Painted after its frame so that it lies on top of it.
  paint_option_picture(strip, segment, *difficulty, masked, 38, 36);
  paint_option_picture(strip, segment, ds::go_picture.offset, masked, 17, 56);
  return strip;
}

void place_window(PackedFrame& packed, const Strip& strip, std::size_t top) {
  copy_to_packed(packed, strip, strip_row_bytes, static_cast<std::int32_t>(top), window_column);
}

}  // namespace

std::optional<Frame> draw_selector(const SelectorInputs& inputs, const SelectorView& view) {
  const ByteView segment = inputs.segment;
  const auto screen = decode_screen_image(inputs.trap);
  if (!screen) return std::nullopt;
  // The painters work on packed rows, so the decoded screen is packed here and unpacked only at
  // the end.
  PackedFrame packed = pack_frame(*screen);

  paint_kit_panel(packed, segment, 0, full_kit);
  paint_kit_panel(packed, segment, 1, full_kit);
  if (!paint_resting_heat_meters(packed, segment)) return std::nullopt;
  if (!paint_clock(packed, segment, 0)) return std::nullopt;
  if (!paint_resting_part_panels(packed, segment)) return std::nullopt;

  auto upper = upper_window(segment, view);
  auto lower = lower_window(segment, view);
  if (!upper || !lower) return std::nullopt;
  // The cursor is drawn after the window pictures so that they can't cover it, and before the
  // strips are copied, since it is drawn on the strip itself. Zone 0 picks the upper strip and any
  // other zone the lower.
  if (view.cursor_shown) {
    const auto rect = cursor_rect(segment, view.cursor_zone);
    if (!rect) return std::nullopt;
    draw_cursor_rect(view.cursor_zone == upper_window_zone ? *upper : *lower, *rect);
  }
  place_window(packed, *upper, upper_window_row);
  place_window(packed, *lower, lower_window_row);
  return unpack_frame(packed);
}

}  // namespace nivolt
