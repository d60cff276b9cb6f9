#pragma once
// Gives the round its computer players.

#include <cstddef>

#include "cpu/cpu_player.hpp"
#include "cpu/cpu_view.hpp"
#include "engine/round_state.hpp"

namespace nivolt {

// The ComputerPlayer a round holds: the kept CpuPlayer and the decision over a view of the round.
// The view's tables are read once per round image; everything else afresh for each decision.
struct CpuPlayerHook {
  CpuPlayer cpu;
  CpuView view{};
  const void* tables_of = nullptr;  // the image the view's tables were read from
  std::size_t tables_for = 0;       // and the vantor they were read for
  ComputerDecision operator()(const RoundState& state, std::size_t vantor, std::uint32_t& random);
};

// Every vantor whose computer_wanted is set gets a ComputerPlayer that keeps its own
// CpuPlayer inside, so a copied round carries on with copies of its players.
void attach_computer_players(RoundState& state);

// The CpuPlayer attached to a vantor; none when it has no computer player of ours.
const CpuPlayer* attached_cpu_player(const RoundState& state, std::size_t vantor);

}  // namespace nivolt
