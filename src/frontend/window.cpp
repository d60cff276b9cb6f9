/*
 * Converts frames to RGB bytes, and lets a still picture sleep through many ticks at once without
 * losing its place in the tick schedule.
 */
#include "frontend/window.hpp"

#include <algorithm>

namespace nivolt {

void frame_to_rgb(const Frame& frame, const Palette& palette, std::span<std::uint8_t> rgb) {
  // The smaller buffer sets the count, and RGB bytes past it keep their old values.
  const std::size_t pixels = std::min(frame.size(), rgb.size() / 3);
  for (std::size_t i = 0; i < pixels; ++i) {
    const Rgb& colour = palette[frame[i] & 3];
    rgb[3 * i] = colour.red;
    rgb[3 * i + 1] = colour.green;
    rgb[3 * i + 2] = colour.blue;
  }
}

std::uint64_t wait_ticks_or_input(Window& window, std::uint64_t most) {
  // A day of ticks is more than any still picture is held; it keeps the sums in range.
  constexpr std::uint64_t longest = 240ull * 60 * 60 * 24;
  most = std::min(most, longest);
  if (!window.await_input || most <= 1) {
    wait_next_tick(window);
    return 1;
  }
  Pacer& pacer = window.pacer;
  window.await_input(pacer.deadline + tick_length * static_cast<std::int64_t>(most));
  const TickTime now = window.now();
  const std::uint64_t passed =
      now > pacer.deadline ? static_cast<std::uint64_t>((now - pacer.deadline) / tick_length) : 0;
  if (passed == 0) {
    wait_next_tick(window);
    return 1;
  }
  const std::uint64_t counted = std::min(passed, most);
  // Moving by whole ticks keeps the remainder: waking 3.5 ticks past the deadline counts 3, and
  // the half tick counts towards the next wait.
  pacer.deadline += tick_length * static_cast<std::int64_t>(counted);
  if (now - pacer.deadline > catch_up_limit) pacer.deadline = now;
  return counted;
}

}  // namespace nivolt
