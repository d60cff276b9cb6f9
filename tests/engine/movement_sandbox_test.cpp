// Walking, igloos and the trap panel on the sandbox island, driven by keys as a player
// would press them.

#include <gtest/gtest.h>

#include "engine/key_script.hpp"
#include "engine/round.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/sandbox_game.hpp"

namespace nivolt {
namespace {

// Island 1 (index 0), one player, vantor 1 starting at (x, 44) on the front screen. Its
// screens from the front: screen 0 ".R...I...^..", screen 2 "...=.I^..v..".
RoundState start_on_island_1(std::int32_t x) {
  RoundSetup setup;
  setup.island = 0;
  setup.players = 1;
  setup.seed = 3;
  setup.start_screen = 0;
  setup.start_x = x;
  auto state = set_up_round(sandbox_exe(), setup);
  EXPECT_TRUE(state) << state.error();
  if (!state) return {};
  // Keep the spots the scenarios walk over free of placed items.
  for (std::size_t screen = 0; screen <= 2; screen += 2) {
    const std::size_t band = *band_start(state->objects, static_cast<std::uint16_t>(screen));
    std::fill_n(state->objects.begin() + static_cast<std::ptrdiff_t>(band), band_length, 0);
  }
  return std::move(*state);
}

std::int32_t x_of(const RoundState& state) { return to_units(state.vantors[0].x); }
std::int32_t y_of(const RoundState& state) { return to_units(state.vantors[0].y); }

TEST(SandboxWalk, UpThePassageToTheScreenBehindAndBackDown) {
  RoundState state = start_on_island_1(9 * 26 + 11);  // the middle of the passage column
  test::play_frames(state, "up*5");
  EXPECT_EQ(state.vantors[0].screen, 0);
  EXPECT_EQ(y_of(state), 34);
  test::play_frames(state, "up");
  EXPECT_EQ(state.vantors[0].screen, 2);
  EXPECT_EQ(y_of(state), 56);
  test::play_frames(state, "down*2");
  EXPECT_EQ(state.vantors[0].screen, 0);
  EXPECT_EQ(y_of(state), 36);
  EXPECT_EQ(x_of(state), 9 * 26 + 11);
  // The map cells of column 9 on screens 0 and 2, newest first.
  EXPECT_EQ(state.vantors[0].trail, (std::array<std::uint16_t, 5>{8, 32, 8, 8, 8}));
}

TEST(SandboxWalk, RocksBesideThePassageHoldTheVantorBack) {
  RoundState state = start_on_island_1(9 * 26 + 3);  // left of the gap between the rocks
  test::play_frames(state, "up*8");
  EXPECT_EQ(state.vantors[0].screen, 0);
  EXPECT_EQ(y_of(state), 38);  // rows 0 and 1 of the passage are rock here
  EXPECT_TRUE(state.vantors[0].stopped);
}

TEST(SandboxWalk, IntoTheIglooThroughItsDoorAndOutAgain) {
  RoundState state = start_on_island_1(5 * 26 + 20);
  test::play_frames(state, "up*2");
  EXPECT_EQ(state.vantors[0].screen, 10);
  EXPECT_EQ(x_of(state), 5 * 26 + 15);
  EXPECT_EQ(y_of(state), 46);
  EXPECT_EQ(state.vantors[0].map_x, 5 * 26 - 8);
  test::play_frames(state, "down*5");
  EXPECT_EQ(state.vantors[0].screen, 0);
  EXPECT_EQ(x_of(state), 5 * 26 + 22);
  EXPECT_EQ(y_of(state), 44);
}

TEST(SandboxWalk, TheTrapPanelHandsOutTheDetonatorAndTakesItBack) {
  RoundState state = start_on_island_1(60);
  ASSERT_EQ(state.vantors[0].kit, 0x0101);  // the island's kit: detonator and map
  test::play_frames(state, "fire, -, fire");
  EXPECT_TRUE(state.vantors[0].trap_open);
  EXPECT_EQ(state.vantors[0].trap_cursor, 12);
  test::play_frames(state, "right, -, fire");
  EXPECT_FALSE(state.vantors[0].trap_open);
  EXPECT_EQ(state.vantors[0].carried, 1);  // vantor 1's own plunger
  EXPECT_EQ(state.vantors[0].kit, 0x0100);
  test::play_frames(state, "-, fire, -");
  EXPECT_EQ(state.vantors[0].carried, empty_hand);
  EXPECT_EQ(state.vantors[0].kit, 0x0101);
  EXPECT_EQ(state.vantors[0].trap_cursor, 0);
  EXPECT_EQ(state.item_counts[count_taken_from_panel], 1u);
  EXPECT_EQ(state.item_counts[count_put_in_kit], 1u);
}

TEST(SandboxWalk, AMapFromThePanelClosesWithTheNextFirePress) {
  RoundState state = start_on_island_1(60);
  test::play_frames(state, "fire, -, fire, -, fire");
  EXPECT_TRUE(state.vantors[0].map_open);
  EXPECT_FALSE(state.vantors[0].trap_open);
  test::play_frames(state, "-, fire");
  EXPECT_FALSE(state.vantors[0].map_open);
}

}  // namespace
}  // namespace nivolt
