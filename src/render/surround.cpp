/*
 * Decodes the play-screen picture into packed form with both view windows blanked, ready to be
 * unpacked into a full frame.
 */
#include "render/surround.hpp"

#include <algorithm>

#include "render/screen_views.hpp"

namespace nivolt {

std::optional<Surround> surround_from_picture(ByteView picture) {
  // Extra bytes are cut off here; a short picture stays short and is turned down.
  auto packed = deinterlace_screen_image(slice(picture, 0, screen_image_min_bytes));
  if (!packed) return std::nullopt;
  // Four pixels of colour 1 to each byte.
  constexpr std::uint8_t colour_one = 0x55;
  for (const std::size_t top : view_tops) {
    for (std::size_t row = top; row < top + strip_rows; ++row) {
      // view_left counts pixels, hence the division by 4.
      std::fill_n(packed->begin() + static_cast<std::ptrdiff_t>(row * packed_row_bytes + view_left / 4),
                  strip_row_bytes, colour_one);
    }
  }
  return Surround{*packed};
}

Frame surround_frame(const std::optional<Surround>& surround) {
  if (!surround) return Frame{};
  return unpack_frame(surround->packed);
}

}  // namespace nivolt
