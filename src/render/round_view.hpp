#pragma once
// One player's view of the round, composed into a strip the way the game composes it:
// background plates, the objects standing in the band, the vantors, the rocket, snowballs,
// the storm, the island map and the markers. Drawing never changes the round.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/round_state.hpp"
#include "render/strip.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// One plate copied into a strip.
struct PlatePass {
  std::uint16_t cell = 0;          // plate index f into the level table
  std::uint16_t level_word = 0;    // P
  std::uint16_t art_offset = 0;    // A, the plate in the art segment
  std::uint16_t first_column = 0;  // e, the plate's first byte column shown
  std::uint16_t destination = 0;   // strip byte column
  std::uint16_t width = 0;
  bool operator==(const PlatePass&) const = default;
};

struct PlatesResult {
  Strip strip{};
  std::vector<PlatePass> passes;
};

// The strip of player a covered with plates from the art segment, scrolled by a's map_x.
PlatesResult draw_plates(ByteView art, ByteView segment, std::size_t player);

// The band's objects on player a's screen; returns how many sprites were drawn.
int draw_objects(Strip& strip, ByteView segment, std::size_t player);

// The rocket and its flames for a vantor riding it, at ascent counter s.
void draw_rocket(Strip& strip, ByteView segment, std::int32_t rocket_column, std::uint16_t ascent);

// The snow pattern of the last two minutes, ORed over the strip from the executable's bytes.
void draw_storm(Strip& strip, ByteView executable, bool phase_negative);

// Whole view of player a: everything above, in the game's order. The marker switch turns
// the vantor markers on. Makes its own segment image; the plates come from the art segment
// of the round's executable image.
Strip compose_view(const RoundState& state, std::size_t player, bool markers);

// The same from a segment image the caller already holds.
Strip compose_view(const RoundState& state, ByteView segment, std::size_t player, bool markers);

}  // namespace nivolt
