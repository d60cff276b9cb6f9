#include "render/round_frame.hpp"

#include <algorithm>

#include "engine/segment_image.hpp"
#include "originals/segments.hpp"
#include "render/chrome.hpp"
#include "render/round_view.hpp"

namespace nivolt {

namespace {

constexpr std::size_t view_left = 80;
constexpr std::size_t view_tops[] = {10, 118};

void place_view(Frame& frame, const Strip& strip, std::size_t top) {
  const StripPixels pixels = unpack_strip(strip);
  for (std::size_t row = 0; row < strip_rows; ++row) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * strip_width), strip_width,
                frame.begin() + static_cast<std::ptrdiff_t>((top + row) * frame_width + view_left));
  }
}

}  // namespace

Frame compose_round_frame(const RoundState& state, bool markers) {
  Frame frame{};
  if (state.surround && state.surround->size() == frame_pixels) {
    // Colour indexes only: a stray value must not reach the palette.
    std::transform(state.surround->begin(), state.surround->end(), frame.begin(),
                   [](std::uint8_t pixel) { return static_cast<std::uint8_t>(pixel & 3); });
  }
  const auto art = art_segment(state.image);
  const ByteView art_bytes = art ? ByteView{art->bytes} : ByteView{};
  for (std::size_t view = 0; view < 2; ++view) {
    // Each view gets its own fresh image of the round.
    const Bytes segment = segment_image(state);
    place_view(frame, compose_view(state, segment, art_bytes, view, markers), view_tops[view]);
  }
  paint_panels(frame, state);
  return frame;
}

}  // namespace nivolt
