#pragma once
// Input scripts: text files that say which keys the two vantors hold on each tick of a headless
// round. The ticks are kept as runs of identical key states, never one entry per tick: a single
// line may ask for up to 2^64 - 1 ticks.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/keys.hpp"

namespace nivolt {

struct InputRun {
  TickKeys keys{};
  std::uint64_t ticks = 0;
  bool operator==(const InputRun&) const = default;
};

using InputRuns = std::vector<InputRun>;

// Hands out the runs' key states one tick at a time, in order.
struct InputCursor {
  std::span<const InputRun> runs;
  std::size_t run = 0;
  std::uint64_t taken = 0;  // ticks already handed out from runs[run]

  // The next tick's keys (inside the runs), or null once every run is used up.
  const TickKeys* next();
};

// The number of ticks the runs hold, saturating at the largest u64 value.
std::uint64_t total_ticks(std::span<const InputRun> runs);

// `ticks` ticks with no key held (no runs at all for 0).
InputRuns no_input(std::uint64_t ticks);

// Ticks in `frames` game frames, computed without overflow.
inline std::uint64_t ticks_in_frames(std::uint32_t frames, std::uint32_t ticks_per_frame) {
  return std::uint64_t{frames} * ticks_per_frame;
}

// Whether a script may name the sixth key. Scripts given with --script cannot; the key lines
// of a recorded round, which the sixth key may have played, can.
enum class SixthKey { unnamed, named };
inline constexpr std::string_view sixth_key_word = "sixth";

// Errors: "line {}: bad repeat {}" and "line {}: unknown key {} (up/down/left/right/fire/wait)".
std::expected<InputRuns, std::string> parse_script_text(std::string_view text, SixthKey sixth = SixthKey::unnamed);

// Reads the file whole and parses it; a read failure is "{path}: {error}".
std::expected<InputRuns, std::string> parse_script(const std::filesystem::path& path);

}  // namespace nivolt
