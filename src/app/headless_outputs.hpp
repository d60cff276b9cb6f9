#pragma once
// What the command line asks the headless scenes to write, and how far to play. The parser
// fills it; the scenes and the round runner read it as given.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "render/picture_file.hpp"

namespace nivolt {

// An output written every so many ticks.
struct EveryTicks {
  std::uint32_t ticks = 0;  // 0: never
  std::filesystem::path path;
  bool operator==(const EveryTicks&) const = default;
};

struct HeadlessOutputs {
  std::optional<std::uint64_t> upto;  // play (or apply keys) at most this many ticks
  bool layout = false;
  bool retreat = false;                          // the inputs only count the ticks
  std::optional<EveryTicks> state_every;         // JSON state lines into one file ("-" by default)
  std::optional<std::filesystem::path> trace;    // the round's CSV trace, or the setup scene's key lines
  std::optional<std::filesystem::path> demo_ds;  // a segment snapshot per game frame
  std::optional<EveryTicks> shot_every;          // pictures into a folder ("." by default)
  PictureFormat shot_every_format = PictureFormat::bmp;
  std::optional<std::filesystem::path> levels_out;
  std::optional<std::filesystem::path> shot;
  std::optional<std::filesystem::path> state;
  bool dump_objects = false;
  bool operator==(const HeadlessOutputs&) const = default;
};

}  // namespace nivolt
