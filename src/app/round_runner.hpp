#pragma once
// The headless round runner: plays one round from a list of inputs without a window and
// writes what a frame-by-frame comparison with the original game needs: the object layout,
// a CSV trace, state lines, pictures and segment snapshots at intervals, the level words, an
// object dump and a one-line summary.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/dump_check.hpp"
#include "app/headless_outputs.hpp"
#include "app/input_script.hpp"
#include "engine/round_setup.hpp"
#include "engine/speaker_trace.hpp"
#include "render/surround.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// The outputs the command line names, with what start-up adds for the run.
struct RunnerRequest : HeadlessOutputs {
  std::optional<DumpCheckRequest> dump_check;  // --ds: check against a dump and play no tick
  SpeakerTrace* sound_dump = nullptr;          // opened, header written, by the caller
  bool marker = false;
  bool end_suffix = false;  // a computer player plays: the summary tells how the round ended
};

struct RunnerInput {
  ByteView executable;  // vantor.exe; the round gets its own copy
  const RoundSetup& setup;
  std::span<const InputRun> inputs;
  std::optional<Surround> surround;  // the play screen around the views, for pictures
  bool verbose = false;              // a failed random start is noted on standard output
};

// The number of ticks played: the whole list, or `upto` when the list holds at least that many.
std::uint64_t ticks_to_play(std::span<const InputRun> inputs, std::optional<std::uint64_t> upto);

// Plays the round and writes every requested file whole. The lines to print on standard output,
// or the one error text (a set-up error, a dump error, "{path}: {error}" for a file or folder
// that cannot be written); after an error nothing is to be printed.
std::expected<std::vector<std::string>, std::string> run_round(const RunnerInput& input, const RunnerRequest& request);

}  // namespace nivolt
