#pragma once
// Items in hand and in the kit: picking up, putting away, dropping, hiding and planting,
// and the tables that say which item goes where.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/round_state.hpp"
#include "util/bytes.hpp"

namespace nivolt {

inline constexpr std::uint16_t item_dynamite = 8;
inline constexpr std::uint16_t item_first_part = 9;
inline constexpr std::uint16_t item_briefcase = 12;
inline constexpr std::uint16_t last_item_code = 12;
inline constexpr std::uint8_t object_code_bits = 0x1F;
inline constexpr std::uint8_t hidden_bit = 0x80;
inline constexpr std::uint16_t max_dynamite_sticks = 15;

// Sound effects of picking up and putting down.

// The name of an item or object code; an empty hand (0xFFFF) is "nothing".
const char* item_name(std::uint16_t code);

// The kit bit of an item, as putting it into the kit sets it.
std::uint16_t kit_bit(ByteView segment, std::uint16_t code);
// The bit an item sets in the kit when taken in hand, and a part in the briefcase mask.
std::uint16_t part_bit(ByteView segment, std::uint16_t code);
// The mark bits that a vantor's planted dynamite leaves on an object.
std::uint8_t dynamite_mark(ByteView segment, std::size_t vantor);

// A spot of an object band: its slot and where it lies.
struct GroundSpot {
  std::uint32_t slot = 0;
  std::uint16_t screen = 0;
  std::uint8_t row = 0;
  std::uint8_t entry = 0;
  bool operator==(const GroundSpot&) const = default;
};

// The band spot under a vantor, when it stands over a band.
std::optional<GroundSpot> spot_under(const RoundState& state, std::size_t vantor);

// The first empty spot among the one under the vantor and its left and right neighbours.
std::optional<GroundSpot> free_spot_around(const RoundState& state, std::size_t vantor);

// Notes where a rocket part or the briefcase now lies on the ground.
void record_location(RoundState& state, std::uint16_t code, const GroundSpot& spot);

// Fire pressed: closes the map, marks the item in hand to be put away, takes the object
// at the vantor's feet, or, on empty ground, opens the trap panel on the second press.
void pick_up_or_search(RoundState& state, std::size_t vantor);

// Puts the carried item into the kit when it may go there, else drops it.
void stash_or_drop(RoundState& state, std::size_t vantor);

// Hides the carried item in a mound at the vantor's feet; dynamite is planted, onto an
// unmarked object when there is one.
void hide_or_plant(RoundState& state, std::size_t vantor);

// Whether the vantor could get its hands free now: nothing in hand, room in the kit,
// or a free spot of ground to drop on.
bool can_put_away(const RoundState& state, std::size_t vantor);

// The part panel's three cells, for parts 11, 10 and 9 in that order.
std::array<bool, 3> kit_cells(const RoundState& state, std::size_t vantor);

}  // namespace nivolt
