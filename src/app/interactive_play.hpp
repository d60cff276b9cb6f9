#pragma once
// The interactive branches of start-up: the intro, the setup selector and the rounds in
// a window, with the exit status of every outcome.

#include <optional>

#include "app/run.hpp"
#include "engine/round_setup.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// The selector path of an interactive run: loads the intro engine, the selector's pictures
// and vantor.exe, sets the selector up from the options, opens the window, plays the intro,
// then the selector and its rounds. Returns the exit status.
int run_interactive_play(const Run& run);

// Online play in the window (`--host [PORT]`, `--join HOST[:PORT]`): opens the socket and the
// window, waits for the other player (or knocks at the host), then plays the host's selector
// and rounds on both machines. Returns the exit status.
int run_interactive_online(const Run& run);

// The round scene with --play: the window opens straight into a round made from
// `setup` (built from the options), or into `first_round` when given (the recorded demo),
// with the selector behind it. Returns the exit status.
int run_interactive_round(const Run& run, Bytes exe_image, const RoundSetup& setup,
                          std::optional<RoundSetup> first_round = std::nullopt);

}  // namespace nivolt
