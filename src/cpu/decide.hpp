#pragma once
// One decision of the computer player: the keys of its vantor for this game frame and the
// direct orders to its trap panel and hand.

#include <cstdint>

#include "cpu/cpu_player.hpp"
#include "cpu/cpu_view.hpp"
#include "engine/computer_hook.hpp"

namespace nivolt {

// Updates `cpu`, draws from `random` (a 32-bit xorshift state) only as the behaviours need.
ComputerDecision decide(CpuPlayer& cpu, const CpuView& view, std::uint32_t& random);

}  // namespace nivolt
