#pragma once
// A blank 64 KB segment with just the chrome's tables and pictures a test plants in it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/frame.hpp"
#include "util/bytes.hpp"

namespace nivolt::testing {

struct ChromeSegment {
  Bytes bytes = Bytes(0x10000, 0);

  void word(std::size_t offset, std::uint16_t value) { write_u16(bytes, offset, value); }
  void byte(std::size_t offset, std::uint8_t value) { write_u8(bytes, offset, value); }

  // Header (rows, bytes per row), then one plane per entry of `planes`, each filled whole.
  void picture(std::size_t offset, std::uint8_t rows, std::uint8_t width, const std::vector<Bytes>& planes) {
    byte(offset, rows);
    byte(offset + 1, width);
    std::size_t at = offset + 2;
    for (const Bytes& plane : planes) {
      for (std::uint8_t b : plane) byte(at++, b);
    }
  }
  // An opaque picture of one repeated byte.
  void solid(std::size_t offset, std::uint8_t rows, std::uint8_t width, std::uint8_t value) {
    picture(offset, rows, width, {Bytes(std::size_t{rows} * width, value)});
  }
  // A masked picture that replaces whatever lies below with one repeated byte.
  void stamp(std::size_t offset, std::uint8_t rows, std::uint8_t width, std::uint8_t value) {
    const std::size_t plane = std::size_t{rows} * width;
    picture(offset, rows, width, {Bytes(plane, 0x00), Bytes(plane, value)});
  }
};

inline std::uint8_t packed_at(const PackedFrame& packed, std::size_t row, std::size_t column) {
  return packed[row * packed_row_bytes + column];
}

}  // namespace nivolt::testing
