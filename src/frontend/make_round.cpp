/*
 * Makes a round by setting up its state, attaching the computer players to it and moving it into
 * the result with the surround; a failed set-up returns its error before anything is attached.
 */
#include "frontend/make_round.hpp"

#include <utility>

#include "cpu/attach.hpp"
#include "engine/round.hpp"

namespace nivolt {

std::expected<Round, std::string> make_round(ByteView executable, const RoundSetup& setup,
                                             std::optional<Surround> surround, bool verbose) {
  auto state = set_up_round(executable, setup, verbose);
  if (!state) return std::unexpected(std::move(state.error()));
  attach_computer_players(*state);
  return Round{std::move(*state), std::move(surround)};
}

}  // namespace nivolt
