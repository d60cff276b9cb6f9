#pragma once
// The two fixed CGA palettes. Palette 1 shows everything but the intro's first card,
// which is shown with palette 0.

#include <array>
#include <cstdint>

namespace nivolt {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// Colours for indexes 0..3.
using Palette = std::array<Rgb, 4>;

// Black, light cyan, light magenta, white.
inline constexpr Palette palette_1{{{0x00, 0x00, 0x00}, {0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0xFF}}};
// Black, light green, light red, yellow.
inline constexpr Palette palette_0{{{0x00, 0x00, 0x00}, {0x55, 0xFF, 0x55}, {0xFF, 0x55, 0x55}, {0xFF, 0xFF, 0x55}}};

}  // namespace nivolt
