#pragma once
// What the setup selector shows and where its cursor is, and how key names change it.

#include <cstdint>
#include <string_view>

#include "engine/world.hpp"

namespace nivolt {

// Cursor zones; the odd numbers between them name no zone.
inline constexpr std::uint8_t zone_island = 0;
inline constexpr std::uint8_t zone_launch = 2;
inline constexpr std::uint8_t zone_players = 4;
inline constexpr std::uint8_t zone_difficulty = 6;
inline constexpr std::uint8_t zone_go = 8;

inline constexpr std::uint64_t difficulty_count = 5;

struct SelectorState {
  std::uint64_t island = 0;  // 0..6, shown as 1..7
  bool launch_show = false;
  bool two_players = false;        // with one player the computer plays vantor 2
  std::uint64_t difficulty = 0;    // 0..4, shown as 1..5
  std::uint32_t panel_frames = 0;  // idle counter, run by the play loop
  std::uint8_t cursor_zone = zone_island;
  bool started = false;  // GO! pressed
  bool demo = false;     // the attract demo was requested
  bool operator==(const SelectorState&) const = default;
};

// The command-line values the selector starts from, as given.
struct SelectorStart {
  std::uint64_t island = 0;
  std::uint64_t launch = 0;   // 0 HIDE, anything else SHOW
  std::uint64_t players = 0;  // 0 one player, anything else two
  std::uint64_t difficulty = 0;
  std::uint64_t cursor = 0;
  bool go = false;  // start with GO! already pressed
  bool operator==(const SelectorStart&) const = default;
};

SelectorState initial_selector_state(const SelectorStart& start);

// Moves the cursor or acts on the highlighted zone; unknown names change nothing.
void apply_key(SelectorState& state, std::string_view key);

}  // namespace nivolt
