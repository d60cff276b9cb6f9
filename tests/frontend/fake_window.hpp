#pragma once
// A scripted window for the interactive loops: polls hand out prepared input snapshots
// (and a closed window once the script runs out), presents are kept, and the clock is a
// fake one that sleeping moves forward.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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
  FakeWindow& click() {
    script.push_back(InputSnapshot{.clicked = true});
    return *this;
  }
  FakeWindow& close() {
    script.push_back(InputSnapshot{.quit = true});
    return *this;
  }

  Window window(int scale = 3) {
    Window window;
    window.scale = scale;
    window.poll = [this] {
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
