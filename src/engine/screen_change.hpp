#pragma once
// Changing screens: passages up and down between outdoor blocks, and igloos entered by
// walking through the door or by a fire press in front of it, and left by the exit.
// Each one also settles who is whose visitor.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/round_state.hpp"

namespace nivolt {

// Screen arrivals: a passage up arrives at the front of the screen behind, a passage
// down at the back of the screen in front.
inline constexpr std::int32_t passage_up_arrival = 58;
inline constexpr std::int32_t passage_down_arrival = 34;

// The level word of a screen's column in the round's live level table; none for a
// screen outside the table.
std::optional<std::uint16_t> level_at(const RoundState& state, std::uint16_t screen, std::size_t column);

// True when two vantors play and the other one is a visitor in this one's view.
bool hosts_visitor(const RoundState& state, std::size_t vantor);

// The left edge of the view the vantor is seen in: its own, or its host's as a visitor.
std::int32_t& view_edge(RoundState& state, std::size_t vantor);

// Takes the passage at the vantor's x for its vertical step; on success the vantor is
// on the new screen with y at the arrival depth. False when there is no passage there.
bool take_passage(RoundState& state, std::size_t vantor);

// The door of the igloo in the column starting at `door_column_start`, walked into.
// False when the other vantor is inside that igloo.
bool enter_igloo_walking(RoundState& state, std::size_t vantor, std::int32_t door_column_start);

// A fire press in front of an igloo's door, when igloos are entered by key.
bool enter_igloo_by_key(RoundState& state, std::size_t vantor, bool fire_edge);

// Out of the igloo through the exit in the column starting at `exit_column_start`.
void leave_igloo(RoundState& state, std::size_t vantor, std::int32_t exit_column_start);

}  // namespace nivolt
