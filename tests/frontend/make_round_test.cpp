/*
 * Builds rounds from different set-ups and checks that computer players are attached where asked
 * for, that the surround passes through unchanged, and that a set-up failure comes back as the
 * round's own error.
 */
#include "frontend/make_round.hpp"

#include <gtest/gtest.h>

#include "cpu/attach.hpp"
#include "engine/round.hpp"
#include "test_support/sandbox_game.hpp"

namespace nivolt {
namespace {

TEST(MakeRound, AttachesTheComputerPlayersTheSetupAsksForAndKeepsTheSurround) {
  struct Case {
    bool cpu1;
    bool cpu2;
    bool demo;
  };
  const Case cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, false},
                        {true, true, true}};
  Surround surround{};
  // A non-zero pattern, so a surround that was dropped or reset to zeros would not compare equal.
  surround.packed.fill(0xAA);
  for (const Case& c : cases) {
    RoundSetup setup;
    setup.players = 2;
    setup.cpu1 = c.cpu1;
    setup.cpu2 = c.cpu2;
    if (c.demo) setup.demo = DemoStream{0};
    auto round = make_round(sandbox_exe(), setup, surround, false);
    ASSERT_TRUE(round) << round.error();
    // A demo round is driven by its stream, never by a computer player.
    EXPECT_EQ(attached_cpu_player(round->state, 0) != nullptr, c.cpu1 && !c.demo) << c.cpu1 << c.cpu2 << c.demo;
    EXPECT_EQ(attached_cpu_player(round->state, 1) != nullptr, c.cpu2 && !c.demo) << c.cpu1 << c.cpu2 << c.demo;
    EXPECT_EQ(round->surround, surround);
  }
}

TEST(MakeRound, ASetUpErrorIsTheRoundsError) {
  RoundSetup setup;
  setup.island = 7;
  const auto made = make_round(sandbox_exe(), setup, std::nullopt, false);
  ASSERT_FALSE(made);
  // The expected text is taken from set_up_round itself, so its wording can change without
  // breaking this test.
  EXPECT_EQ(made.error(), set_up_round(sandbox_exe(), setup).error());
}

}  // namespace
}  // namespace nivolt
