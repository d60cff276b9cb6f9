#pragma once
// The headless round runner: plays one round from a list of inputs without a window and
// writes what a frame-by-frame comparison with the original game needs: the object layout,
// a CSV trace, state lines, pictures and segment snapshots at intervals, the level words, an
// object dump and a one-line summary.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/dump_check.hpp"
#include "app/input_script.hpp"
#include "engine/round_setup.hpp"
#include "engine/speaker_trace.hpp"
#include "render/picture_file.hpp"
#include "render/surround.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// An output written every so many ticks.
struct EveryTicks {
  std::uint32_t ticks = 0;  // 0: never
  std::filesystem::path path;
};

struct RunnerRequest {
  std::optional<std::uint64_t> upto;  // play at most this many ticks of the inputs
  bool layout = false;
  std::optional<DumpCheckRequest> dump_check;    // --ds: check against a dump and play no tick
  bool retreat = false;                          // the inputs only count the ticks
  SpeakerTrace* sound_dump = nullptr;            // opened, header written, by the caller
  std::optional<EveryTicks> state_every;         // JSON state lines into one file
  std::optional<std::filesystem::path> trace;    // the CSV trace
  std::optional<std::filesystem::path> demo_ds;  // a segment snapshot per game frame
  std::optional<EveryTicks> shot_every;          // pictures into a folder
  PictureFormat shot_every_format = PictureFormat::bmp;
  std::optional<std::filesystem::path> levels_out;
  std::optional<std::filesystem::path> shot;
  std::optional<std::filesystem::path> state;
  bool dump_objects = false;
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
