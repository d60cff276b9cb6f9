#pragma once
// Cold, terrain effects and floor traps: what the island and the other vantor do to a
// vantor, and how the actions they start come to an end.

#include <cstddef>
#include <cstdint>

#include "engine/round_state.hpp"

namespace nivolt {

// Action codes, each played as an animation.
inline constexpr std::uint16_t action_pick_up = 0;
inline constexpr std::uint16_t action_throw = 2;
inline constexpr std::uint16_t action_saw = 4;
inline constexpr std::uint16_t action_ice_pick = 6;
inline constexpr std::uint16_t action_pour = 8;
inline constexpr std::uint16_t action_plunger = 10;
inline constexpr std::uint16_t action_laugh = 12;
inline constexpr std::uint16_t action_slip = 14;
inline constexpr std::uint16_t action_fall = 16;
inline constexpr std::uint16_t action_blown_up = 18;
inline constexpr std::uint16_t action_freeze = 20;
inline constexpr std::uint16_t action_hit_front = 22;
inline constexpr std::uint16_t action_hit_behind = 24;
inline constexpr std::uint16_t action_icicle_hit = 26;

// Heat rises by 2, 4, 6 or 10, less and less as the gauge nears its top; every rise
// also restarts the cold timer.
void raise_heat(VantorState& vantor, std::uint16_t strength);

// One step of a 32-bit xorshift generator; gives the new value.
std::uint32_t step_xorshift(std::uint32_t& x);

// The vantor, when idle and in the round, laughs at the other one's mishap.
void laugh(RoundState& state, std::size_t vantor);

// Starts freezing when heat is above 61, the vantor is not yet frozen and has no action
// pose on (drops its items, plays the freeze). True when it started.
bool freeze_if_cold(RoundState& state, std::size_t vantor);

// The cold timer: while no animation runs it counts, and now and then the cold bites.
void count_cold(RoundState& state, std::size_t vantor);

// What the ground at (screen, x, y), in whole units, does to the vantor: sinking, chill,
// slipping, warmth, being stopped. True when it stopped the vantor.
bool apply_terrain_effect(RoundState& state, std::size_t vantor, std::uint16_t screen, std::int32_t x, std::int32_t y);

// Springs the ice patch, hole or icicles at the vantor's object slot, if any.
void spring_floor_trap(RoundState& state, std::size_t vantor);

// What happens when the vantor's animation `ended` has run its course, after its pose
// has been put back: the saw's hole, the bucket's ice patch, the end of freezing, the
// icicle hit cleared. Other actions have no ending of their own.
void finish_action(RoundState& state, std::size_t vantor, const Anim& ended);

}  // namespace nivolt
