// A whole round frame on the sandbox game after a short fixed game, checked against its stored
// digest: views, vantors, objects, panels and clock together. After an intended change, run
// scripts/update-golden and look at the BMP it writes beside the digest.

#include <gtest/gtest.h>

#include "engine/key_script.hpp"
#include "engine/round.hpp"
#include "render/palette.hpp"
#include "render/round_frame.hpp"
#include "render/surround.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/golden.hpp"
#include "test_support/sandbox_game.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

TEST(RoundGolden, TwoPlayersAfterAShortScriptedGame) {
  TempDir folder;
  ASSERT_TRUE(sandbox::write_game(folder.path()));

  RoundSetup setup;
  setup.island = 1;
  setup.players = 2;
  setup.seed = 1234;
  auto state = set_up_round(sandbox_exe(), setup);
  ASSERT_TRUE(state) << state.error();
  // About 600 ticks: both vantors walk, turn and throw, then stand still.
  test::play_frames(*state, "right*6, up*3, fire, left*4, down*2, -*7", "left*5, fire, right*2, up*4, -*11");
  ASSERT_EQ(state->phase, Phase::playing);
  const auto picture = read_file(folder.path() / "TRAP.PIC");
  ASSERT_TRUE(picture);
  const auto surround = surround_from_picture(*picture);
  ASSERT_TRUE(surround);

  expect_golden_frame(compose_round_frame(*state, surround, false), palette_1,
                      "round_island2_two_players_after_23_frames");
}

}  // namespace
}  // namespace nivolt
