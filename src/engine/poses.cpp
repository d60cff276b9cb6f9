#include "engine/poses.hpp"
#include "originals/segment_layout.hpp"

namespace nivolt {

namespace {

constexpr std::size_t carrying_pose_table = ds::carry_pose_sets.offset;
constexpr std::size_t action_pose_table = ds::action_pose_sets.offset;
constexpr std::size_t action_last_frame_table = ds::action_last_frames.offset;
constexpr std::uint16_t last_item_code = 12;

}  // namespace

std::uint16_t carrying_pose_set(ByteView segment, std::uint16_t code) {
  if (code > last_item_code) return empty_hands_pose_set;
  return read_u16(segment, carrying_pose_table + 2u * code).value_or(empty_hands_pose_set);
}

std::uint16_t action_pose_set(ByteView segment, std::uint16_t action) {
  return read_u16(segment, action_pose_table + std::size_t{action}).value_or(empty_hands_pose_set);
}

std::uint16_t action_last_frame(ByteView segment, std::uint16_t action) {
  return read_u16(segment, action_last_frame_table + std::size_t{action}).value_or(0);
}

}  // namespace nivolt
