// DEMO.DAT: a recording of keys, one 16-bit word per game frame, of a round won by a launch on the
// demo's island (island 1 with its fixed item layout). Vantor 1 climbs from screen 2 to the back
// screen, takes the briefcase and a part there, a part on screen 6 and the last on screen 2, walks
// up to the hatch at the left edge of screen 6 and rides the rocket out; vantor 2 patrols its own
// screen. Neither uses the sixth key. Both keep to ground without slush or ice, so no random step
// of the round changes the game, whatever the seed.

#include <array>
#include <cstdint>

#include "sandbox/sandbox.hpp"

namespace nivolt::sandbox {
namespace {

// Key bits of vantor 1; vantor 2's are the same shifted by 8.
constexpr std::uint16_t kUp = 1 << 0;
constexpr std::uint16_t kRight = 1 << 1;
constexpr std::uint16_t kDown = 1 << 2;
constexpr std::uint16_t kLeft = 1 << 3;
constexpr std::uint16_t kFire = 1 << 4;

struct Stretch {
  std::uint16_t keys;
  int frames;
};

// Vantor 1's route, about two and a quarter minutes at 9.23 frames a second.
constexpr std::array<Stretch, 58> kRoute = {{
    {0, 1}, {kDown, 6}, {kRight, 61}, {0, 1}, {kRight, 1}, {kUp, 12}, {kRight, 51}, {0, 1}, {kRight, 1},
    {kUp, 12}, {kLeft, 114}, {0, 1}, {kLeft, 1}, {kUp, 16}, {kRight, 47}, {0, 1}, {kRight, 1}, {kFire, 1},
    {0, 4}, {kUp, 3}, {kLeft, 15}, {0, 1}, {kLeft, 1}, {kFire, 1}, {0, 4}, {kDown, 7}, {kLeft, 31}, {0, 1},
    {kLeft, 1}, {kDown, 4}, {kFire, 1}, {0, 4}, {kDown, 8}, {kRight, 114}, {0, 1}, {kRight, 1}, {kDown, 12},
    {kLeft, 62}, {0, 1}, {kLeft, 1}, {kDown, 12}, {kLeft, 77}, {0, 1}, {kLeft, 1}, {kFire, 1}, {0, 4},
    {kRight, 88}, {0, 1}, {kRight, 1}, {kUp, 12}, {kRight, 51}, {0, 1}, {kRight, 1}, {kUp, 12}, {kLeft, 140},
    {0, 1}, {kLeft, 1}, {0, 200},
}};

// Vantor 2 patrols its start screen between x 112 and 152, on ground without slush or ice, and
// searches the snow at the turn on the right.
constexpr std::array<Stretch, 5> kPatrol = {{{kRight, 40}, {kFire, 1}, {0, 3}, {kLeft, 40}, {0, 3}}};

std::uint16_t patrol_keys(int frame) {
  int length = 0;
  for (const Stretch& stretch : kPatrol) length += stretch.frames;
  int at = frame % length;
  for (const Stretch& stretch : kPatrol) {
    if (at < stretch.frames) return stretch.keys;
    at -= stretch.frames;
  }
  return 0;
}

}  // namespace

Bytes make_demo_stream() {
  Bytes bytes;
  int frame = 0;
  for (const Stretch& stretch : kRoute) {
    for (int n = 0; n < stretch.frames; ++n, ++frame) {
      const auto word = static_cast<std::uint16_t>(stretch.keys | patrol_keys(frame) << 8);
      bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
  }
  return bytes;
}

}  // namespace nivolt::sandbox
