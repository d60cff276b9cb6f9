#pragma once
// One run of the intro: a working copy of the intro program's data, a copy of the CGA screen
// memory it draws into, and where its script has got to. Seeking rebuilds everything from the
// loaded files, so one state serves the card, the scene and any frame asked for.

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "intro/intro_data.hpp"
#include "render/frame.hpp"
#include "util/bytes.hpp"

namespace nivolt {

inline constexpr std::size_t intro_screen_bytes = 16'384;
// The scene's last frame; frame 0 is the card.
inline constexpr std::uint32_t intro_last_frame = 1'841;
// A scene still going after this many frames is stopped.
inline constexpr std::uint32_t intro_step_limit = 2'000;

using IntroScreen = std::array<std::uint8_t, intro_screen_bytes>;

struct IntroState {
  IntroData files;
  Bytes memory;  // the working copy of files.data
  IntroScreen screen{};
  std::uint32_t frame = 0;
  std::uint16_t script = 0;  // 0..2
  std::size_t position = 0;  // in the current script
  bool finished = false;
};

IntroState make_intro_state(IntroData files);
// Loads and checks the intro's files from the folder (see load_intro_data).
std::expected<IntroState, std::string> load_intro(const std::filesystem::path& folder);

// Prepares the frame from scratch: 0 is the card, 1 the scene's first picture, later frames are
// stepped to (at most up to the last frame). Gives the frame reached.
std::uint32_t seek_intro(IntroState& state, std::uint32_t frame);

// The screen memory as a picture.
Frame render_intro(const IntroState& state);

// 0 while the card shows (palette 0), 1 for the scene (palette 1).
int intro_palette_flag(const IntroState& state);

// Slots whose record lies inside the data and holds a picture.
int intro_slot_count(const IntroState& state);

}  // namespace nivolt
