#pragma once
// Where the seek and warm-up behaviours lead the computer player's vantor.

#include <cstdint>

#include "cpu/cpu_player.hpp"
#include "cpu/cpu_view.hpp"
#include "cpu/route_step.hpp"
#include "engine/keys.hpp"

namespace nivolt {

// The direction keys toward the target of the plan chosen at the last re-plan.
Directions seek_step(CpuPlayer& cpu, const CpuView& view, std::uint32_t& random);

// Leads a cold vantor to a lit fire inside an igloo, keeps it there while it warms and
// takes it back out; may hand over to the probe behaviour or end itself.
Directions warm_up_step(CpuPlayer& cpu, const CpuView& view, std::uint32_t& random);

}  // namespace nivolt
