#pragma once
// The window as the intro and the play loop see it: a set of callables, so that the
// loops run the same against the real window and against a scripted one in tests.

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/overlay.hpp"
#include "frontend/pacing.hpp"
#include "render/frame.hpp"
#include "render/palette.hpp"

namespace nivolt {

inline constexpr char window_title[] = "nivolt — Brimfrost";
inline constexpr int min_window_scale = 1;
inline constexpr int max_window_scale = 8;

// Names of the keys whose presses are reported; every other key gives none.
namespace key_name {
inline constexpr std::string_view enter = "return";  // Return, Space, keypad Enter
inline constexpr std::string_view escape = "escape";
inline constexpr std::string_view restart = "r";
inline constexpr std::string_view pause = "p";
inline constexpr std::string_view marker = "f1";
inline constexpr std::string_view screenshot = "f2";
inline constexpr std::string_view online = "f3";  // the online menu, on the setup selector
inline constexpr std::string_view backspace = "backspace";
inline constexpr std::string_view up = "up";
inline constexpr std::string_view down = "down";
inline constexpr std::string_view left = "left";
inline constexpr std::string_view right = "right";
}  // namespace key_name

// Held keys: pad 1's six flags (up, down, left, right, fire, sixth), then pad 2's.
using HeldKeys = std::array<std::uint8_t, 12>;

// One poll of the window.
struct InputSnapshot {
  std::vector<std::string_view> pressed{};  // fresh presses in order, no repeats
  bool quit = false;
  bool clicked = false;
  HeldKeys held{};
  std::string typed{};  // printable ASCII typed since the last poll, for the address entry
};

inline bool was_pressed(const InputSnapshot& input, std::string_view name) {
  for (const std::string_view pressed : input.pressed) {
    if (pressed == name) return true;
  }
  return false;
}

using PresentResult = std::expected<void, std::string>;

// An open window. The pacer belongs to it, so the intro's schedule runs on into the
// play loop.
struct Window {
  int scale = 1;
  std::function<InputSnapshot()> poll;
  std::function<PresentResult(const Frame&, const Palette&)> present;
  std::function<TickTime()> now;  // monotonic
  std::function<void(TickTime)> sleep_until;
  // Sleeps until input waits to be polled or the time comes, whichever is first. A window
  // without it is polled on every tick, however still the picture.
  std::function<void(TickTime until)> await_input;
  std::function<void(std::string_view title)> set_title;  // none: the title stays
  // Shows nivolt's own box over the picture, in the window only, from now until it is changed;
  // an empty overlay removes it. None: the window shows no overlay.
  std::function<void(const Overlay&)> set_overlay;
  Pacer pacer;
};

inline void wait_next_tick(Window& window) { wait_next_tick(window.pacer, window.now, window.sleep_until); }

// Waits as a still picture may: until input arrives or `most` ticks have passed, and moves
// the schedule over the ticks that passed. Gives their number, at least 1 (a wait that input
// cuts short within the first tick waits out that tick), so a caller that counts ticks and
// polls after each wait stays in step. A window that cannot wait for input waits one tick.
std::uint64_t wait_ticks_or_input(Window& window, std::uint64_t most);

// 0 becomes 1, anything above 8 becomes 8.
inline int clamp_window_scale(int scale) {
  if (scale < min_window_scale) return min_window_scale;
  if (scale > max_window_scale) return max_window_scale;
  return scale;
}

// Fills the 320 x 200 x 3 RGB buffer from the frame; each pixel's low two bits pick the
// palette entry.
void frame_to_rgb(const Frame& frame, const Palette& palette, std::span<std::uint8_t> rgb);

}  // namespace nivolt
