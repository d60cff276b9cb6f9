#include "render/round_frame.hpp"

#include <algorithm>

#include "engine/segment_image.hpp"
#include "render/chrome.hpp"
#include "render/round_view.hpp"
#include "render/screen_views.hpp"

namespace nivolt {

namespace {

// The strip's bytes are CGA bytes already, so they go into the packed rows as they are.
void put_view_bytes(PackedFrame& packed, const Strip& strip, std::size_t top) {
  for (std::size_t row = 0; row < strip_rows; ++row) {
    std::copy_n(strip.begin() + static_cast<std::ptrdiff_t>(row * strip_row_bytes), strip_row_bytes,
                packed.begin() + static_cast<std::ptrdiff_t>((top + row) * packed_row_bytes + view_left / 4));
  }
}

}  // namespace

Frame compose_round_frame(const RoundState& state, const std::optional<Surround>& surround, bool markers) {
  Frame frame;
  {
    // Composed on the packed form and unpacked once, when the canvas ends.
    FrameCanvas canvas(frame, FrameCanvas::Start::packed);
    PackedFrame& packed = canvas.packed();
    if (surround) {
      packed = surround->packed;
    } else {
      packed.fill(0);
    }
    // Drawing only reads the image, so both views share one.
    const Bytes segment = segment_image(state);
    for (std::size_t view = 0; view < 2; ++view) {
      put_view_bytes(packed, compose_view(state, segment, view, markers), view_tops[view]);
    }
    paint_panels(canvas, state);
  }
  return frame;
}

}  // namespace nivolt
