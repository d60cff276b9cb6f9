#pragma once
// A scripted window for the interactive loops: polls hand out prepared input snapshots
// (and a closed window once the script runs out), presents are kept, and the clock is a
// fake one that sleeping moves forward. Held keys may be given as the keyboard's keys, read
// through the bindings as the real window reads them.

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/controls.hpp"
#include "frontend/key_names.hpp"
#include "frontend/window.hpp"

namespace nivolt::testing {

struct Presented {
  Frame frame{};
  Palette palette{};
};

struct FakeWindow {
  std::vector<InputSnapshot> script;
  std::size_t polls = 0;
  std::vector<Presented> presented;
  std::vector<std::size_t> presented_at_poll;  // the poll count when each frame was shown
  TickTime clock{};
  std::size_t waits = 0;
  std::string present_error;  // non-empty: every present fails with it
  // When set, the window can sleep until input comes: a wait returns at once when the next
  // poll has input, else the clock jumps to the time asked for.
  bool waits_for_input = false;
  std::size_t input_waits = 0;
  std::vector<std::string> titles;                // every title set, in order
  std::vector<Overlay> overlays;                  // every overlay set, in order
  std::vector<TickTime> poll_times;               // the clock at each poll
  std::function<void(std::size_t poll)> on_poll;  // called before each poll is answered

  // n ticks of nothing.
  FakeWindow& idle(std::size_t n) {
    script.insert(script.end(), n, InputSnapshot{});
    return *this;
  }
  FakeWindow& press(std::initializer_list<std::string_view> names, HeldKeys held = {}) {
    script.push_back(InputSnapshot{.pressed = names, .held = held});
    return *this;
  }
  FakeWindow& hold(HeldKeys held, std::size_t n = 1) {
    script.insert(script.end(), n, InputSnapshot{.held = held});
    return *this;
  }
  // The named keyboard keys held for n ticks, read through the players' key bindings.
  FakeWindow& hold_keys(const Controls& controls, std::initializer_list<std::string_view> names, std::size_t n = 1) {
    std::array<std::uint8_t, scancode_count> keyboard{};
    for (const std::string_view name : names) keyboard.at(*scancode_named(name)) = 1;
    return hold(held_keys(controls.keys, keyboard), n);
  }
  FakeWindow& click() {
    script.push_back(InputSnapshot{.clicked = true});
    return *this;
  }
  FakeWindow& close() {
    script.push_back(InputSnapshot{.quit = true});
    return *this;
  }

  bool next_poll_has_input() const {
    if (polls >= script.size()) return true;  // the window closes
    const InputSnapshot& next = script[polls];
    const bool held = std::ranges::any_of(next.held, [](std::uint8_t b) { return b != 0; });
    return !next.pressed.empty() || next.quit || next.clicked || held;
  }

  Window window(int scale = 3) {
    Window window;
    window.scale = scale;
    window.poll = [this] {
      if (on_poll) on_poll(polls);
      poll_times.push_back(clock);
      const std::size_t index = polls++;
      return index < script.size() ? script[index] : InputSnapshot{.quit = true};
    };
    window.present = [this](const Frame& frame, const Palette& palette) -> PresentResult {
      if (!present_error.empty()) return std::unexpected(present_error);
      presented.push_back({frame, palette});
      presented_at_poll.push_back(polls);
      return {};
    };
    window.now = [this] { return clock; };
    window.sleep_until = [this](TickTime deadline) {
      ++waits;
      if (clock < deadline) clock = deadline;
    };
    window.set_title = [this](std::string_view title) { titles.emplace_back(title); };
    window.set_overlay = [this](const Overlay& overlay) { overlays.push_back(overlay); };
    if (waits_for_input) {
      window.await_input = [this](TickTime until) {
        ++input_waits;
        if (!next_poll_has_input() && clock < until) clock = until;
      };
    }
    window.pacer = start_pacer(clock);
    return window;
  }
};

// Held keys with player 1's fire down.
inline HeldKeys fire_held() {
  HeldKeys held{};
  held[4] = 1;
  return held;
}

}  // namespace nivolt::testing
