#pragma once
// The state of a running round as one JSON line. Tools compare these lines run against
// run, so the key order, the spelling and the number formatting are fixed.

#include <string>

#include "engine/round_state.hpp"

namespace nivolt {

// One single-line JSON object ending in a newline; reads the round and changes nothing.
// `surround` tells whether the round's pictures have a play screen around the views.
std::string state_line(const RoundState& state, bool surround);

// The same line added to the end of `text`.
void append_state_line(std::string& text, const RoundState& state, bool surround);

}  // namespace nivolt
