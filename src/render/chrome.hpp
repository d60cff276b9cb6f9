#pragma once
// The play screen's chrome: the clock, the heat meters, the kit, part and trap panels painted
// over the surround after the views, and the island map drawn inside a view. Every picture
// comes from the game's own segment; a picture that is missing, out of the segment or of the
// wrong size is left out, and drawing never fails.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/round_state.hpp"
#include "render/frame.hpp"
#include "render/strip.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// Paints the clock, both heat meters and (with items_ui on) the kit, part and trap panels
// over a composed round frame. Reads the round's live segment; changes nothing in the round.
void paint_panels(Frame& frame, const RoundState& state);
// The same on a canvas, so a caller that holds the packed form already need not unpack it.
void paint_panels(FrameCanvas& canvas, const RoundState& state);

// The clock's four digits (mm:ss, at most 99:59) from the segment's digit pictures. True
// only when all four were painted; digits painted before a failing one stay.
bool paint_clock(PackedFrame& packed, ByteView segment, std::uint32_t seconds);

// The clock drawn with built-in black digits over whatever the frame holds, for when the
// segment's digit pictures cannot be used.
void paint_fallback_clock(Frame& frame, std::uint32_t seconds);

// Player p's heat meter for a heat value (0..63 in play). True when drawn.
bool paint_heat_meter(PackedFrame& packed, ByteView segment, std::size_t player, std::int16_t heat);

// Player p's kit panel: one held or not-held picture per trap slot. Returns the number of
// slot pictures drawn.
int paint_kit_panel(PackedFrame& packed, ByteView segment, std::size_t player, std::uint16_t kit);

// What the part panel shows of a player.
struct PartPanelRecord {
  std::uint16_t kit = 0;
  std::uint16_t carried = empty_hand;
  std::int16_t kit_blink = 0;
  // Holder words (player x 2, 0xFFFF for none) of the first, second and third rocket part.
  std::array<std::uint16_t, 3> holders{0xFFFF, 0xFFFF, 0xFFFF};
};

// The part panel's record for vantor p of a round.
PartPanelRecord part_panel_record(const RoundState& state, std::size_t player);

// Player p's part panel. True when the segment holds the panel (its background and row).
bool paint_part_panel(PackedFrame& packed, ByteView segment, std::size_t player, const PartPanelRecord& record);

// The stand-in for the kit panels when the live segment is too short to hold their
// pictures: one 2 x 2 block per slot, lit when the kit holds it. Slot masks come from the
// pristine segment inside the executable image.
void paint_minimal_kit(Frame& frame, ByteView pristine_segment, std::size_t player, std::uint16_t kit);

// Player p's open trap panel written into the frame. True when a picture was placed.
bool paint_trap_panel(Frame& frame, ByteView pristine_segment, std::size_t player, std::uint16_t cursor,
                      bool blink_negative);

struct IslandMapCounts {
  int trail_pieces = 0;
  int part_marks = 0;
  bool own_mark = false;
  bool operator==(const IslandMapCounts&) const = default;
};

// The island map over player p's strip, with its trail, the marks of placed parts and the
// player's own mark, read from the per-frame segment image. Nothing is drawn unless the
// segment is a whole 64 KB.
IslandMapCounts draw_island_map(Strip& strip, ByteView segment, std::size_t player);

}  // namespace nivolt
