#pragma once
// The seven islands of the sandbox game: which piece lies in each column of each screen, and the
// per-island values (clock, start screens, kit, how many items are placed).

#include <array>
#include <cstdint>
#include <string_view>

#include "sandbox/offsets.hpp"

namespace nivolt::sandbox {

struct IslandLayout {
  // Outdoor screens 8, 6, 4, 2, 0 (back to front, as the island map shows them), one character per
  // column: '.' snow field, '^' passage up, 'v' passage down, 'I' igloo, '=' ice, '~' pond,
  // '/' crevasse, 'R' rocks with a hot spring.
  std::array<std::string_view, 5> screens_back_to_front;
  std::uint16_t clock_seconds;
  std::uint16_t start_screen[2];
  std::uint16_t initial_kit;
  std::uint16_t placement_count;
  std::uint16_t eighth_value;
};

const IslandLayout& island_layout(int island);

// The piece of a layout character.
std::uint16_t piece_of(char column);

// The island's 120 level words: rows 0..4 outdoors (screen 2r), rows 5..9 the igloos' insides.
// Inside, the igloo's own column holds the fire place with the way out, every other column solid
// wall.
std::array<std::uint16_t, kLevelWords> level_words(const IslandLayout& layout);

// The item codes in placement order (index n = 2k holds item k) and which of them lie in mounds.
inline constexpr std::array<std::uint8_t, 16> kPlacementItems = {12, 9, 10, 11, 8, 3, 3, 4, 5, 6, 7, 8, 8, 3, 7, 6};
inline constexpr std::array<bool, 16> kPlacedInMound = {false, false, true,  true,  false, false, false, false,
                                                        false, false, false, false, true,  false, true,  false};

}  // namespace nivolt::sandbox
