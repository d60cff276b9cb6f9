#pragma once
// A round as this program plays it: the engine's set-up with the computer players the set-up
// asks for attached, and the play screen its pictures are drawn on. The headless runner, the
// replay and the play loop all start their rounds here.

#include <expected>
#include <optional>
#include <string>

#include "engine/round_setup.hpp"
#include "engine/round_state.hpp"
#include "render/surround.hpp"
#include "util/bytes.hpp"

namespace nivolt {

struct Round {
  RoundState state;
  // The play screen drawn around the views; black without one.
  std::optional<Surround> surround;
};

// The round from its own copy of vantor.exe. With `verbose`, a failed random start is
// noted on standard output.
std::expected<Round, std::string> make_round(ByteView executable, const RoundSetup& setup,
                                             std::optional<Surround> surround, bool verbose);

}  // namespace nivolt
