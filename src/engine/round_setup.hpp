#pragma once
// The record a round is created from. Start-up fills it from the command line and
// the setup selector; every round gets its own copy and never changes it.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/gift.hpp"

namespace nivolt {

// One word of keys per game frame, as the attract demo was recorded.
using DemoStream = std::vector<std::uint16_t>;

// The time of day as the DOS clock service hands it over (DH, DL).
struct DosTime {
  std::uint8_t seconds = 0;
  std::uint8_t hundredths = 0;
  bool operator==(const DosTime&) const = default;
};

// A game frame runs every this many ticks unless the command line says otherwise.
inline constexpr std::uint32_t default_ticks_per_frame = 26;

// Values of RoundRules::igloo_entry.
inline constexpr std::uint8_t igloo_entry_walk = 0;
inline constexpr std::uint8_t igloo_entry_key = 1;
inline constexpr std::uint8_t igloo_entry_off = 2;

// The switches a round plays and draws by; the round keeps them as set up.
struct RoundRules {
  bool void_solid = false;
  bool no_storm = false;
  bool visitor_draw = true;
  bool visitor_eval_mover_only = false;
  bool items_ui = true;
  bool vantor_block = true;
  std::uint8_t igloo_entry = igloo_entry_walk;
  bool operator==(const RoundRules&) const = default;
};

struct RoundSetup {
  std::vector<Gift> gifts;  // in command-line order
  std::optional<std::int32_t> start_x;
  std::optional<std::int32_t> start_x2;
  std::optional<std::int32_t> start_y;
  bool ticks_given = false;
  std::uint32_t ticks_per_frame = default_ticks_per_frame;  // 1..240 when given
  std::uint64_t island = 0;
  std::uint64_t players = 1;
  std::optional<std::uint16_t> obj_state;
  std::optional<std::uint16_t> start_screen;  // negative values already made 0
  std::optional<std::uint16_t> clock;         // 1..65535 seconds
  std::optional<std::uint16_t> heat;
  std::optional<std::uint16_t> heat2;
  std::optional<std::uint16_t> carry;   // item code 0..12
  std::optional<std::uint16_t> carry2;  // item code 0..12
  std::uint32_t seed = 0;
  bool cpu1 = false;
  bool cpu2 = false;
  std::uint16_t difficulty = 0;
  bool clock_seeding = false;
  // Pins the time of day that clock seeding reads, so a seeded round can be replayed.
  std::optional<DosTime> pinned_dos_time;
  bool random_start = false;
  bool launch_show = false;
  bool start_hatch = false;
  bool parts = false;
  RoundRules rules;
  // A round set up with a stream is a demo round: the stream drives both vantors.
  std::optional<DemoStream> demo;
  bool operator==(const RoundSetup&) const = default;
};

}  // namespace nivolt
