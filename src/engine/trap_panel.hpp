#pragma once
// The trap panel: the row of kit slots a vantor opens to take a tool back into its hand,
// or to open the island map.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/keys.hpp"
#include "engine/round_state.hpp"
#include "util/bytes.hpp"

namespace nivolt {

inline constexpr std::size_t trap_slot_count = 7;
inline constexpr std::uint16_t map_cursor = 12;  // the last slot opens the map

// The panel slot a cursor points at ("detonator" .. "map"); cursor / 2, at most slot 6.
const char* trap_slot_name(std::uint16_t cursor);

void open_trap_panel(VantorState& v);

// One frame of an open panel: up or down closes it, left and right move the cursor,
// fire takes the slot's tool out of the kit.
void run_trap_panel(RoundState& state, std::size_t vantor, const VantorKeys& keys, bool fire_edge);

// The panel's picture for one slot, as the chrome paints it.
struct TrapPanelPicture {
  Bytes bytes;              // rows of packed CGA bytes
  std::uint8_t width = 0;   // bytes per row
  std::uint8_t height = 0;  // rows
  std::uint32_t x = 0;      // pixels
  std::uint16_t y = 0;      // rows
  bool operator==(const TrapPanelPicture&) const = default;
};

// None for a cursor that is odd or above 12, or a picture that does not fit the segment.
std::optional<TrapPanelPicture> trap_panel_picture(ByteView segment, std::uint16_t cursor, std::size_t vantor,
                                                   bool blink_negative);

}  // namespace nivolt
