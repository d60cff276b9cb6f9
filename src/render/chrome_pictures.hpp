#pragma once
// The panel pictures as the segment stores them: a two-byte header (rows, bytes per row) and
// then one plane (opaque pictures) or a mask plane followed by an image plane (masked ones).

#include <cstddef>
#include <cstdint>
#include <optional>

#include "render/frame.hpp"
#include "util/bytes.hpp"

namespace nivolt {

struct PanelPicture {
  std::size_t height = 0;
  std::size_t width = 0;  // bytes per row
  ByteView mask;          // empty for an opaque picture
  ByteView image;
};

// The picture at a segment offset; absent when its planes do not fit inside the segment.
std::optional<PanelPicture> opaque_picture(ByteView segment, std::size_t offset);
std::optional<PanelPicture> masked_picture(ByteView segment, std::size_t offset);

// The picture whose offset is held in the word at `pointer`.
std::optional<PanelPicture> opaque_picture_at(ByteView segment, std::size_t pointer);

// Where masked pictures meet what lies below: the mask keeps, the image adds.
inline std::uint8_t masked_byte(std::uint8_t mask, std::uint8_t image, std::uint8_t below) {
  return static_cast<std::uint8_t>((mask & below) | image);
}

// A word the game treats as a signed screen position.
inline std::int32_t signed_word(std::uint16_t word) { return static_cast<std::int16_t>(word); }

// Copies rows of `width` bytes into the packed frame with the first at (row, column);
// bytes falling outside the frame are dropped.
void copy_to_packed(PackedFrame& packed, ByteView rows, std::size_t width, std::int32_t row, std::int32_t column);

}  // namespace nivolt
