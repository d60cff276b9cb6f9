#pragma once
// The 320 x 200 four-colour screen in its three forms: one byte per pixel (Frame), four
// pixels per byte with rows in order (PackedFrame), and the interlaced layout of CGA
// video memory that the game's picture files are dumps of.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "util/bytes.hpp"

namespace nivolt {

inline constexpr std::size_t frame_width = 320;
inline constexpr std::size_t frame_height = 200;
inline constexpr std::size_t frame_pixels = frame_width * frame_height;
inline constexpr std::size_t packed_row_bytes = frame_width / 4;
inline constexpr std::size_t packed_frame_bytes = packed_row_bytes * frame_height;

// Even rows fill the first bank of video memory, odd rows the second, 8 KB further on.
inline constexpr std::size_t interlace_bank_offset = 8192;
// The odd-row bank's last row ends here; a shorter image lacks part of the screen.
inline constexpr std::size_t screen_image_min_bytes = interlace_bank_offset + (frame_height / 2) * packed_row_bytes;

// One colour index 0..3 per pixel, top row first, left pixel first.
using Frame = std::array<std::uint8_t, frame_pixels>;
// 200 rows of 80 CGA bytes; in each byte the leftmost pixel sits in bits 7-6.
using PackedFrame = std::array<std::uint8_t, packed_frame_bytes>;

// The four pixels of a CGA byte, leftmost first.
inline std::array<std::uint8_t, 4> cga_pixels(std::uint8_t byte) {
  return {static_cast<std::uint8_t>(byte >> 6), static_cast<std::uint8_t>((byte >> 4) & 3),
          static_cast<std::uint8_t>((byte >> 2) & 3), static_cast<std::uint8_t>(byte & 3)};
}

// Four colour indexes for each byte of `packed`, into `pixels` (four times as long).
void unpack_pixels(ByteView packed, std::span<std::uint8_t> pixels);
Frame unpack_frame(const PackedFrame& packed);
// Only the low two bits of each pixel are kept, so a stray value cannot spill into its neighbours.
PackedFrame pack_frame(const Frame& frame);

// Rows of an interlaced screen image put back in order; nothing when the image is too short.
std::optional<PackedFrame> deinterlace_screen_image(ByteView image);
std::optional<Frame> decode_screen_image(ByteView image);

}  // namespace nivolt
