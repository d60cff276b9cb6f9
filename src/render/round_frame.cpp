#include "render/round_frame.hpp"

#include <algorithm>

#include "engine/segment_image.hpp"
#include "render/chrome.hpp"
#include "render/round_view.hpp"
#include "render/screen_views.hpp"

namespace nivolt {

namespace {

bool under_a_view(std::size_t row) {
  return std::ranges::any_of(view_tops, [&](std::size_t top) { return row >= top && row < top + strip_rows; });
}

// The surround's bytes that the views will cover are left out.
void pack_surround(ByteView pixels, PackedFrame& packed) {
  constexpr std::size_t view_from = view_left / 4;
  constexpr std::size_t view_to = view_from + strip_row_bytes;
  const std::span<std::uint8_t> bytes(packed);
  for (std::size_t row = 0; row < frame_height; ++row) {
    const std::size_t start = row * packed_row_bytes;
    const auto pack = [&](std::size_t from, std::size_t to) {
      pack_pixels(slice(pixels, 4 * (start + from), 4 * (to - from)), bytes.subspan(start + from, to - from));
    };
    if (!under_a_view(row)) {
      pack(0, packed_row_bytes);
      continue;
    }
    pack(0, view_from);
    pack(view_to, packed_row_bytes);
  }
}

// The strip's bytes are CGA bytes already, so they go into the packed rows as they are.
void put_view_bytes(PackedFrame& packed, const Strip& strip, std::size_t top) {
  for (std::size_t row = 0; row < strip_rows; ++row) {
    std::copy_n(strip.begin() + static_cast<std::ptrdiff_t>(row * strip_row_bytes), strip_row_bytes,
                packed.begin() + static_cast<std::ptrdiff_t>((top + row) * packed_row_bytes + view_left / 4));
  }
}

}  // namespace

Frame compose_round_frame(const RoundState& state, const std::optional<Bytes>& surround, bool markers) {
  Frame frame;
  {
    // Composed on the packed form and unpacked once, when the canvas ends.
    FrameCanvas canvas(frame, FrameCanvas::Start::packed);
    PackedFrame& packed = canvas.packed();
    if (surround && surround->size() == frame_pixels) {
      // Packing keeps colour indexes only: a stray value must not reach the palette.
      pack_surround(*surround, packed);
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
