/*
 * Connects a round to its computer players: each wanted vantor gets a hook that keeps a player and
 * a view, refreshes the view at every call and asks decide what to do.
 */
#include "cpu/attach.hpp"

#include "cpu/decide.hpp"

namespace nivolt {

ComputerDecision CpuPlayerHook::operator()(const RoundState& state, std::size_t vantor, std::uint32_t& random) {
  cpu.player = static_cast<std::uint16_t>(vantor & 1u);
  // The image address and the vantor identify the kept tables, so a new hook or another vantor
  // reads them afresh.
  if (tables_of != state.image.data() || tables_for != cpu.player) {
    read_round_tables(view, state, cpu.player);
    tables_of = state.image.data();
    tables_for = cpu.player;
  }
  refresh_view(view, state);
  return decide(cpu, view, random);
}

void attach_computer_players(RoundState& state) {
  for (std::size_t vantor = 0; vantor < state.computer_wanted.size(); ++vantor) {
    if (!state.computer_wanted[vantor]) continue;
    state.computer_players[vantor] =
        CpuPlayerHook{new_computer_player(static_cast<std::uint16_t>(vantor), state.difficulty)};
  }
}

const CpuPlayer* attached_cpu_player(const RoundState& state, std::size_t vantor) {
  if (vantor >= state.computer_players.size()) return nullptr;
  const auto* hook = state.computer_players[vantor].target<CpuPlayerHook>();
  return hook ? &hook->cpu : nullptr;
}

}  // namespace nivolt
