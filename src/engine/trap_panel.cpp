/*
 * Runs a vantor's open kit panel frame by frame and cuts the picture of one slot out of a data
 * segment. The cursor is twice the slot number, so it serves directly as a byte offset into tables
 * of 16-bit words. Each frame has one outcome: fire acts on the slot under the cursor, up or down
 * closes the panel, and otherwise left and right may move the cursor. A tool is taken only after
 * its bit is found in the vantor's kit. The cursor, its delay and the kit live in VantorState,
 * while the item tables are read from the pristine segment.
 */
#include "engine/trap_panel.hpp"

#include "engine/items.hpp"
#include "engine/poses.hpp"
#include "engine/sound.hpp"
#include "originals/segment_layout.hpp"

namespace nivolt {

namespace {

// After a move the cursor rests two frames, so a held key moves it every third frame.
constexpr std::uint16_t cursor_rest = 2;

constexpr std::array<const char*, trap_slot_count> slot_names{"detonator", "saw",      "water bucket", "ice pick",
                                                              "snowshoes", "dynamite", "map"};

void close_panel(VantorState& v) {
  v.trap_open = false;
  v.fire_once = 0;
  v.cursor_push = 0;
}

// Worked out in int so that a step left of slot 0 shows as a negative number: 0 goes to -2 and
// wraps to 12, and 12 goes to 14 and wraps to 0.
std::uint16_t wrapped_cursor(std::uint16_t cursor, int direction) {
  const int next = static_cast<int>(cursor) + 2 * direction;
  if (next < 0) return map_cursor;
  if (next > map_cursor) return 0;
  return static_cast<std::uint16_t>(next);
}

void move_cursor(RoundState& state, VantorState& v, const VantorKeys& keys) {
  const bool asked = keys[key_left] || keys[key_right] || v.cursor_push != 0;
  if (!asked) return;
  // The rest runs down only on frames that ask for a move. A pending push is cleared only by the
  // move itself, so a tap made during the rest still counts.
  if (v.panel_delay != 0) {
    --v.panel_delay;
    return;
  }
  // A pending push says which way a short tap went; a held key says it otherwise.
  const int direction = v.cursor_push != 0 ? v.cursor_push : keys[key_left] ? -1 : 1;
  v.trap_cursor = wrapped_cursor(v.trap_cursor, direction);
  v.panel_delay = cursor_rest;
  v.cursor_push = 0;
  request_effect(state.sound, ds::cursor_sound.offset);
}

// The tool of the slot under the cursor comes to hand and leaves the kit.
void take_from_panel(RoundState& state, std::size_t vantor, std::uint16_t slot_bit) {
  VantorState& v = state.vantors[vantor];
  const ByteView tables = pristine(state);
  // Each slot has a pair of words, one per vantor, and the cursor is already twice the slot. For
  // vantor 1 with the cursor at 4 (slot 2) the offset is 2 * (1 + 4) = 10, the second word of the
  // third pair.
  const std::uint16_t item = word_or_zero(tables, ds::slot_items.offset + 2 * (vantor + v.trap_cursor));
  request_effect(state.sound, ds::take_sound.offset);
  v.carried = item;
  v.pose_set = carrying_pose_set(tables, item);
  if (item == item_briefcase) {
    v.kit |= briefcase_bit;
  } else {
    v.kit &= static_cast<std::uint16_t>(~briefcase_bit);
  }
  // Sticks are counted in 16 bits: the bit goes with the last one, and a count already
  // at 0 wraps round to 65,535 and keeps the bit.
  if (item == item_dynamite) v.dynamite = static_cast<std::uint16_t>(v.dynamite - 1);
  if (item != item_dynamite || v.dynamite == 0) v.kit &= static_cast<std::uint16_t>(~slot_bit);
  ++state.item_counts[count_taken_from_panel];
  v.trap_open = false;
}

}  // namespace

const char* trap_slot_name(std::uint16_t cursor) {
  return slot_names[std::min<std::size_t>(cursor / 2, trap_slot_count - 1)];
}

// The cursor is left where it was, so the panel opens on the slot last pointed at.
void open_trap_panel(VantorState& v) {
  v.trap_open = true;
  v.panel_blink = 1;
  v.cursor_push = 0;
}

void run_trap_panel(RoundState& state, std::size_t vantor, const VantorKeys& keys, bool fire_edge) {
  VantorState& v = state.vantors[vantor];
  if (!fire_edge) {
    if (keys[key_up] || keys[key_down]) return close_panel(v);
    return move_cursor(state, v, keys);
  }
  const std::uint16_t slot_bit = word_or_zero(pristine(state), ds::slot_kit_bits.offset + v.trap_cursor);
  // A refusal leaves the panel open and the cursor in place. A mask of zero matches no kit and is
  // refused too.
  if ((v.kit & slot_bit) == 0) {
    request_effect(state.sound, ds::refused_sound.offset);
    return;
  }
  // The map is dealt with before take_from_panel, so opening it neither changes the item in hand
  // nor clears the map's bit in the kit.
  if (v.trap_cursor == map_cursor) {
    v.map_open = true;
    v.map_sign = 1;
    v.trap_open = false;
    return;
  }
  take_from_panel(state, vantor, slot_bit);
}

std::optional<TrapPanelPicture> trap_panel_picture(ByteView segment, std::uint16_t cursor, std::size_t vantor,
                                                   bool blink_negative) {
  if (cursor % 2 != 0 || cursor > map_cursor) return std::nullopt;
  const auto sprite =
      read_u16(segment, (blink_negative ? ds::kit_pictures_not_held.offset : ds::kit_pictures_held.offset) + cursor);
  if (!sprite) return std::nullopt;
  const auto height = read_u8(segment, *sprite);
  // A sprite starts with its height and width, one byte each, and the pixels follow. Height 16 and
  // width 4 mean 64 bytes from sprite + 2.
  const auto width = read_u8(segment, std::size_t{*sprite} + 1);
  if (!height || !width) return std::nullopt;
  const std::size_t length = std::size_t{*height} * *width;
  if (!in_bounds(segment, std::size_t{*sprite} + 2, length)) return std::nullopt;
  const ByteView picture = segment.subspan(std::size_t{*sprite} + 2, length);

  TrapPanelPicture result;
  result.bytes.assign(picture.begin(), picture.end());
  result.width = *width;
  result.height = *height;
  // The column is a little-endian word counted in bytes of four pixels, so its high byte is worth
  // 256 * 4 = 1024 pixels. Low byte 5 and high byte 1 give 1044.
  result.x = std::uint32_t{read_u8(segment, ds::kit_slot_columns.offset + 1 + cursor).value_or(0)} * 1024 +
             std::uint32_t{read_u8(segment, ds::kit_slot_columns.offset + cursor).value_or(0)} * 4;
  result.y = word_or_zero(segment, ds::kit_panel_rows.entry(vantor));
  return result;
}

}  // namespace nivolt
