// Rounds on the sandbox game's own vantor.exe: every island's tables, read end to end.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/round.hpp"
#include "engine/terrain.hpp"
#include "engine/world.hpp"
#include "sandbox/island_layout.hpp"
#include "sandbox/pieces.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/sandbox_game.hpp"

namespace nivolt {
namespace {

// Sets up two-player rounds from the sandbox executable and holds the results against the
// sandbox's own layout descriptions. The checks climb from the raw world tables, through terrain
// lookups, to a complete set-up, and then play rounds tick by tick for the clock and for replay.
// sandbox_setup supplies the island and seed, tests adjust the setup further, and start turns it
// into a playable state.
RoundSetup sandbox_setup(std::uint64_t island, std::uint32_t seed) {
  RoundSetup setup;
  setup.island = island;
  setup.players = 2;
  setup.seed = seed;
  return setup;
}

// A refused set-up is recorded as a failure with its message, and an empty round is returned so
// that the result is not read from an error.
RoundState start(const RoundSetup& setup) {
  auto state = set_up_round(sandbox_exe(), setup);
  EXPECT_TRUE(state) << state.error();
  return state ? std::move(*state) : RoundState{};
}

TEST(SandboxRound, EachIslandsWorldIsItsLayout) {
  ASSERT_TRUE(check_masks(sandbox_exe()));
  for (int island = 0; island < 7; ++island) {
    const sandbox::IslandLayout& layout = sandbox::island_layout(island);
    const auto world = build_world(sandbox_exe(), static_cast<std::uint64_t>(island));
    ASSERT_TRUE(world) << world.error();
    const auto words = sandbox::level_words(layout);
    EXPECT_TRUE(std::equal(words.begin(), words.end(), world->level_words.begin())) << island;
    EXPECT_EQ(world->clock_seconds, layout.clock_seconds);
    EXPECT_EQ(world->start_screens[0], layout.start_screen[0]);
    EXPECT_EQ(world->start_screens[1], layout.start_screen[1]);
    EXPECT_EQ(world->initial_kit, layout.initial_kit);
    EXPECT_EQ(world->placement_count, layout.placement_count);
    EXPECT_EQ(world->eighth_value, layout.eighth_value);
  }
}

TEST(SandboxRound, TerrainLookupsReadEachColumnsPieceMask) {
  const Bytes terrain = *check_masks(sandbox_exe());
  for (int island = 0; island < 7; ++island) {
    const LevelTable levels = build_world(sandbox_exe(), static_cast<std::uint64_t>(island))->level_words;
    for (std::uint16_t screen = 0; screen <= 18; screen += 2) {
      for (std::size_t column = 0; column < level_columns; ++column) {
        // Screen numbers are even, so half of one picks the table row: screen 4, column 3 reads
        // word 2 x level_columns + 3.
        const std::uint16_t level = levels[(screen / 2) * level_columns + column];
        const sandbox::Mask mask = sandbox::mask_of(level);
        const std::int32_t start = column_start(terrain, column);
        for (int row = 0; row < 13; ++row) {
          for (int c = 0; c < 26; ++c) {
            // A piece mask is 26 units wide and 13 rows high, with a row for every 2 units of y:
            // row 0 is read at y 34 and row 12 at y 58.
            ASSERT_EQ(terrain_value(terrain, levels, screen, start + c, 34 + 2 * row),
                      sandbox::mask_value(mask, c, row))
                << "island " << island << " screen " << screen << " column " << column << " at " << c << "," << row;
          }
        }
      }
    }
  }
}

TEST(SandboxRound, SetUpLaysOutEveryIsland) {
  for (int island = 0; island < 7; ++island) {
    for (const std::uint32_t seed : {0u, 1u, 99u}) {
      SCOPED_TRACE(testing::Message() << "island " << island << " seed " << seed);
      RoundSetup setup = sandbox_setup(static_cast<std::uint64_t>(island), seed);
      // Puts the closed hatch in place during set-up; otherwise it stays hidden until the
      // briefcase is full, and the cover checks below would fail.
      setup.launch_show = true;
      const RoundState state = start(setup);
      const sandbox::IslandLayout& layout = sandbox::island_layout(island);

      // Multisets ignore the order of placement but still count duplicates, so a doubled or
      // dropped item shows up.
      std::multiset<int> placed;
      for (const Placement& p : state.placements) {
        placed.insert(p.code);
        // An entry spans two units of x, so entry 60 lies at x 120. For row 1, y is 40, which is
        // mask row (40 - 34) / 2 = 3.
        const std::int32_t x = 2 * p.entry;
        const std::int32_t y = 32 + 8 * p.row;  // the mask row placement reads: 4 x row - 1
        EXPECT_EQ(terrain_at(state, p.band, x, y), 0) << "band " << p.band << " row " << p.row << " entry " << p.entry;
        EXPECT_EQ(state.objects[*band_start(state.objects, p.band) + 156 * p.row + p.entry], p.code);
      }
      std::multiset<int> listed;
      // The count works as the byte offset of the last word, end included: a value of 8 lists k =
      // 0 to 4, five items.
      for (std::size_t k = 0; 2 * k <= layout.placement_count; ++k) {
        listed.insert(sandbox::kPlacementItems[k] | (sandbox::kPlacedInMound[k] ? 0x80 : 0));
      }
      EXPECT_EQ(placed, listed);

      for (const VantorState& v : state.vantors) {
        EXPECT_EQ(terrain_at(state, v.screen, to_units(v.x), 44), 0);
        EXPECT_EQ(to_units(v.y), 44);
        EXPECT_EQ(v.map_x, to_units(v.x) - 20);
      }
      EXPECT_NE(state.vantors[0].screen, state.vantors[1].screen);

      ASSERT_TRUE(state.hatch_location.found);
      // The column is looked up 10 units left of the hatch's x: entry 60 gives 120 - 10 = 110.
      const std::size_t hatch_column = column_of(state.terrain, 2 * state.hatch_location.entry - 10);
      EXPECT_EQ(state.levels[(state.hatch_location.screen / 2) * level_columns + hatch_column],
                sandbox::piece::kSnowField);
      EXPECT_EQ(state.objects[*state.hatch.addr - 1], 21);
      EXPECT_EQ(state.objects[*state.hatch.addr], 15);
      EXPECT_EQ(state.objects[*state.hatch.addr + 1], 21);

      const auto lit = std::count(state.levels.begin(), state.levels.end(), sandbox::piece::kFire);
      EXPECT_GE(lit, 1);
      EXPECT_EQ(state.fires, lit);
      EXPECT_EQ(state.clock_secs, layout.clock_seconds);
    }
  }
}

TEST(SandboxRound, TheClockRunsASecondPerNineFramesAndEndsTheRound) {
  RoundSetup setup = sandbox_setup(2, 5);
  setup.clock = 2;
  RoundState state = start(setup);
  std::uint64_t frames = 0;
  // The tick limit ends the loop if the clock never does, so a broken clock fails the checks below
  // instead of hanging the test.
  while (state.phase == Phase::playing && state.tick < 100000) {
    if (tick(state, TickKeys{})) ++frames;
    // The frame count stays at 9 for many ticks, so the counter narrows the check to the moment it
    // reads 0.
    if (frames == 9 && state.tick_counter == 0) {
      EXPECT_EQ(state.clock_secs, 1);
    }
  }
  EXPECT_EQ(state.end_reason, EndReason::clock);
  EXPECT_EQ(frames, 18u);
  EXPECT_EQ(state.end_tick, 18u * 26);
}

TEST(SandboxRound, TheSameSetUpAndKeysReplayTheSameRound) {
  RoundSetup setup = sandbox_setup(4, 0);
  setup.clock_seeding = true;
  // Pinning the time makes both rounds start from the same generator state, 41 x 256 + 7 = 10503,
  // whatever the real clock reads.
  setup.pinned_dos_time = DosTime{41, 7};
  setup.gifts = {{false, 4, 9}, {true, 6, 12}};
  RoundState a = start(setup);
  RoundState b = start(setup);
  std::uint32_t x = 99;
  for (int n = 0; n < 26 * 120; ++n) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    TickKeys keys{};
    // Key k is held when bits 2k and 2k + 1 are both 0, about one tick in four; both rounds get
    // the same keys.
    for (std::size_t k = 0; k < keys.size(); ++k) keys[k] = ((x >> (2 * k)) & 3) == 0;
    ASSERT_EQ(tick(a, keys), tick(b, keys));
  }
  EXPECT_EQ(a.vantors, b.vantors);
  EXPECT_EQ(a.objects, b.objects);
  EXPECT_EQ(a.levels, b.levels);
  EXPECT_EQ(a.clock_secs, b.clock_secs);
  EXPECT_EQ(a.game_frame, 120u);
  EXPECT_TRUE(a.gifts.empty()) << "both gifts fell due and were handed over";
}

}  // namespace
}  // namespace nivolt
