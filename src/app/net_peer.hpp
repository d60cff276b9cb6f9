#pragma once
// The headless round played against another machine: `--scene round --host PORT` or
// `--scene round --join HOST:PORT`. Each side's own vantor takes its keys from its own
// --script (player 1's keys); the host's options set the round up and its script's length
// says how many ticks are played. At the end each side writes the outputs a headless round
// writes (--state, --state-every, --trace, --shot, --sound-dump) from the round both sides
// played, and prints the same lines.

#include <filesystem>
#include <string>

#include "app/input_script.hpp"
#include "app/options.hpp"
#include "engine/round_setup.hpp"
#include "net/messages.hpp"
#include "originals/data_dir.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// Exit statuses of online play: the game could not be started or was cut short (unknown host,
// no answer, port in use, another format, version or copy of the game, the other player left
// or stayed silent for 30 s), and the two games disagreed.
inline constexpr int status_online_failed = 9;
inline constexpr int status_games_disagree = 10;

struct NetPeerRun {
  const Options& options;
  const Bytes& executable;
  RoundSetup setup;  // the host's round
  const InputRuns& inputs;
  std::filesystem::path originals_folder;
  UserEnvironment environment;
  std::string version;
  bool verbose = false;
};

int run_net_peer(const NetPeerRun& run);

}  // namespace nivolt
