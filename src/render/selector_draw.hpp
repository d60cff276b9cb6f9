#pragma once
// The setup selector's screen: the play-screen picture with its panels at rest (full kits,
// empty heat meters, the clock at 00:00, the parts in the briefcase), the island picture in
// the upper window, the option pictures in the lower one, and a black rectangle around the
// zone under the cursor.

#include <cstdint>
#include <optional>

#include "render/frame.hpp"
#include "render/selector_inputs.hpp"

namespace nivolt {

// The selector as it is drawn.
struct SelectorView {
  std::uint64_t island = 0;      // picks the island picture
  std::uint16_t launch = 0;      // 0 HIDE, 1 SHOW: picks the launch-site picture
  bool two_players = false;      // draws the second vantor
  std::uint64_t difficulty = 0;  // picks the difficulty picture
  bool cursor_shown = false;
  std::uint8_t cursor_zone = 0;
  bool operator==(const SelectorView&) const = default;
};


// The whole screen, shown with palette 1; nothing when the picture or a table the screen needs
// cannot be used (the clock or a part panel cannot be painted, or a table entry for the heat
// meters, the island, launch site, difficulty or cursor zone lies outside the segment).
// Single pictures that fail their header check are left out.
std::optional<Frame> draw_selector(const SelectorInputs& inputs, const SelectorView& view);

}  // namespace nivolt
