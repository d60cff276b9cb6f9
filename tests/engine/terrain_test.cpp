/*
 * Checks how terrain values are looked up in masks that lie inside the game's data segment.
 * check_masks first tests the mask pointers and hands back the segment; terrain_value then goes
 * from screen and x to a level word, from there to a mask pointer, and from x and depth to one
 * byte. The tests change the game image before calling check_masks, because the lookups read the
 * segment it returns.
 */
#include "engine/terrain.hpp"

#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"
#include "originals/segment_layout.hpp"

namespace nivolt {
namespace {

using test::EngineFixture;

TEST(CheckMasks, AcceptsPointersThatKeepTheWholeMaskInside) {
  EngineFixture game;
  // A mask is 13 rows of 26 bytes, 338 in all, so one that starts at 0xFEAE ends exactly on
  // 0xFFFF.
  game.word(ds::mask_pointers.offset + 6, 0xFEAE);
  const auto terrain = check_masks(game.image);
  ASSERT_TRUE(terrain);
  EXPECT_EQ(terrain->size(), segment_size);
  EXPECT_EQ(read_u16(*terrain, ds::mask_pointers.offset + 6), 0xFEAE);
}

TEST(CheckMasks, ReportsTheFirstPointerThatRunsOff) {
  EngineFixture game;
  game.word(ds::mask_pointers.offset + 6, 0xFEAF);
  // This pointer is bad too, but the error has to name the lower level word.
  game.word(ds::mask_pointers.offset + 10, 0xFFFF);
  const auto terrain = check_masks(game.image);
  ASSERT_FALSE(terrain);
  EXPECT_EQ(terrain.error(), "level 6's mask pointer 0xfeaf runs off the segment");
}

TEST(CheckMasks, LeavesLevelWord24Unchecked) {
  EngineFixture game;
  game.word(ds::mask_pointers.offset + 24, 0xFFFF);
  EXPECT_TRUE(check_masks(game.image));
}

TEST(CheckMasks, NeedsTheWholeDataSegment) {
  EngineFixture game;
  game.image.resize(data_segment_offset + segment_size - 1);
  const auto terrain = check_masks(game.image);
  ASSERT_FALSE(terrain);
  EXPECT_EQ(terrain.error(), "vantor.exe is too short for a 64 KB data segment");
}

class TerrainValue : public ::testing::Test {
 protected:
  TerrainValue() {
    levels.fill(0);
    // The table has a row for each even screen, so screen 4 is row 2 and screen 14 is row 7.
    levels[2 * level_columns + 3] = 6;  // screen 4, column 3 (x 78..103)
    levels[7 * level_columns + 0] = 24;
    levels[0] = 7;   // odd: no mask
    levels[1] = 26;  // past the last piece
  }
  Bytes terrain() { return *check_masks(game.image); }

  EngineFixture game;
  LevelTable levels{};
};

TEST_F(TerrainValue, MaskRowsFollowDepthInSteps) {
  const struct {
    // The row is (y - 34) / 2 and not below 0: y 57 gives 23 / 2 = 11.
    std::int32_t y, row;
  } cases[] = {{-10, 0}, {33, 0}, {34, 0}, {35, 0}, {36, 1}, {37, 1}, {57, 11}, {58, 12}};
  for (const auto& c : cases) EXPECT_EQ(mask_row(c.y), c.row) << "y " << c.y;
}

TEST_F(TerrainValue, ReadsTheMaskOfTheColumnsPiece) {
  game.set_mask(6, 5, 4, 42);    // row 5 is y 44..45
  // x 103 is 25 units right of the column's start at 78, and y 58 is row 12.
  game.set_mask(6, 12, 25, 43);  // the mask's last byte
  game.set_mask(24, 0, 1, 44);   // level word 24's pointer sits at 0x25F8
  const Bytes t = terrain();
  EXPECT_EQ(terrain_value(t, levels, 4, 82, 44), 42);
  EXPECT_EQ(terrain_value(t, levels, 4, 82, 45), 42);
  EXPECT_EQ(terrain_value(t, levels, 4, 103, 58), 43);
  EXPECT_EQ(terrain_value(t, levels, 14, 1, 34), 44);
}

TEST_F(TerrainValue, NoTerrainOutsideTheTables) {
  game.word(0x25AE + 2 * 4, 110);  // column 3 runs 78..109, but its mask only 26 wide
  const Bytes t = terrain();
  EXPECT_EQ(terrain_value(t, levels, 4, 103, 44), 0);
  // Without a limit on the width, offset 26 would read the first byte of the next row.
  EXPECT_FALSE(terrain_value(t, levels, 4, 104, 44));  // 26 units right of the start
  EXPECT_FALSE(terrain_value(t, levels, 3, 10, 44));   // odd screen
  EXPECT_FALSE(terrain_value(t, levels, 20, 10, 44));  // no such screen
  EXPECT_FALSE(terrain_value(t, levels, 0, 10, 44));   // odd level word
  EXPECT_FALSE(terrain_value(t, levels, 0, 30, 44));   // level word above 24
}

TEST_F(TerrainValue, AMaskReadPastTheSegmentIsNoTerrain) {
  game.word(ds::mask_pointers.offset + 24, 0xFFF0);  // unchecked, so it may point anywhere
  const Bytes t = terrain();
  // Row 12, offset 1 is 313 bytes past 0xFFF0, beyond the segment's end, so the lookup has to
  // check the range itself.
  EXPECT_FALSE(terrain_value(t, levels, 14, 1, 58));
  EXPECT_FALSE(terrain_value(t, levels, 14, 1, 1000));
}

}  // namespace
}  // namespace nivolt
