#pragma once
// The sandbox game's selector inputs, and a few ways to change them for a test.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "render/frame.hpp"
#include "render/selector_draw.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/sandbox_game.hpp"

namespace nivolt::testing {

inline const SelectorInputs& sandbox_selector_inputs() {
  static const SelectorInputs inputs = *selector_inputs_from(sandbox_exe(), sandbox::make_play_screen());
  return inputs;
}

// Where the selector's tables live in the segment.
inline constexpr std::size_t island_picture_table = 0x72C0;
inline constexpr std::size_t launch_picture_table = 0x31EB;
inline constexpr std::size_t difficulty_picture_table = 0x31E1;
inline constexpr std::size_t zone_widths = 0x31EF;
inline constexpr std::size_t zone_heights = 0x31F9;
inline constexpr std::size_t clock_digit_table = 0x324F;
// Free bytes of the sandbox segment a test may plant pictures in.
inline constexpr std::size_t spare_bytes = 0xC800;

// Where a strip's byte lands in the frame: the upper window from row 10, the lower from row 118,
// both from pixel column 80.
inline constexpr std::size_t upper_window_top = 10;
inline constexpr std::size_t lower_window_top = 118;
inline constexpr std::size_t window_left = 80;

inline void plant_zone(SelectorInputs& inputs, std::uint8_t zone, std::uint8_t width, std::uint8_t top,
                       std::uint8_t height, std::uint8_t left) {
  inputs.segment[zone_widths + zone] = width;
  inputs.segment[zone_widths + zone + 1] = top;
  inputs.segment[zone_heights + zone] = height;
  inputs.segment[zone_heights + zone + 1] = static_cast<std::uint8_t>(left + 2);
}

// The pixels in which two frames differ, as a bounding box; none when they are equal.
struct Box {
  std::size_t top = 0, left = 0, bottom = 0, right = 0;  // inclusive
  bool operator==(const Box&) const = default;
};

inline std::optional<Box> difference_box(const Frame& a, const Frame& b) {
  std::optional<Box> box;
  for (std::size_t y = 0; y < frame_height; ++y) {
    for (std::size_t x = 0; x < frame_width; ++x) {
      if (a[y * frame_width + x] == b[y * frame_width + x]) continue;
      if (!box) box = Box{y, x, y, x};
      box->top = std::min(box->top, y);
      box->bottom = std::max(box->bottom, y);
      box->left = std::min(box->left, x);
      box->right = std::max(box->right, x);
    }
  }
  return box;
}

}  // namespace nivolt::testing
