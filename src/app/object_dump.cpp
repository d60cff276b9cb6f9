/*
 * Lists what the live segment holds in the five band maps, then sums up the count, both vantors'
 * carried item and kit, and the mask.
 */
#include "app/object_dump.hpp"
#include "originals/segment_layout.hpp"

#include <cstddef>
#include <cstdint>

#include <fmt/format.h>

namespace nivolt {

namespace {

// An empty hand is shown as -1, so it cannot be mistaken for a code.
std::int32_t carried_code(std::uint16_t carried) { return carried == empty_hand ? -1 : carried; }

}  // namespace

std::vector<std::string> object_dump_lines(const RoundState& state) {
  const ByteView live(state.objects);
  std::vector<std::string> lines;
  std::size_t count = 0;
  // The steps are byte offsets into a table of 16-bit starts, so 0, 2, 4, 6 and 8 reach five
  // bands, and the output names bands by these offsets.
  for (std::uint16_t screen = 0; screen <= 8; screen += 2) {
    const auto band = read_u16(live, ds::band_starts.offset + screen);
    if (!band || !in_bounds(live, *band, band_length)) continue;
    for (std::size_t row = 0; row < band_rows; ++row) {
      for (std::size_t entry = 0; entry < band_row_entries; ++entry) {
        const std::uint8_t code = *read_u8(live, *band + row * band_row_entries + entry);
        if (code == 0) continue;
        ++count;
        // Row 0 bytes are marked but still counted.
        lines.push_back(fmt::format("obj band {} row {} entry {:3} code {:#04x}{}", screen, row, entry, code,
                                    row == 0 ? " (row 0: not an object)" : ""));
      }
    }
  }
  const VantorState& first = state.vantors[0];
  const VantorState& second = state.vantors[1];
  lines.push_back(fmt::format("objects: {} non-zero byte(s); carried {} / {}; kit {:#06x} / {:#06x}; mask {:#06x}",
                              count, carried_code(first.carried), carried_code(second.carried), first.kit, second.kit,
                              state.mask));
  return lines;
}

}  // namespace nivolt
