#include "render/strip.hpp"

#include "render/frame.hpp"

namespace nivolt {

StripPixels unpack_strip(const Strip& strip) {
  StripPixels pixels{};
  for (std::size_t i = 0; i < strip.size(); ++i) {
    const auto four = cga_pixels(strip[i]);
    for (std::size_t k = 0; k < 4; ++k) pixels[4 * i + k] = four[k];
  }
  return pixels;
}

}  // namespace nivolt
