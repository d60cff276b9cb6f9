#pragma once
// The sandbox's sprites: objects lying in the bands, the mound, snowball, rocket and flames, and the
// two vantors with the pose tables that pick their body and legs.

#include <array>
#include <cstdint>
#include <vector>

#include "originals/segment_layout.hpp"
#include "sandbox/canvas.hpp"
#include "util/bytes.hpp"

namespace nivolt::sandbox {

// --- objects (masked sprites) -----------------------------------------------------------------
inline constexpr int kLastObjectCode = 19;
Canvas object_picture(int code);  // codes 1..19
Canvas mound_picture();
Canvas snowball_picture();
Canvas rocket_picture();  // 50 rows x 6 bytes
Canvas flame_picture(int phase);
// The picture copied into the rocket when vantor i rides it: rows, columns, then plain CGA bytes.
Bytes rider_picture(int vantor);

// --- vantors (single-plane sprites in the two banks) ------------------------------------------
inline constexpr int kActions = 17;         // action codes 0, 2, .., 32
inline constexpr int kPoseWords = ds::pose_table.count;  // one vantor's half of the pose table
inline constexpr std::uint16_t kEmptyHandsSet = 36;
inline constexpr std::uint16_t kFreezingSet = 114;

struct VantorPoses {
  Bytes bank;  // the bank's sprites from ds::bank_sprite_base on; the first two are body and legs standing
  std::array<std::uint16_t, kPoseWords> pose_words;  // sprite offsets less ds::bank_sprite_base, by pose index / 2
};

VantorPoses vantor_poses(int vantor);

// Vantor 0 or 1 standing, facing the front, arms down: 32 x 34 with clear around it.
Canvas vantor_standing_front(int vantor);

std::array<std::uint16_t, 3> legs_rows();  // pose index of the legs, per dir 0, 2, 4
std::array<std::uint16_t, kActions> action_pose_sets();
std::array<std::uint16_t, kActions> action_last_frames();
std::array<std::uint16_t, 13> carrying_pose_sets();  // per item 0..12
std::array<std::uint16_t, 9> closing_legs();         // per frame 0, 2, .., 16 of the hatch closing

// How a hatch action moves its vantor, step by step: per frame f = 0, 2, .., last frame, the change
// of y and of x and the clip, each an array of words one after the other.
std::vector<std::int16_t> action_path_words(int action);

// Mask and image translation of a single-plane byte.
std::uint8_t translated_mask(std::uint8_t plane_byte);
std::uint8_t translated_image(std::uint8_t plane_byte);

}  // namespace nivolt::sandbox
