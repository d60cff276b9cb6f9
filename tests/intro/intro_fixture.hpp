#pragma once
// The sandbox game's intro files, in memory, and small helpers for looking at the intro's screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

#include "intro/intro_data.hpp"
#include "intro/intro_draw.hpp"
#include "intro/intro_layout.hpp"
#include "intro/intro_state.hpp"
#include "sandbox/sandbox.hpp"
#include "util/bytes.hpp"

namespace nivolt::intro_test {

struct RawIntroFiles {
  Bytes exe = sandbox::make_intro_exe();
  Bytes card = sandbox::make_card_picture();
  Bytes title = sandbox::make_title_picture();
  std::array<Bytes, 3> pages = {sandbox::make_text_page(1), sandbox::make_text_page(2), sandbox::make_text_page(3)};

  // A byte or word of the intro's data, addressed as the intro program addresses it.
  std::uint8_t& data(std::size_t offset) { return exe.at(intro_data_file_offset + offset); }
  void set_word(std::size_t offset, std::uint16_t value) {
    data(offset) = static_cast<std::uint8_t>(value);
    data(offset + 1) = static_cast<std::uint8_t>(value >> 8);
  }
  // Replaces a script (script 0 holds at most eight commands, 1 nine, 2 twelve) and ends it with
  // its 0 byte.
  void set_script(int script, std::initializer_list<std::uint8_t> commands) {
    std::size_t at = intro_at::scripts[script];
    for (const std::uint8_t command : commands) data(at++) = command;
    data(at) = 0;
  }
  void set_script0(std::initializer_list<std::uint8_t> commands) { set_script(0, commands); }
};

inline const RawIntroFiles& sandbox_files() {
  static const RawIntroFiles files;
  return files;
}

inline IntroState state_of(const RawIntroFiles& files) {
  auto data = check_intro_files(files.exe, files.card, files.title, files.pages);
  if (!data) ADD_FAILURE() << data.error();
  return make_intro_state(data ? std::move(*data) : IntroData{});
}

inline IntroState sandbox_state() { return state_of(sandbox_files()); }

// A scene that never ends: no script runs command 5.
inline IntroState endless_state() {
  RawIntroFiles files = sandbox_files();
  for (int script = 0; script < 3; ++script) files.set_script(script, {1, 3, 2, 4, 6, 1, 3});
  return state_of(files);
}

// One screen row as 80 CGA bytes.
inline Bytes screen_row(const IntroState& state, int row) {
  const auto at = static_cast<std::size_t>(screen_offset(row, 0));
  return Bytes(state.screen.begin() + static_cast<std::ptrdiff_t>(at),
               state.screen.begin() + static_cast<std::ptrdiff_t>(at + 80));
}

// Row r of a picture laid out as rows of 80 bytes one after another.
inline Bytes picture_row(ByteView picture, int row) {
  const ByteView bytes = slice(picture, static_cast<std::size_t>(row) * 80, 80);
  return Bytes(bytes.begin(), bytes.end());
}

}  // namespace nivolt::intro_test
