#pragma once
// Keys for scenario tests, written the way one would say them: "right*26, fire, up+left, -*3"
// is 26 game frames of right, one frame of fire, one of up and left together, three of no key.
// Key names: up, down, left, right, fire, sixth; "-" is no key; "*n" repeats an entry n times.

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/keys.hpp"
#include "engine/round.hpp"

namespace nivolt::test {

inline std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

inline VantorKeys keys_named(std::string_view names) {
  VantorKeys keys{};
  if (trimmed(names) == "-") return keys;
  while (!names.empty()) {
    const std::size_t plus = names.find('+');
    const std::string_view name = trimmed(names.substr(0, plus));
    static constexpr std::string_view known[] = {"up", "down", "left", "right", "fire", "sixth"};
    const auto* found = std::find(std::begin(known), std::end(known), name);
    if (found == std::end(known)) throw std::invalid_argument("unknown key '" + std::string(name) + "'");
    keys[static_cast<std::size_t>(found - std::begin(known))] = true;
    names = plus == std::string_view::npos ? std::string_view{} : names.substr(plus + 1);
  }
  return keys;
}

// One entry per game frame.
inline std::vector<VantorKeys> key_script(std::string_view text) {
  std::vector<VantorKeys> frames;
  while (!trimmed(text).empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view entry = trimmed(text.substr(0, comma));
    const std::size_t star = entry.find('*');
    const VantorKeys keys = keys_named(entry.substr(0, star));
    const int count = star == std::string_view::npos ? 1 : std::stoi(std::string(entry.substr(star + 1)));
    frames.insert(frames.end(), static_cast<std::size_t>(count), keys);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
  }
  return frames;
}

// Runs one game frame per entry, the keys held through all of its ticks; the shorter
// script is padded with no keys. Stops early when the round is over.
inline void play_frames(RoundState& state, const std::vector<VantorKeys>& player1,
                        const std::vector<VantorKeys>& player2 = {}) {
  const std::size_t frames = std::max(player1.size(), player2.size());
  for (std::size_t n = 0; n < frames && state.phase == Phase::playing; ++n) {
    TickKeys keys{};
    for (std::size_t k = 0; k < keys_per_vantor; ++k) {
      keys[k] = n < player1.size() && player1[n][k];
      keys[keys_per_vantor + k] = n < player2.size() && player2[n][k];
    }
    while (!tick(state, keys) && state.phase == Phase::playing) {
    }
  }
}

inline void play_frames(RoundState& state, std::string_view player1, std::string_view player2 = {}) {
  play_frames(state, key_script(player1), key_script(player2));
}

}  // namespace nivolt::test
