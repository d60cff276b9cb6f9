#pragma once
// Data-segment dumps made from sandbox rounds: the segment image of a round written to a file,
// optionally with a strip put into the buffer where the game kept the strip it drew last. Also
// a game folder holding the sandbox's vantor.exe and TRAP.PIC.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/round.hpp"
#include "engine/segment_image.hpp"
#include "originals/segment_layout.hpp"
#include "render/engine_check.hpp"
#include "render/strip.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/sandbox_game.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt::test {

inline RoundSetup dump_setup(std::uint64_t players) {
  RoundSetup setup;
  setup.players = players;
  setup.seed = 11;
  setup.island = 2;
  return setup;
}

inline RoundState fresh_sandbox_round(std::uint64_t players) {
  auto state = set_up_round(sandbox_exe(), dump_setup(players));
  EXPECT_TRUE(state) << state.error();
  return state ? std::move(*state) : RoundState{};
}

// Player 1 walks right and player 2 walks left for `ticks` ticks, so both scroll and animate.
inline RoundState played_sandbox_round(std::uint64_t players, int ticks) {
  RoundState state = fresh_sandbox_round(players);
  TickKeys keys{};
  keys[key_right] = true;
  keys[keys_per_vantor + key_left] = true;
  for (int n = 0; n < ticks; ++n) tick(state, keys);
  return state;
}

inline void put_strip(Bytes& dump, const Strip& strip) {
  std::ranges::copy(strip, dump.begin() + static_cast<std::ptrdiff_t>(ds::strip_buffer.offset));
}

// A folder with vantor.exe and TRAP.PIC, where dumps are written too.
struct DumpFolder {
  TempDir dir;
  std::filesystem::path executable = dir.path() / "vantor.exe";

  explicit DumpFolder(const Bytes& exe = sandbox_exe()) {
    EXPECT_TRUE(write_file(executable, exe));
    EXPECT_TRUE(write_file(dir.path() / "TRAP.PIC", sandbox::make_play_screen()));
  }

  std::filesystem::path write_dump(const Bytes& bytes, const std::string& name = "ds_test.bin") const {
    const std::filesystem::path path = dir.path() / name;
    EXPECT_TRUE(write_file(path, bytes));
    return path;
  }
};

}  // namespace nivolt::test
