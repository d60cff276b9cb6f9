#pragma once
// Sprites and the masked blit: the one way any sprite reaches a view strip. Each byte of the
// strip is ANDed with the sprite's mask byte and ORed with its image byte, so a mask byte of
// 0xFF keeps the background and 0x00 replaces it.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "render/strip.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// A masked sprite: height x width mask bytes and as many image bytes, row after row.
struct Sprite {
  int height = 0;
  int width = 0;  // in CGA bytes
  Bytes mask;
  Bytes image;
  bool operator==(const Sprite&) const = default;
};

// strict: 1..64 rows; loose: any number of rows. Both: 1..32 bytes wide.
enum class SpriteRead { strict, loose };

// A sprite stored in a segment as height, width, mask plane, image plane. Absent when its
// header is outside the accepted sizes or its planes run past the segment's end.
std::optional<Sprite> read_sprite(ByteView segment, std::size_t offset, SpriteRead rule);

// The four pixels of a CGA byte in the opposite order, for a sprite drawn facing left.
constexpr std::uint8_t reverse_pixels(std::uint8_t b) {
  return static_cast<std::uint8_t>((b << 6 | ((b << 2) & 0x30) | ((b >> 2) & 0x0C) | b >> 6) & 0xFF);
}

// Blits the sprite with its bottom edge on the row above y and its left edge at byte column
// x. A clip of c hides the sprite's lowest c rows and lowers it by as many (it sinks into
// the ground). Mirrored, the sprite's columns run right to left and each byte's pixels are
// reversed. Only bytes inside the strip are touched.
void masked_blit(Strip& strip, const Sprite& sprite, int x, int y, bool mirror, int clip);

}  // namespace nivolt
