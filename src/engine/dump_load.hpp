#pragma once
// A round takes over the variables of a data-segment dump of the running game, so the engine's
// drawing can be compared with what the game itself drew at that moment. Mostly the inverse of
// the segment image; whatever the dump does not say keeps its set-up value.

#include "engine/round_state.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// Only the dump's first 65,536 bytes are read; words it lacks read as 0. With `lift_blocks`
// the five band maps come from the dump as well, otherwise the round keeps its own.
void load_dump(RoundState& state, ByteView dump, bool lift_blocks);

}  // namespace nivolt
