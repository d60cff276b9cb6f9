#pragma once
// Setting up a round and advancing it, one tick of 1/240 s at a time.

#include <expected>
#include <string>

#include "engine/keys.hpp"
#include "engine/round_setup.hpp"
#include "engine/round_state.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// Builds the round's world, lays out the items, the hatch and the fires, and places
// both vantors. Computer players the set-up asks for are marked in computer_wanted;
// the caller attaches them. The time of day is read only when clock seeding is on and
// the set-up pins no time. With `verbose`, a failed random start is noted on stdout.
std::expected<RoundState, std::string> set_up_round(ByteView image, const RoundSetup& setup, bool verbose = false);

// Advances the round by one tick with the keys held during it; true when a game frame
// ran. After the round is over a tick still counts, plays sound and hands out due gifts.
bool tick(RoundState& state, const TickKeys& keys);

}  // namespace nivolt
