#include "render/surround.hpp"

#include <algorithm>

#include "render/frame.hpp"
#include "render/screen_views.hpp"

namespace nivolt {

std::optional<Bytes> surround_from_picture(ByteView picture) {
  const auto frame = decode_screen_image(slice(picture, 0, screen_image_min_bytes));
  if (!frame) return std::nullopt;
  Bytes surround(frame->begin(), frame->end());
  for (const std::size_t top : view_tops) {
    for (std::size_t row = top; row < top + strip_rows; ++row) {
      std::fill_n(surround.begin() + static_cast<std::ptrdiff_t>(row * frame_width + view_left), strip_width, 1);
    }
  }
  return surround;
}

Frame surround_frame(const std::optional<Bytes>& surround) {
  Frame frame{};
  if (!surround || surround->size() != frame.size()) return frame;
  // Colour indexes only: a stray value must not reach the palette.
  std::ranges::transform(*surround, frame.begin(),
                         [](std::uint8_t pixel) { return static_cast<std::uint8_t>(pixel & 3); });
  return frame;
}

}  // namespace nivolt
