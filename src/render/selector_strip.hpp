#pragma once
// The pieces of the selector's two windows: the island picture, the option pictures in their
// three stored kinds, and the cursor rectangle, each painted into a view strip.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "render/masked_blit.hpp"
#include "render/strip.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// A one-plane sprite whose bytes become mask and image bytes through the segment's two
// translation tables. Absent when its header is not 1..64 rows of 1..32
// bytes or it runs past the segment.
std::optional<Sprite> read_translated_sprite(ByteView segment, std::size_t offset);

// How an option picture is stored and drawn.
enum class OptionPicture { masked, translated, translated_mirrored };

// Paints the picture at `offset` with its bottom on the row above y and its left edge at byte
// column x. A picture that fails its header check is left out; false then.
bool paint_option_picture(Strip& strip, ByteView segment, std::size_t offset, OptionPicture kind, int x, int y);

// The island picture: opaque, its last row on strip row 50, from byte column 11; rows above
// the strip and bytes beyond the strip's right edge are cut off. False when it is not there.
bool paint_island_picture(Strip& strip, ByteView segment, std::size_t offset);

// Zone z's cursor rectangle from the segment's zone table.
struct CursorRect {
  int width = 0;   // in bytes
  int top = 0;     // strip row of the top edge
  int height = 0;  // in rows, both edges included
  int left = 0;    // byte column of the left edge
  bool operator==(const CursorRect&) const = default;
};

// Absent when the zone's table bytes lie outside the segment.
std::optional<CursorRect> cursor_rect(ByteView segment, std::uint8_t zone);

// Black top and bottom rows of whole bytes, and between them the outermost pixel of the left
// and right bytes. Parts outside the strip are dropped.
void draw_cursor_rect(Strip& strip, const CursorRect& rect);

}  // namespace nivolt
