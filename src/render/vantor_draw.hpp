#pragma once
// One vantor drawn into a view strip: a body and a legs sprite picked by its pose words from
// the pose table, taken from the vantor's sprite bank inside vantor.exe, coloured through the
// segment's mask and image translation tables, mirrored when it faces left and sunk by its
// clip depth. Also the optional markers that point out where each vantor stands.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/round_state.hpp"
#include "render/masked_blit.hpp"
#include "render/strip.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// A vantor's drawing words as the segment image holds them.
struct PoseParams {
  std::uint16_t dir = 0;
  std::uint16_t set = 0;    // pose_set
  std::uint16_t frame = 0;  // walk_frame; 0xFFFE: none
  std::uint16_t extra = 0;  // pose base word
  std::uint16_t state = 0;  // pose_state
  std::uint16_t clip = 0;
  std::uint16_t mirror = 0;
  std::uint16_t raised = 0;
  std::uint16_t row_shift = 0;  // the carried item code
  std::uint16_t bank = 0;
  std::uint16_t drawability = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  bool operator==(const PoseParams&) const = default;
};

// Words that lie outside the segment read as 0.
PoseParams pose_params(ByteView segment, std::size_t vantor);

// Sprite offsets within the bank, ds::bank_sprite_base already added; absent when the pose table entry
// lies outside the segment.
struct SpriteOffsets {
  std::optional<std::uint16_t> body;
  std::optional<std::uint16_t> legs;
  bool operator==(const SpriteOffsets&) const = default;
};

SpriteOffsets sprite_offsets(const PoseParams& pose, ByteView segment);

// Where a part of the vantor goes in the strip: y is the row below its lowest row.
struct PartPlacement {
  int y = 0;
  int clip = 0;
  bool operator==(const PartPlacement&) const = default;
};

PartPlacement body_placement(const PoseParams& pose);
// Absent when the legs are not drawn in this pose (sunk too deep, or a pose without legs).
std::optional<PartPlacement> legs_placement(const PoseParams& pose);

// The file offset of a sprite bank's window, none for any other bank value.
std::optional<std::size_t> bank_base(std::uint16_t bank);

// A bank sprite is one plane of bytes in `window`; its mask and image come through the two
// translation tables of the segment.
std::optional<Sprite> read_bank_sprite(ByteView window, ByteView segment, std::uint16_t offset);

struct VantorDrawResult {
  bool drawn = false;  // the body or the legs reached the strip
  SpriteOffsets offsets;
};

// Draws vantor i as seen in the view of player a (placed by a's map_x).
VantorDrawResult draw_vantor(Strip& strip, ByteView executable, ByteView segment, std::size_t vantor,
                             std::size_t view_owner);

// The markers over the view of player a: a bar above each vantor on a's screen with a tip
// on the side it faces. They replace bytes, drawn over everything else.
void draw_markers(Strip& strip, const RoundState& state, std::size_t view_owner);

}  // namespace nivolt
