#pragma once
// The computer-player probes: what the computer player would do in a moment taken from a
// data-segment dump of the original game, for one dump (--cpu-probe) or a folder of them
// (--cpu-corpus).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "engine/round_setup.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// What a probe printed and the status it ends with.
struct ProbeOutput {
  int status = 0;
  std::string out;
  std::string err;
};

// One "cpu" line per probed vantor (0 or 1), each after its "view" line when `view_lines`.
ProbeOutput cpu_probe(const std::filesystem::path& dump, ByteView executable, const std::vector<std::size_t>& vantors,
                      bool view_lines);

// One CSV line per suitable dump of the folder and probed vantor.
ProbeOutput cpu_corpus(const std::filesystem::path& folder, ByteView executable,
                       const std::vector<std::size_t>& vantors);

// Runs --cpu-corpus or --cpu-probe when given, printing to the console; nothing when
// neither is. The setup is not needed: the dumps carry the whole situation.
std::optional<int> run_cpu_probes(const Options& options, const Bytes& executable, const RoundSetup& setup);

}  // namespace nivolt
