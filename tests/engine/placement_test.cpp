#include "engine/placement.hpp"

#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"
#include "engine/terrain.hpp"

namespace nivolt {
namespace {

using test::EngineFixture;

// The three copies of the segment placement works on, cut from the fixture's image.
struct Layout {
  explicit Layout(EngineFixture& game, std::size_t island = 0)
      : pristine(game.segment().begin(), game.segment().end()),
        live(pristine),
        terrain(*check_masks(game.image)),
        levels(build_world(game.image, island)->level_words) {}

  std::vector<Placement> place(std::uint16_t count, Prng& prng) {
    return place_items(live, pristine, levels, terrain, count, prng);
  }

  Bytes pristine;
  Bytes live;
  Bytes terrain;
  LevelTable levels;
};

Prng pinned(std::uint16_t state) {
  Prng prng;
  prng.state = state;
  prng.seconds = 119;
  prng.hundredths = 13;
  return prng;
}

TEST(PlaceItems, PutsEveryItemOnPlainGroundInRowsOneToThree) {
  EngineFixture game;
  game.set_items({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  game.word(0x336B + 4, 1);  // the item of placement index 4 (code 3) hides in a mound
  for (std::uint16_t level = 0; level <= 24; level += 2) game.fill_mask(level, 5);
  for (const std::size_t row : {3, 7, 11}) {
    for (std::size_t column = 0; column < 26; column += 4) game.set_mask(0, row, column, 0);
  }
  Layout layout(game);
  Prng prng = pinned(0x469);
  const auto placements = layout.place(22, prng);
  ASSERT_EQ(placements.size(), 12u);
  std::vector<int> codes;
  for (const Placement& p : placements) {
    codes.push_back(p.code);
    EXPECT_GE(p.row, 1);
    EXPECT_LE(p.row, 3);
    EXPECT_EQ(p.entry % 2, 0);
    EXPECT_EQ(p.band % 2, 0);
    EXPECT_LE(p.band, 8);
    const std::size_t slot = EngineFixture::band_address(p.band) + 156 * p.row + p.entry;
    EXPECT_EQ(layout.live[slot], p.code);
    // Plain ground at the row's mask line: x = 2 x entry lies 0 mod 4 into its column.
    EXPECT_EQ((2 * p.entry) % 26 % 4, 0u);
  }
  // Placement walks the list from the placement count down.
  EXPECT_EQ(codes, (std::vector<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3 | 0x80, 2, 1}));
  EXPECT_GT(prng.calls, 12u * 2);
}

TEST(PlaceItems, AVoidSendsTheItemToAnotherBlock) {
  EngineFixture game;
  game.set_items({9});
  game.fill_mask(0, 1);  // every block is void where an item would lie
  Layout layout(game);
  Prng prng = pinned(0x1234);
  EXPECT_TRUE(layout.place(0, prng).empty());
  // 4,096 block draws, each ended by its first entry draw.
  EXPECT_EQ(prng.calls, 2u * 4096);
}

TEST(PlaceItems, SkipsBlocksWhoseBandDoesNotFit) {
  EngineFixture game;
  game.set_items({7, 7, 7, 7});
  for (const std::uint16_t screen : {0, 2, 6, 8}) game.word(0x2600 + screen, 0xFE00);
  Layout layout(game);
  Prng prng = pinned(0x0101);
  const auto placements = layout.place(6, prng);
  ASSERT_EQ(placements.size(), 4u);
  for (const Placement& p : placements) EXPECT_EQ(p.band, 4);
}

TEST(PlaceItems, AnItemWithNoPlaceIsLeftOutAndTheRestGoOn) {
  EngineFixture game;
  // No piece has plain ground, nor a void that would end a block early.
  game.set_items({5});
  for (std::uint16_t level = 0; level <= 24; level += 2) game.fill_mask(level, 2);
  Layout layout(game);
  Prng prng = pinned(0);
  EXPECT_TRUE(layout.place(0, prng).empty());
  // Every draw refused; the layout gives up within its bound.
  EXPECT_LE(prng.calls, (1u << 18) + 1);
}

TEST(PlaceItems, IndexesPastTheTableNameNoItem) {
  EngineFixture game;
  Layout layout(game);
  Prng prng = pinned(0x469);
  const auto placements = layout.place(0xFFFF, prng);  // reads run off the segment's end
  for (const Placement& p : placements) EXPECT_LE(p.band, 8);
}

TEST(PlaceHatch, ShownHatchIsWrittenWithItsVariables) {
  EngineFixture game;
  Layout layout(game);
  Prng prng = pinned(0x469);
  const auto site = place_hatch(layout.live, layout.terrain, layout.levels, true, prng);
  ASSERT_TRUE(site);
  EXPECT_EQ(site->slot, EngineFixture::band_address(site->screen) + 468 + site->entry);
  EXPECT_EQ(layout.live[site->slot - 1], 21);
  EXPECT_EQ(layout.live[site->slot], 15);
  EXPECT_EQ(layout.live[site->slot + 1], 21);
  EXPECT_EQ(read_u16(layout.live, 0x31B6), site->slot);
  EXPECT_EQ(read_u16(layout.live, 0x31D5), 2);
  EXPECT_EQ(read_u8(layout.live, 0x31B8), 0);
  EXPECT_EQ((2 * site->entry - 10) % 26, 0u);  // 10 units into a column
}

TEST(PlaceHatch, HiddenHatchLeavesItsCellsEmpty) {
  EngineFixture game;
  Layout layout(game);
  layout.live[0x31D5] = 0x55;
  Prng prng = pinned(0x469);
  const auto site = place_hatch(layout.live, layout.terrain, layout.levels, false, prng);
  ASSERT_TRUE(site);
  EXPECT_EQ(layout.live[site->slot], 0);
  EXPECT_EQ(read_u16(layout.live, 0x31D5), 0);
}

TEST(PlaceHatch, NeedsPlainGroundFreeCellsAndRoomInTheScreen) {
  EngineFixture game;
  game.fill_levels(0, 4);
  game.word(0x25AE + 2 * 11, 300);
  game.set_level(0, 6, 11, 0);  // the only plain column starts at 300, too far right
  Layout layout(game);
  Prng prng = pinned(0x469);
  EXPECT_FALSE(place_hatch(layout.live, layout.terrain, layout.levels, true, prng));
  EXPECT_EQ(prng.calls, 4096u);

  game.set_level(0, 6, 5, 0);  // column 5: e = (130 + 10) / 2 = 70
  Layout open(game);
  const std::size_t slot = EngineFixture::band_address(6) + 468 + 70;
  open.live[slot + 1] = 9;  // a placed item in the way
  Prng again = pinned(0x469);
  EXPECT_FALSE(place_hatch(open.live, open.terrain, open.levels, true, again));
  open.live[slot + 1] = 0;
  Prng third = pinned(0x469);
  const auto site = place_hatch(open.live, open.terrain, open.levels, true, third);
  ASSERT_TRUE(site);
  EXPECT_EQ(site->screen, 6);
  EXPECT_EQ(site->entry, 70);
}

}  // namespace
}  // namespace nivolt
