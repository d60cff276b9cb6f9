#include "render/frame.hpp"

#include <algorithm>

namespace nivolt {

void unpack_pixels(ByteView packed, std::span<std::uint8_t> pixels) {
  for (std::size_t i = 0; i < packed.size() && 4 * i + 3 < pixels.size(); ++i) {
    const auto four = cga_pixels(packed[i]);
    std::copy(four.begin(), four.end(), pixels.begin() + static_cast<std::ptrdiff_t>(4 * i));
  }
}

Frame unpack_frame(const PackedFrame& packed) {
  Frame frame{};
  unpack_pixels(packed, frame);
  return frame;
}

PackedFrame pack_frame(const Frame& frame) {
  PackedFrame packed{};
  for (std::size_t i = 0; i < packed.size(); ++i) {
    std::uint8_t byte = 0;
    for (std::size_t k = 0; k < 4; ++k) byte = static_cast<std::uint8_t>(byte << 2 | (frame[4 * i + k] & 3));
    packed[i] = byte;
  }
  return packed;
}

std::optional<PackedFrame> deinterlace_screen_image(ByteView image) {
  if (image.size() < screen_image_min_bytes) return std::nullopt;
  PackedFrame packed{};
  for (std::size_t row = 0; row < frame_height; ++row) {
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
