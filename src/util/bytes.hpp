#pragma once
// Little-endian access to game data. A read or write that would touch a byte
// outside the span answers "absent" instead of going out of bounds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nivolt {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using MutableByteView = std::span<std::uint8_t>;

inline bool in_bounds(ByteView bytes, std::size_t offset, std::size_t length) {
  return offset <= bytes.size() && length <= bytes.size() - offset;
}

inline std::optional<std::uint8_t> read_u8(ByteView bytes, std::size_t offset) {
  if (!in_bounds(bytes, offset, 1)) return std::nullopt;
  return bytes[offset];
}

inline std::optional<std::uint16_t> read_u16(ByteView bytes, std::size_t offset) {
  if (!in_bounds(bytes, offset, 2)) return std::nullopt;
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline std::optional<std::uint32_t> read_u32(ByteView bytes, std::size_t offset) {
  if (!in_bounds(bytes, offset, 4)) return std::nullopt;
  return static_cast<std::uint32_t>(bytes[offset]) | (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) | (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

// For tables where an entry outside the segment simply reads as zero.
inline std::uint8_t byte_or_zero(ByteView bytes, std::size_t offset) { return read_u8(bytes, offset).value_or(0); }
inline std::uint16_t word_or_zero(ByteView bytes, std::size_t offset) { return read_u16(bytes, offset).value_or(0); }

// Returns false, writing nothing, when the value would not fit inside the span.
inline bool write_u8(MutableByteView bytes, std::size_t offset, std::uint8_t value) {
  if (!in_bounds(bytes, offset, 1)) return false;
  bytes[offset] = value;
  return true;
}

inline bool write_u16(MutableByteView bytes, std::size_t offset, std::uint16_t value) {
  if (!in_bounds(bytes, offset, 2)) return false;
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
  return true;
}

inline bool write_u32(MutableByteView bytes, std::size_t offset, std::uint32_t value) {
  if (!in_bounds(bytes, offset, 4)) return false;
  for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  return true;
}

// A sub-range of the span, cut short at its end; empty when offset is past it.
inline ByteView slice(ByteView bytes, std::size_t offset, std::size_t length) {
  if (offset >= bytes.size()) return {};
  return bytes.subspan(offset, std::min(length, bytes.size() - offset));
}

}  // namespace nivolt
