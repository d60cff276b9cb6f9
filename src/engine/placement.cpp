#include "engine/placement.hpp"

#include "engine/terrain.hpp"
#include "originals/segment_layout.hpp"

namespace nivolt {

namespace {

constexpr int draw_limit = 4096;

// Every item may take 4,096 block draws of 4,096 entry draws each. The game's own tables
// lay out all items in a few hundred draws; tables that never offer a spot would take
// billions, so the whole layout stops drawing after this many, a thousand times what a
// real layout needs and seconds of set-up on the machines the game was written for.
constexpr std::uint32_t placement_draw_budget = 1u << 18;

constexpr std::size_t hatch_row_offset = 3 * band_row_entries;
constexpr std::uint8_t hatch_side_code = 21;
constexpr std::uint8_t hatch_closed_code = 15;

enum class Spot { place, abandon_block, redraw };

// What an entry draw of a block gives: a free spot of plain ground, a void that
// sends the item to another block, or nothing.
Spot try_entry(ByteView live, const LevelTable& levels, ByteView terrain, std::size_t block, std::size_t band,
               std::size_t e) {
  if (live[band + e] != 0) return Spot::redraw;
  const std::int32_t x = static_cast<std::int32_t>(2 * (e % band_row_entries));
  const std::size_t column = column_of(terrain, x);
  const std::int32_t mask_column = x - column_start(terrain, column);
  const std::int32_t row = static_cast<std::int32_t>(4 * (e / band_row_entries)) - 1;
  const auto value = mask_value(terrain, levels[block * level_columns + column], row, mask_column);
  if (value == 0) return Spot::place;
  if (value == 1) return Spot::abandon_block;
  return Spot::redraw;
}

}  // namespace

std::vector<Placement> place_items(MutableByteView live, ByteView pristine, const LevelTable& levels, ByteView terrain,
                                   std::uint16_t placement_count, Prng& prng) {
  std::vector<Placement> placements;
  const std::uint32_t budget_end = prng.calls + placement_draw_budget;
  for (std::int32_t n = placement_count; n >= 0; n -= 2) {
    const auto code_byte = read_u8(pristine, ds::placement_codes.offset + static_cast<std::size_t>(n));
    if (!code_byte) continue;  // an index past the table's end names no item
    const bool hidden = read_u16(pristine, ds::placement_hidden.offset + static_cast<std::size_t>(n)) == 1;
    const auto code = static_cast<std::uint8_t>(*code_byte | (hidden ? 0x80 : 0));
    bool placed = false;
    for (int blocks = 0; blocks < draw_limit && !placed && prng.calls < budget_end; ++blocks) {
      const std::size_t k = (draw(prng) & 0xFF) / 26;
      const std::size_t block = k / 2;
      const auto screen = static_cast<std::uint16_t>(k & 0xFE);
      const auto band = band_start(live, screen);
      if (!band) continue;
      for (int entries = 0; entries < draw_limit && prng.calls < budget_end; ++entries) {
        const std::size_t m = ((draw(prng) & 0xFF) * 59580u) / 65536u;
        const std::size_t e = band_row_entries + 2 * m;
        const Spot spot = try_entry(live, levels, terrain, block, *band, e);
        if (spot == Spot::redraw) continue;
        if (spot == Spot::place) {
          live[*band + e] = code;
          placements.push_back({static_cast<std::uint16_t>(e / band_row_entries),
                                static_cast<std::uint16_t>(e % band_row_entries), screen, code});
          placed = true;
        }
        break;
      }
    }
  }
  return placements;
}

std::optional<HatchSite> place_hatch(MutableByteView live, ByteView tables, const LevelTable& levels, bool launch_show,
                                     Prng& prng) {
  for (int attempt = 0; attempt < draw_limit; ++attempt) {
    const std::uint16_t t = draw(prng) & 0x7E;
    const std::size_t row = t / 24;
    const std::size_t column = (t % 24) / 2;
    if (row >= 5 || levels[row * level_columns + column] != 0) continue;
    const auto screen = static_cast<std::uint16_t>(2 * row);
    const auto band = band_start(live, screen);
    const std::uint16_t start = column_start(tables, column);
    if (!band || start >= 300) continue;
    const std::size_t e = (start + 10u) / 2;
    const std::size_t slot = *band + hatch_row_offset + e;
    if (live[slot - 1] != 0 || live[slot] != 0 || live[slot + 1] != 0) continue;
    if (launch_show) {
      live[slot - 1] = hatch_side_code;
      live[slot] = hatch_closed_code;
      live[slot + 1] = hatch_side_code;
    }
    write_u16(live, ds::hatch_slot.offset, static_cast<std::uint16_t>(slot));
    write_u16(live, ds::hatch_armed.offset, launch_show ? 2 : 0);
    write_u8(live, ds::hatch_saved.offset, 0);
    return HatchSite{screen, static_cast<std::uint16_t>(e), static_cast<std::uint32_t>(slot)};
  }
  return std::nullopt;
}

}  // namespace nivolt
