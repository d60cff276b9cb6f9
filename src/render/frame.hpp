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
// The same into a frame the caller already holds, for paths that repeat them every frame.
void unpack_into(const PackedFrame& packed, Frame& frame);
void pack_into(const Frame& frame, PackedFrame& packed);
// Four pixels to each packed byte, as many as both hold.
void pack_pixels(ByteView pixels, std::span<std::uint8_t> packed);

// A frame painted on in both of its forms: most painters work on the packed bytes, a few on
// the pixels. A form is brought up to date only when a painter asks for it, so a run of
// painters of one kind packs and unpacks the frame once, not once each; the pixels are up to
// date again when the canvas ends.
class FrameCanvas {
 public:
  enum class Start { pixels, packed };
  // With Start::packed the frame's pixels are not read: the caller fills packed() first.
  explicit FrameCanvas(Frame& frame, Start start = Start::pixels)
      : frame_(frame), packed_is_current_(start == Start::packed) {}
  FrameCanvas(const FrameCanvas&) = delete;
  FrameCanvas& operator=(const FrameCanvas&) = delete;
  ~FrameCanvas() { to_pixels(); }

  PackedFrame& packed() {
    if (!packed_is_current_) pack_into(frame_, packed_);
    packed_is_current_ = true;
    return packed_;
  }

  Frame& frame() {
    to_pixels();
    packed_is_current_ = false;
    return frame_;
  }

 private:
  void to_pixels() {
    if (packed_is_current_) unpack_into(packed_, frame_);
  }

  Frame& frame_;
  PackedFrame packed_;  // filled when first needed
  bool packed_is_current_ = false;
};

// Rows of an interlaced screen image put back in order; nothing when the image is too short.
std::optional<PackedFrame> deinterlace_screen_image(ByteView image);
std::optional<Frame> decode_screen_image(ByteView image);

}  // namespace nivolt
