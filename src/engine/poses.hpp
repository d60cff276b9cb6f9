#pragma once
// Pose sets read from the data segment: which set of pictures a vantor is drawn from,
// and how long each action animation runs.

#include <cstdint>

#include "util/bytes.hpp"

namespace nivolt {

inline constexpr std::uint16_t empty_hands_pose_set = 36;
inline constexpr std::uint16_t freezing_pose_set = 114;

// The pose set of a vantor carrying the item; 36 for codes above 12.
std::uint16_t carrying_pose_set(ByteView segment, std::uint16_t code);

// The pose set an action (an even code) is drawn from.
std::uint16_t action_pose_set(ByteView segment, std::uint16_t action);

// The last frame of an action's animation; frames count up by 2 from 0.
std::uint16_t action_last_frame(ByteView segment, std::uint16_t action);

}  // namespace nivolt
