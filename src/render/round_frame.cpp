#include "render/round_frame.hpp"

#include "engine/segment_image.hpp"
#include "originals/segments.hpp"
#include "render/chrome.hpp"
#include "render/round_view.hpp"
#include "render/screen_views.hpp"
#include "render/surround.hpp"

namespace nivolt {

Frame compose_round_frame(const RoundState& state, const std::optional<Bytes>& surround, bool markers) {
  Frame frame = surround_frame(surround);
  const auto art = art_segment(state.image);
  const ByteView art_bytes = art ? ByteView{art->bytes} : ByteView{};
  for (std::size_t view = 0; view < 2; ++view) {
    // Each view gets its own fresh image of the round.
    const Bytes segment = segment_image(state);
    place_view(frame, compose_view(state, segment, art_bytes, view, markers), view);
  }
  paint_panels(frame, state);
  return frame;
}

}  // namespace nivolt
