#include "frontend/window.hpp"

#include <algorithm>

namespace nivolt {

void frame_to_rgb(const Frame& frame, const Palette& palette, std::span<std::uint8_t> rgb) {
  const std::size_t pixels = std::min(frame.size(), rgb.size() / 3);
  for (std::size_t i = 0; i < pixels; ++i) {
    const Rgb& colour = palette[frame[i] & 3];
    rgb[3 * i] = colour.red;
    rgb[3 * i + 1] = colour.green;
    rgb[3 * i + 2] = colour.blue;
  }
}

}  // namespace nivolt
