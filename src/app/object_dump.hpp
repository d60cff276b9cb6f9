#pragma once
// --dump-objects: every non-zero byte of the five outdoor band maps, as the live segment holds
// them at the end of the run, and a closing line of counts.

#include <string>
#include <vector>

#include "engine/round_state.hpp"

namespace nivolt {

// A band whose map does not lie wholly inside the live segment gives no lines.
std::vector<std::string> object_dump_lines(const RoundState& state);

}  // namespace nivolt
