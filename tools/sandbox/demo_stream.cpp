// DEMO.DAT: a recording of keys, one 16-bit word per game frame. Each vantor walks in stretches of
// a few seconds in one direction, now and then stands still, and presses fire from time to time to
// search the snow; the sixth key is never used.

#include <array>
#include <cstdint>

#include "sandbox/sandbox.hpp"

namespace nivolt::sandbox {
namespace {

constexpr std::size_t kFrames = 480;  // about 52 seconds at 9.23 frames a second

// Key bits of vantor 1; vantor 2's are the same shifted by 8.
constexpr std::uint16_t kUp = 1 << 0;
constexpr std::uint16_t kRight = 1 << 1;
constexpr std::uint16_t kDown = 1 << 2;
constexpr std::uint16_t kLeft = 1 << 3;
constexpr std::uint16_t kFire = 1 << 4;

struct Walker {
  std::uint32_t state;
  std::uint16_t keys = 0;
  int left = 0;  // frames until the next choice
};

std::uint32_t next(std::uint32_t& state) {
  state = state * 1664525U + 1013904223U;
  return state >> 16;
}

std::uint16_t step(Walker& walker) {
  static constexpr std::array<std::uint16_t, 6> kChoices = {kLeft, kRight, kUp, kDown, kRight, 0};
  if (walker.left == 0) {
    walker.keys = kChoices[next(walker.state) % kChoices.size()];
    walker.left = 8 + static_cast<int>(next(walker.state) % 24);
  }
  --walker.left;
  const bool search = next(walker.state) % 29 == 0;
  return static_cast<std::uint16_t>(walker.keys | (search ? kFire : 0));
}

}  // namespace

Bytes make_demo_stream() {
  Walker first{0x5EED0001};
  Walker second{0x5EED0002};
  Bytes bytes;
  for (std::size_t frame = 0; frame < kFrames; ++frame) {
    const auto word = static_cast<std::uint16_t>(step(first) | step(second) << 8);
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
  }
  return bytes;
}

}  // namespace nivolt::sandbox
