#pragma once
// A round kept as it was played: the keys both players held, tick by tick, in the
// run-length form of input scripts, headed by comment lines that hold everything needed to
// play the round again (its set-up with the clock readings it was seeded from, and the keys
// already down when it began) and closed by a comment with the round's last state line.
//
//   # nivolt recording 1
//   # island 2
//   ...
//   right fire *26
//   2:up *10
//   # at 240 9c0d5e2a77f1b364
//   ...
//   # end {"tick":...}
//
// The "# at" lines hold a digest of the state line every second of play, so that a replay
// that strays can tell when it did.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/round_setup.hpp"
#include "frontend/window.hpp"

namespace nivolt {

inline constexpr int recording_format = 1;

struct KeyRun {
  HeldKeys keys{};
  std::uint64_t ticks = 0;
  bool operator==(const KeyRun&) const = default;
};

// A digest of the round's state line after so many ticks.
struct Checkpoint {
  std::uint64_t tick = 0;
  std::uint64_t digest = 0;
  std::size_t line = 0;  // where it was read from; 0 for one being written
  bool operator==(const Checkpoint&) const = default;
};

inline constexpr std::uint64_t checkpoint_ticks = 240;

// FNV-1a, 64 bits.
std::uint64_t state_digest(std::string_view state_line);

struct RoundRecording {
  RoundSetup setup;                       // its clock reading pinned, so the layout comes out the same
  std::uint16_t clock_seconds = 0;        // the round's clock at its start
  std::optional<HeldKeys> held_at_start;  // keys already down when the round began, if taken over
  std::vector<KeyRun> runs;
  std::uint64_t ticks = 0;  // in the runs
  std::vector<Checkpoint> checkpoints;
  std::string last_state_line;  // without its line end
};

// Adds one tick's held keys (any non-zero byte counts as held). A sixth key held is written
// "sixth" ("2:sixth" for vantor 2), a word only a replay reads.
void record_tick(RoundRecording& recording, const HeldKeys& held);

std::uint64_t recorded_ticks(const RoundRecording& recording);

// After each recorded tick: true when a checkpoint is due now.
bool checkpoint_due(const RoundRecording& recording);

// The whole file.
std::string recording_text(const RoundRecording& recording);

// What the comment lines of a recording say. The key lines are read as an input script.
struct RecordingHeader {
  RoundSetup setup;
  std::optional<HeldKeys> held_at_start;
  std::vector<Checkpoint> checkpoints;  // in the order of their ticks
  std::string last_state_line;
  std::size_t end_line = 0;  // the line that holds the last state line
};

// Errors name the line: "line {}: {what is wrong}".
std::expected<RecordingHeader, std::string> read_recording_header(std::string_view text);

}  // namespace nivolt
