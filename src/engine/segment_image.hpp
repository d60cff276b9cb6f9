#pragma once
// The round as the original game kept it in memory: a copy of the live segment with the
// round's state written back at the game's own variable offsets. The renderer draws from
// it; the engine never reads it back.

#include "engine/round_state.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// A fresh 65,536-byte image; reads the round and changes nothing. A live segment that
// is shorter (a round never set up) is copied as far as it goes, the rest left 0.
Bytes segment_image(const RoundState& state);

}  // namespace nivolt
