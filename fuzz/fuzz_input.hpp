#pragma once
// Reading a fuzz input: the first bytes choose the operation and its sizes, the rest patch a
// constant base (a sandbox file) or become text. Reads past the end give zeros, so every input,
// however short, is a valid request.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "util/bytes.hpp"

namespace nivolt::fuzz {

struct FuzzInput {
  ByteView bytes;
  std::size_t at = 0;

  bool empty() const { return at >= bytes.size(); }
  std::size_t left() const { return empty() ? 0 : bytes.size() - at; }

  std::uint8_t u8() { return empty() ? 0 : bytes[at++]; }
  std::uint16_t u16() {
    const std::uint16_t low = u8();
    return static_cast<std::uint16_t>(low | (u8() << 8));
  }
  std::uint32_t u32() {
    const std::uint32_t low = u16();
    return low | (std::uint32_t{u16()} << 16);
  }
  bool flag(std::uint8_t bits, int bit) const { return (bits >> bit) & 1; }

  // Up to `count` bytes, fewer at the end.
  ByteView take(std::size_t count) {
    const std::size_t n = std::min(count, left());
    const ByteView part = bytes.subspan(at, n);
    at += n;
    return part;
  }
  ByteView rest() { return take(left()); }
};

// Applies one patch from the input to `base`: a 3-byte offset (taken modulo the base's
// size), a length byte (0..63 after masking) and that many bytes.
inline void apply_patch(FuzzInput& input, Bytes& base) {
  const std::uint32_t offset = input.u16() | (std::uint32_t{input.u8()} << 16);
  const std::size_t length = input.u8() & 63;
  const ByteView patch = input.take(length);
  if (base.empty()) return;
  std::size_t at = offset % base.size();
  for (const std::uint8_t byte : patch) {
    if (at >= base.size()) break;
    base[at++] = byte;
  }
}

// Applies the rest of the input as patches.
inline void apply_patches(FuzzInput& input, Bytes& base) {
  while (!input.empty()) apply_patch(input, base);
}

// The encoding apply_patches reads: one patch of `bytes` at `offset`.
inline void append_patch(Bytes& input, std::uint32_t offset, ByteView bytes) {
  input.push_back(static_cast<std::uint8_t>(offset));
  input.push_back(static_cast<std::uint8_t>(offset >> 8));
  input.push_back(static_cast<std::uint8_t>(offset >> 16));
  const std::size_t length = std::min<std::size_t>(bytes.size(), 63);
  input.push_back(static_cast<std::uint8_t>(length));
  input.insert(input.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

}  // namespace nivolt::fuzz
