/*
 * Looks up pose sets and animation lengths in the data segment, with a fixed fallback where a read
 * gives nothing.
 */
#include "engine/poses.hpp"
#include "originals/segment_layout.hpp"

namespace nivolt {

namespace {

constexpr std::uint16_t last_item_code = 12;

}  // namespace

std::uint16_t carrying_pose_set(ByteView segment, std::uint16_t code) {
  if (code > last_item_code) return empty_hands_pose_set;
  return read_u16(segment, ds::carry_pose_sets.offset + 2u * code).value_or(empty_hands_pose_set);
}

// The action, being even, is itself the byte offset of its word, while an item code is doubled
// first.
std::uint16_t action_pose_set(ByteView segment, std::uint16_t action) {
  return read_u16(segment, ds::action_pose_sets.offset + std::size_t{action}).value_or(empty_hands_pose_set);
}

std::uint16_t action_last_frame(ByteView segment, std::uint16_t action) {
  return read_u16(segment, ds::action_last_frames.offset + std::size_t{action}).value_or(0);
}

}  // namespace nivolt
