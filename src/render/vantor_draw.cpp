/*
 * Draws a vantor as two sprites, body first and then legs, and lays position markers over a view.
 * draw_vantor reads the pose words from the segment, finds the sprite bank in the executable,
 * turns the pose into two sprite offsets and blits each part at its own placement; one part can
 * fail while the other is drawn. Pose words and tables come from the segment, sprite bytes from
 * the bank window, so the two views must not be swapped. draw_markers works from the RoundState
 * instead and overwrites strip bytes, so it has to run after the drawing.
 */
#include "render/vantor_draw.hpp"

#include <algorithm>

#include "originals/segment_layout.hpp"
#include "render/masked_blit.hpp"

namespace nivolt {

namespace {

// A bank smaller than this cannot hold the vantor's sprites.
constexpr std::size_t min_bank_bytes = 0x4000;
constexpr std::uint16_t no_frame = 0xFFFE;
constexpr std::uint16_t carrying_snowshoes = 7;
constexpr std::uint16_t snowshoe_legs_shift = 18;
// The body stands on the legs, this many rows above their bottom.
constexpr int legs_height = 9;
// A clip of 6 still draws the legs; 7 drops them.
constexpr int deepest_legs_clip = 6;

// Sums wrap at 16 bits: 0xFFF0 + 0x20 gives 0x0010.
std::uint16_t add16(std::uint32_t a, std::uint32_t b) { return static_cast<std::uint16_t>(a + b); }

// Set 114 is listed here but not in still_set: it has no legs when not raised, yet it sinks with
// the clip and its frame does not change the body sprite.
bool without_legs(std::uint16_t set) { return set == 114 || set == 120 || set == 126; }
// Sets that step their frame without an action, and never sink.
bool still_set(std::uint16_t set) { return set == 120 || set == 126; }

std::optional<std::uint16_t> bank_sprite_offset(ByteView segment, std::uint16_t index) {
  // The index is a distance in bytes, not an entry number, so it is added unscaled.
  const auto word = read_u16(segment, ds::pose_table.offset + index);
  if (!word) return std::nullopt;
  return add16(*word, ds::bank_sprite_base);
}

bool draw_part(Strip& strip, ByteView window, ByteView segment, std::optional<std::uint16_t> offset, int x,
               PartPlacement place, bool mirror) {
  if (!offset) return false;
  const auto sprite = read_bank_sprite(window, segment, *offset);
  if (!sprite) return false;
  masked_blit(strip, *sprite, x, place.y, mirror, place.clip);
  return true;
}

}  // namespace

std::optional<Sprite> read_bank_sprite(ByteView window, ByteView segment, std::uint16_t offset) {
  if (!in_bounds(window, offset, 4)) return std::nullopt;
  const int height = window[offset];
  const int width = window[offset + 1];
  if (height < 1 || height > 64 || width < 1 || width > 32) return std::nullopt;
  const std::size_t plane = static_cast<std::size_t>(height) * width;
  // A sprite of 10 rows by 4 bytes needs 42 bytes: the two header bytes and a plane of 40.
  if (!in_bounds(window, offset, 2 + plane)) return std::nullopt;
  Sprite sprite{height, width, Bytes(plane), Bytes(plane)};
  for (std::size_t n = 0; n < plane; ++n) {
    const std::uint8_t b = window[offset + 2 + n];
    const auto mask = read_u8(segment, ds::mask_translation.entry(b));
    const auto image = read_u8(segment, ds::image_translation.entry(b));
    if (!mask || !image) return std::nullopt;
    sprite.mask[n] = *mask;
    sprite.image[n] = *image;
  }
  return sprite;
}

// Some fields take their word from a table of another name: extra from pose_base, row_shift from
// carried, drawability from frozen.
PoseParams pose_params(ByteView segment, std::size_t vantor) {
  PoseParams p;
  p.dir = word_or_zero(segment, ds::dir.at(vantor));
  p.set = word_or_zero(segment, ds::pose_set.at(vantor));
  p.frame = word_or_zero(segment, ds::walk_frame.at(vantor));
  p.extra = word_or_zero(segment, ds::pose_base.at(vantor));
  p.state = word_or_zero(segment, ds::pose_state.at(vantor));
  p.clip = word_or_zero(segment, ds::clip.at(vantor));
  p.mirror = word_or_zero(segment, ds::mirror.at(vantor));
  p.raised = word_or_zero(segment, ds::raised.at(vantor));
  p.row_shift = word_or_zero(segment, ds::carried.at(vantor));
  p.bank = word_or_zero(segment, ds::sprite_bank.at(vantor));
  p.drawability = word_or_zero(segment, ds::frozen.at(vantor));
  p.x = word_or_zero(segment, ds::x.at(vantor));
  p.y = word_or_zero(segment, ds::y.at(vantor));
  return p;
}

SpriteOffsets sprite_offsets(const PoseParams& pose, ByteView segment) {
  const std::uint16_t fr = pose.frame == no_frame ? 0 : pose.frame;
  std::uint16_t s = add16(add16(pose.set, pose.extra), pose.dir);
  // Otherwise the frame leaves the body alone: set 30, extra 0 and dir 2 give index 32 whatever
  // the frame, while set 120 with dir 2 and frame 4 gives 126.
  if ((pose.raised != 0 && pose.state <= 27) || (pose.raised == 0 && still_set(pose.set))) s = add16(s, fr);

  const auto legs_row = read_u16(segment, ds::legs_rows.offset + pose.dir);
  std::optional<std::uint16_t> u = fr;
  if (pose.raised != 0) {
    // State 28 looks its legs up by frame; other raised states use a fixed 2. Below state 28 the
    // result goes undrawn, because legs_placement gives no place for it.
    u = pose.state == 28 ? read_u16(segment, ds::closing_legs.offset + fr) : std::optional<std::uint16_t>{2};
  }
  std::optional<std::uint16_t> legs;
  if (legs_row && u) {
    std::uint16_t lg = *legs_row;
    // With a legs row of 40, extra 0 and frame 4, the index is 44, or 62 when the carried code is
    // 7.
    if (pose.row_shift == carrying_snowshoes) lg = add16(lg, snowshoe_legs_shift);
    legs = bank_sprite_offset(segment, add16(add16(lg, pose.extra), *u));
  }
  return SpriteOffsets{bank_sprite_offset(segment, s), legs};
}

PartPlacement body_placement(const PoseParams& pose) {
  const int y = pose.y;
  const int c = pose.clip;
  if (pose.raised != 0 && pose.state < 28) {
    if (pose.state == 12 || pose.state == 20) return {y, c};
    return {y, 0};
  }
  if (pose.raised == 0 && still_set(pose.set)) return {y, 0};
  // The body slides down over the legs before it is cut. With y 50, clip 0 puts its bottom at 41
  // and clip 5 at 46; from clip 9 on it stays at 50, and clip 12 cuts 3 rows.
  if (c < legs_height) return {y + c - legs_height, 0};
  return {y, c - legs_height};
}

std::optional<PartPlacement> legs_placement(const PoseParams& pose) {
  if (pose.clip > deepest_legs_clip) return std::nullopt;
  // The set matters only when not raised; a raised vantor shows legs from state 28 on, whatever
  // its set.
  const bool standing = pose.raised == 0 && !without_legs(pose.set);
  const bool closing = pose.raised != 0 && pose.state > 27;
  if (!standing && !closing) return std::nullopt;
  return PartPlacement{pose.y, pose.clip};
}

std::optional<std::size_t> bank_base(std::uint16_t bank) {
  // The bank is a paragraph address; the executable's load image starts load_image_start
  // bytes before paragraph 0 in file terms.
  if (bank != ds::bank_0 && bank != ds::bank_1) return std::nullopt;
  return std::size_t{bank} * 16 - load_image_start;
}

VantorDrawResult draw_vantor(Strip& strip, ByteView executable, ByteView segment, std::size_t vantor,
                             std::size_t view_owner) {
  const PoseParams pose = pose_params(segment, vantor);
  VantorDrawResult result;
  const auto base = bank_base(pose.bank);
  // Drawability 0 and 1 both draw. On this early return the offsets stay empty too.
  if (pose.drawability > 1 || !base || executable.size() <= *base + min_bank_bytes) return result;

  result.offsets = sprite_offsets(pose, segment);
  const ByteView window = slice(executable, *base, segment_size);
  // Relative to the view owner's map position, so it can be negative for a vantor left of the
  // view.
  const int x = int{pose.x} - int{word_or_zero(segment, ds::map_x.at(view_owner))};
  const bool mirror = pose.mirror != 0;
  result.drawn = draw_part(strip, window, segment, result.offsets.body, x, body_placement(pose), mirror);
  if (const auto legs = legs_placement(pose)) {
    // draw_part stands left of the ||: the other way round, a drawn body would short-circuit the
    // call and leave the legs out.
    result.drawn = draw_part(strip, window, segment, result.offsets.legs, x, *legs, mirror) || result.drawn;
  }
  return result;
}

void draw_markers(Strip& strip, const RoundState& state, std::size_t view_owner) {
  const VantorState& owner = state.vantors[view_owner];
  if (state.players == 0 || owner.blank) return;
  const std::size_t count = state.players >= 2 ? 2 : 1;
  for (std::size_t i = 0; i < count; ++i) {
    const VantorState& v = state.vantors[i];
    if (v.screen != owner.screen) continue;
    const std::int64_t rel = std::int64_t{to_units(v.x)} - owner.map_x;
    if (rel < 0 || rel > 43) continue;
    const std::int64_t y = to_units(v.y);
    // The bar is two bytes wide, so it starts at column 42 at the latest to keep its right half
    // inside the 44-byte row.
    const std::size_t cx = static_cast<std::size_t>(std::min<std::int64_t>(rel, 42));
    // The bar covers the 24 rows above y: y 40 gives rows 16 to 39, while y 10 leaves only rows 0
    // to 9.
    const std::int64_t top = std::max<std::int64_t>(y, 24) - 24;
    const std::uint8_t left = i == 0 ? 0xAA : 0x00;
    const std::uint8_t right = i == 0 ? 0x00 : 0xAA;
    for (std::int64_t row = top; row < y && row < static_cast<std::int64_t>(strip_rows); ++row) {
      strip[static_cast<std::size_t>(row) * strip_row_bytes + cx] = left;
      strip[static_cast<std::size_t>(row) * strip_row_bytes + cx + 1] = right;
    }
    if (top < static_cast<std::int64_t>(strip_rows)) {
      // The tip goes one byte outside the bar, left when mirrored and right otherwise. At the
      // strip's edges it falls back onto the bar's own outer byte: column 0, or 43 for a bar at
      // 42.
      const std::size_t tip = v.mirror ? (cx == 0 ? 0 : cx - 1) : std::min<std::size_t>(cx, 41) + 2;
      strip[static_cast<std::size_t>(top) * strip_row_bytes + tip] = left;
    }
  }
}

}  // namespace nivolt
