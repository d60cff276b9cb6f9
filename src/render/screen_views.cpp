/*
 * Unpacks a strip row by row into its window on the frame; view indexes view_tops unchecked, so it
 * must be 0 or 1.
 */
#include "render/screen_views.hpp"

namespace nivolt {

void place_view(Frame& frame, const Strip& strip, std::size_t view) {
  const ByteView packed(strip);
  for (std::size_t row = 0; row < strip_rows; ++row) {
    unpack_pixels(packed.subspan(row * strip_row_bytes, strip_row_bytes),
                  std::span(frame).subspan((view_tops[view] + row) * frame_width + view_left, strip_width));
  }
}

}  // namespace nivolt
