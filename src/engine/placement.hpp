#pragma once
// Scattering the island's items over the object bands, and choosing the launch
// hatch's site, with the game's own generator.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/prng.hpp"
#include "engine/world.hpp"
#include "util/bytes.hpp"

namespace nivolt {

struct Placement {
  std::uint16_t row = 0;    // 1..3
  std::uint16_t entry = 0;  // even, 0..154
  std::uint16_t band = 0;   // the outdoor screen
  std::uint8_t code = 0;    // as written, bit 7 set for an item hidden in a mound
  bool operator==(const Placement&) const = default;
};

// Walks the item list from the island's placement count down to 0 and writes each item
// that finds a free spot of plain ground into the live bands. Items that find none are
// left out.
std::vector<Placement> place_items(MutableByteView live, ByteView pristine, const LevelTable& levels, ByteView terrain,
                                   std::uint16_t placement_count, Prng& prng);

struct HatchSite {
  std::uint16_t screen = 0;
  std::uint16_t entry = 0;  // the middle of the three cells of band row 3
  std::uint32_t slot = 0;   // offset of the middle cell in the live segment
  bool operator==(const HatchSite&) const = default;
};

// Finds a site for the launch hatch on plain ground with three free cells; with the
// launch site shown the hatch is written into its band at once. None after 4,096 refusals.
std::optional<HatchSite> place_hatch(MutableByteView live, ByteView tables, const LevelTable& levels, bool launch_show,
                                     Prng& prng);

}  // namespace nivolt
