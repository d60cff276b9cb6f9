/*
 * Converts the screen between one byte per pixel and four pixels per byte, and puts interlaced
 * screen images back in row order. The whole-frame conversions rest on two loops over spans,
 * unpack_pixels and pack_pixels. A screen image is first deinterlaced into packed form and then
 * unpacked.
 */
#include "render/frame.hpp"

#include <algorithm>

namespace nivolt {

void unpack_pixels(ByteView packed, std::span<std::uint8_t> pixels) {
  const std::size_t count = std::min(packed.size(), pixels.size() / 4);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t byte = packed[i];
    std::uint8_t* pixel = pixels.data() + 4 * i;
    // For example, 0x1B (00 01 10 11 in binary) becomes the pixels 0, 1, 2, 3.
    pixel[0] = static_cast<std::uint8_t>(byte >> 6);
    pixel[1] = static_cast<std::uint8_t>((byte >> 4) & 3);
    pixel[2] = static_cast<std::uint8_t>((byte >> 2) & 3);
    pixel[3] = static_cast<std::uint8_t>(byte & 3);
  }
}

void unpack_into(const PackedFrame& packed, Frame& frame) { unpack_pixels(packed, frame); }

void pack_pixels(ByteView pixels, std::span<std::uint8_t> packed) {
  const std::size_t count = std::min(packed.size(), pixels.size() / 4);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* pixel = pixels.data() + 4 * i;
    packed[i] = static_cast<std::uint8_t>((pixel[0] & 3) << 6 | (pixel[1] & 3) << 4 | (pixel[2] & 3) << 2 | (pixel[3] & 3));
  }
}

void pack_into(const Frame& frame, PackedFrame& packed) { pack_pixels(frame, packed); }

Frame unpack_frame(const PackedFrame& packed) {
  // Left uninitialised because unpack_into writes all of it: 16000 bytes of four pixels are the
  // frame's 64000.
  Frame frame;
  unpack_into(packed, frame);
  return frame;
}

PackedFrame pack_frame(const Frame& frame) {
  PackedFrame packed;
  pack_into(frame, packed);
  return packed;
}

std::optional<PackedFrame> deinterlace_screen_image(ByteView image) {
  if (image.size() < screen_image_min_bytes) return std::nullopt;
  PackedFrame packed{};
  for (std::size_t row = 0; row < frame_height; ++row) {
    // Row 3 is the second row of the odd bank, so it starts at 8192 + 1 * 80 = 8272. The last byte
    // used is 16191, which the length check above guarantees.
    const std::size_t source = (row % 2) * interlace_bank_offset + (row / 2) * packed_row_bytes;
    for (std::size_t column = 0; column < packed_row_bytes; ++column) {
      packed[row * packed_row_bytes + column] = read_u8(image, source + column).value_or(0);
    }
  }
  return packed;
}

std::optional<Frame> decode_screen_image(ByteView image) {
  const auto packed = deinterlace_screen_image(image);
  if (!packed) return std::nullopt;
  return unpack_frame(*packed);
}

}  // namespace nivolt
