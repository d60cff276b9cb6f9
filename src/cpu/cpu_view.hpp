#pragma once
// The computer player's view of a round: everything a decision reads, gathered once per
// decision from a running round or from a data-segment dump of the original game.

#include <array>
#include <cstddef>
#include <cstdint>

#include "cpu/cpu_player.hpp"
#include "engine/round_state.hpp"
#include "util/bytes.hpp"

namespace nivolt {

inline constexpr std::uint16_t unknown_screen = 0xFFFF;
inline constexpr std::uint16_t no_ground = 0xFFFF;
inline constexpr std::int16_t nothing_carried = -1;

// One target of the seek behaviour: where the hatch, a part or the briefcase lies.
struct Link {
  bool used = false;
  std::uint16_t screen = unknown_screen;
  std::uint8_t row = 0;
  std::uint8_t col = 0;
  bool operator==(const Link&) const = default;
};

// Link 0 the launch hatch, links 1..3 the parts 9..11, link 4 the briefcase.
inline constexpr std::size_t link_count = 5;
inline constexpr std::size_t link_hatch = 0;
inline constexpr std::size_t link_briefcase = 4;

template <typename T>
using Pair = std::array<T, 2>;

struct CpuView {
  std::array<std::uint8_t, 192> decision_table{};
  std::array<std::uint16_t, level_word_count> level_words{};
  std::array<std::uint16_t, 5 * level_columns> interior_words{};  // igloos of screens 0, 2, .., 8
  std::array<std::uint16_t, level_columns> column_starts{};
  Pair<std::int32_t> x{};
  Pair<std::int32_t> y{};
  Pair<std::uint16_t> visitors{};
  Pair<std::uint16_t> sink{};
  Pair<std::uint16_t> frozen{};
  Pair<std::int16_t> carried{nothing_carried, nothing_carried};
  Pair<std::uint16_t> heat{};
  Pair<std::uint16_t> pose{};
  Pair<std::uint16_t> kit{};
  Pair<std::uint16_t> dynamite{};
  Pair<std::uint16_t> trap_mark{};
  Pair<std::uint16_t> screen{};
  Pair<std::int16_t> row{2, 2};
  Pair<std::int16_t> col{50, 60};
  Pair<std::uint16_t> ground{no_ground, no_ground};
  Pair<std::uint16_t> cursor{};
  std::uint16_t difficulty = 0;
  std::uint16_t mask = 0;
  std::uint16_t clock = 0;
  std::uint16_t fires = 0;
  Pair<std::uint8_t> cell{};
  Pair<std::uint8_t> cell_before{};
  Pair<std::uint8_t> cell_after{};
  std::array<std::uint16_t, 5> threshold_a{};
  std::array<std::uint16_t, 5> threshold_b{};
  std::array<std::int16_t, 13> item_table{};
  std::array<Link, link_count> links{};
  Pair<std::uint8_t> anim{};
  Pair<std::uint8_t> briefcase_owned{};
  Pair<std::uint8_t> can_put_away{1, 1};
  Pair<std::uint8_t> trap{};
  Pair<std::uint8_t> latch{};
  Pair<std::uint8_t> blocked{};
  bool operator==(const CpuView&) const = default;
};

// The view of a running round for the computer player of `player`.
CpuView view_of_round(const RoundState& state, std::size_t player);

// The two halves of view_of_round, for a player that keeps its view between decisions: the
// tables of the pristine data segment, which never change during a round, and the rest.
void read_round_tables(CpuView& view, const RoundState& state, std::size_t player);
void refresh_view(CpuView& view, const RoundState& state);

// The same view read from a data-segment dump of the original game; the executable image
// supplies the pristine tables. Reads outside the dump count as 0.
CpuView view_of_dump(ByteView dump, ByteView image, std::size_t player);

// The computer player's kept state as the original game held it in the dump.
CpuPlayer computer_player_of_dump(ByteView dump, std::size_t player);

// The level words of the igloo interior of an outdoor screen 0..8 (row 5 + screen / 2).
std::uint16_t interior_word(const CpuView& view, std::uint16_t screen, std::size_t column);

}  // namespace nivolt
