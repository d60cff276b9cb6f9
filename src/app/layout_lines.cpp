/*
 * Turns the placed objects of a round into text, one line each in the order held, under a heading
 * that gives their number and island.
 */
#include "app/layout_lines.hpp"

#include <fmt/format.h>

namespace nivolt {

namespace {

constexpr std::uint8_t mound_bit = 0x80;

std::string hatch_suffix(const HatchLocation& hatch) {
  // Without a hatch the heading simply ends after the blocks.
  if (!hatch.found) return {};
  return fmt::format(", hatch band {} row {} entry {}", hatch.screen, hatch.row, hatch.entry);
}

std::string object_line(const Placement& placed) {
  // Entry 12 prints x 24; code 0x85 has the 0x80 bit set and gets the mound note.
  return fmt::format("  band {:2} row {} entry {:3} x {:3} code {:#04x}{}", placed.band, placed.row, placed.entry,
                     2 * placed.entry, placed.code, (placed.code & mound_bit) != 0 ? " (mound: hidden item)" : "");
}

}  // namespace

std::vector<std::string> layout_lines(const RoundState& state) {
  std::vector<std::string> lines;
  lines.reserve(state.placements.size() + 1);
  lines.push_back(fmt::format("layout: {} object(s) in island {}'s five blocks{}", state.placements.size(),
                              state.world.island + 1, hatch_suffix(state.hatch_location)));
  for (const Placement& placed : state.placements) lines.push_back(object_line(placed));
  return lines;
}

}  // namespace nivolt
