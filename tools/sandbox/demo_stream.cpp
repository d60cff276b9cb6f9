// DEMO.DAT: a recording of keys, one 16-bit word per game frame, of a round won by a launch on the
// demo's island (island 1 with its fixed item layout). Vantor 1 fetches the briefcase from the front
// screen, puts the three parts into it on screens 2, 6 and 8, walks back to the hatch at the left
// edge of the front screen and rides the rocket out; vantor 2 patrols its own screen. Neither uses
// the sixth key. Both keep to ground without slush or ice, so no random step of the round changes
// the game, whatever the seed.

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

// Vantor 1's route, about two and a half minutes at 9.23 frames a second.
constexpr std::array<Stretch, 41> kRoute = {{
    {kDown, 6},   {kRight, 123}, {kDown, 12},  {kLeft, 66},   {kDown, 12},   {kRight, 43},  {kDown, 12},
    {kRight, 10}, {kFire, 1},    {0, 4},       {kLeft, 20},   {kUp, 12},     {kLeft, 118},  {kFire, 1},
    {0, 4},       {kRight, 89},  {kUp, 12},    {kRight, 52},  {kUp, 12},     {kLeft, 123},  {kUp, 3},
    {kFire, 1},   {0, 4},        {kDown, 3},   {kRight, 14},  {kUp, 12},     {kRight, 34},  {kUp, 7},
    {kFire, 1},   {0, 4},        {kDown, 7},   {kLeft, 41},   {kDown, 12},   {kRight, 116}, {kDown, 12},
    {kLeft, 64},  {kDown, 12},   {kRight, 51}, {kDown, 12},   {kLeft, 129},  {0, 126},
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
