/*
 * Expands each packed strip byte into its four colour indexes.
 */
#include "render/strip.hpp"

#include "render/frame.hpp"

namespace nivolt {

StripPixels unpack_strip(const Strip& strip) {
  StripPixels pixels{};
  unpack_pixels(strip, pixels);
  return pixels;
}

}  // namespace nivolt
