#include "sandbox/island_layout.hpp"

#include <stdexcept>

#include "sandbox/pieces.hpp"

namespace nivolt::sandbox {
namespace {

constexpr std::uint16_t kDetonatorAndMap = 0x0101;

// A passage down ('v') on a screen always lies in the column of a passage up ('^') on the screen in
// front of it, so each way across can be walked back. Igloos stand in columns 1..10. Each island: its screens 8 (top)
// to 0 (bottom), then clock seconds, start screens of vantors 1 and 2, initial kit, placement count, eighth value.
// clang-format off
constexpr std::array<IslandLayout, kIslands> kIslandLayouts = {{
    // island 1
    {{"..v..I..=...",
      "..^..=..I.v.",
      ".I.~..v...^.",
      "...=.I^..v..",
      ".R...I...^.."},
     600, {0, 0}, kDetonatorAndMap, 22, 1},
    // island 2
    {{".v..I...~.v.",
      ".^.=..v.I.^.",
      "..I.R.^.v...",
      "v..~.I..^.=.",
      "^...=.I..R.."},
     600, {0, 2}, kDetonatorAndMap, 24, 2},
    // island 3
    {{"...I./.v..=.",
      ".v.=...^I/..",
      ".^..I/..v.~.",
      "..~.v..I^./.",
      ".=..^.R..I.."},
     600, {0, 0}, kDetonatorAndMap, 26, 3},
    // island 4
    {{".~..I..v.~..",
      "..v...I^..=.",
      ".I^..~.v.R..",
      "..v~..I^.~..",
      ".=^..~..I.R."},
     600, {0, 2}, kDetonatorAndMap, 26, 4},
    // island 5
    {{"R..=.v..I.R.",
      ".I=.v^.R..=.",
      "..=.^..I.v.R",
      ".R.v..I.=^..",
      "..=^.R...I=."},
     600, {0, 0}, kDetonatorAndMap, 28, 5},
    // island 6
    {{".v./.I~..v..",
      ".^~.v..I.^/.",
      "=.I.^.~.v.R.",
      ".v/..I.~^.=.",
      ".^.R.~.I./.."},
     600, {0, 2}, kDetonatorAndMap, 30, 6},
    // island 7
    {{"~.I/..v.R./.",
      ".=v~.I^.//..",
      "R.^.~/.I.v~.",
      ".v~/I..R.^.=",
      "/^.~..R.I./."},
     600, {0, 2}, kDetonatorAndMap, 30, 7},
}};
// clang-format on

}  // namespace

const IslandLayout& island_layout(int island) { return kIslandLayouts.at(static_cast<std::size_t>(island)); }

std::uint16_t piece_of(char column) {
  switch (column) {
    case '.':
      return piece::kSnowField;
    case '^':
      return piece::kPathUp;
    case 'v':
      return piece::kPathDown;
    case 'I':
      return piece::kIgloo;
    case '=':
      return piece::kIceField;
    case '~':
      return piece::kPond;
    case '/':
      return piece::kCrevasse;
    case 'R':
      return piece::kRocks;
  }
  throw std::logic_error("sandbox: unknown character in an island layout");
}

std::array<std::uint16_t, kLevelWords> level_words(const IslandLayout& layout) {
  std::array<std::uint16_t, kLevelWords> words{};
  for (int row = 0; row < 5; ++row) {
    const std::string_view screen = layout.screens_back_to_front[static_cast<std::size_t>(4 - row)];
    if (screen.size() != kColumns) throw std::logic_error("sandbox: an island screen needs 12 columns");
    const std::size_t igloo = screen.find('I');
    if (igloo == std::string_view::npos || igloo < 1 || igloo > 10) {
      throw std::logic_error("sandbox: every outdoor screen needs one igloo in columns 1..10");
    }
    for (int col = 0; col < kColumns; ++col) {
      const auto k = static_cast<std::size_t>(col);
      words[static_cast<std::size_t>(row * kColumns + col)] = piece_of(screen[k]);
      const std::uint16_t inside = k == igloo ? piece::kFirePlace : piece::kIceWall;
      words[static_cast<std::size_t>((row + 5) * kColumns + col)] = inside;
    }
  }
  return words;
}

}  // namespace nivolt::sandbox
