/*
 * Checks how the engine reads its fixed tables from the image of vantor.exe: an island's setup and
 * level words, and the lookups from a position to a column, an object slot or a map cell. Each
 * test plants words at data segment offsets through EngineFixture, calls the function under test,
 * and compares the result with what was planted. Limits are tried on both sides, with the last
 * value accepted next to the first one refused.
 */
#include "engine/world.hpp"

#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"

namespace nivolt {
namespace {

using test::EngineFixture;

// Ten bytes are too few for a data segment as well, so getting the range message proves that the
// island is checked first.
TEST(BuildWorld, RefusesAnIslandOutOfRangeBeforeLookingAtTheImage) {
  const Bytes short_image(10, 0);
  const auto world = build_world(short_image, 7);
  ASSERT_FALSE(world);
  EXPECT_EQ(world.error(), "island 7 out of range 0..6");
}

TEST(BuildWorld, NeedsTheWholeDataSegmentInTheImage) {
  EngineFixture game;
  EXPECT_TRUE(build_world(game.image, 0));
  // The fixture image is exactly 1,024 + 65,536 = 66,560 bytes, so dropping one byte gives the
  // largest size that is refused.
  game.image.pop_back();
  const auto world = build_world(game.image, 0);
  ASSERT_FALSE(world);
  EXPECT_EQ(world.error(), "vantor.exe is 66559 bytes, too short for a 64 KB data segment");
}

TEST(BuildWorld, LevelTablePointerMustLeaveRoomForTheWholeTable) {
  EngineFixture game;
  // From 0xFF10 to the segment's end there are 240 bytes, which is just the table's 120 words: the
  // first is read at 0xFF10 and the last at 0xFFFE.
  game.word(0x72DC + 2 * 2, 0xFF10);
  game.word(0xFF10, 0x1234);
  game.word(0xFFFE, 0x5678);
  const auto world = build_world(game.image, 2);
  ASSERT_TRUE(world);
  EXPECT_EQ(world->level_words.front(), 0x1234);
  EXPECT_EQ(world->level_words.back(), 0x5678);

  // One byte further on, the last word would end past 0xFFFF. The message counts islands from 1,
  // so index 2 is reported as island 3, unlike the range message, which gives the index itself.
  game.word(0x72DC + 2 * 2, 0xFF11);
  const auto refused = build_world(game.image, 2);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "island 3's level table pointer 0xff11 runs off the segment");
}

TEST(BuildWorld, ReadsTheIslandsOwnEntryOfEachTable) {
  EngineFixture game;
  // The tables lie 14 bytes apart, one word for each of seven islands, so island 4's entry is 8
  // bytes into each. A wrong stride or base would miss the planted values.
  const std::size_t i = 4;
  game.word(0x72EA + 2 * i, 480);
  game.word(0x72F8 + 2 * i, 6);
  game.word(0x7306 + 2 * i, 8);
  game.word(0x7314 + 2 * i, 0x0120);
  game.word(0x72C0 + 2 * i, 0x4000);
  game.word(0x72CE + 2 * i, 18);
  game.word(0x7322 + 2 * i, 0xBEEF);
  game.set_level(i, 4, 7, 16);
  const auto world = build_world(game.image, i);
  ASSERT_TRUE(world);
  EXPECT_EQ(world->island, i);
  EXPECT_EQ(world->clock_seconds, 480);
  EXPECT_EQ(world->start_screens[0], 6);
  EXPECT_EQ(world->start_screens[1], 8);
  EXPECT_EQ(world->initial_kit, 0x0120);
  EXPECT_EQ(world->island_block, 0x4000);
  EXPECT_EQ(world->placement_count, 18);
  EXPECT_EQ(world->eighth_value, 0xBEEF);
  // Screens are even numbers, so screen 4 is row 2 of the level table.
  EXPECT_EQ(world->level_words[2 * level_columns + 7], 16);
}

TEST(Columns, ColumnOfIsTheLastColumnStartingAtOrBeforeX) {
  EngineFixture game;
  game.word(0x25AE, 40);  // column 0's start is never compared
  const ByteView segment = game.segment();
  // Column starts are 26 apart: 285 is still in column 10, and 286 = 11 * 26 opens column 11. An x
  // left of column 1, even a negative one, falls to column 0, and a large x stays in column 11.
  const struct {
    std::int32_t x;
    std::size_t column;
  } cases[] = {{-5, 0}, {0, 0}, {25, 0}, {26, 1}, {51, 1}, {52, 2}, {285, 10}, {286, 11}, {5000, 11}};
  for (const auto& c : cases) EXPECT_EQ(column_of(segment, c.x), c.column) << "x " << c.x;
  EXPECT_EQ(column_start(segment, 3), 78);
  EXPECT_EQ(column_start(segment, 40), 286);  // past the table: the last column
}

TEST(ObjectSlots, RowFromDepthAndEntryFromX) {
  EngineFixture game;
  const ByteView segment = game.segment();
  const std::size_t band4 = EngineFixture::band_address(4);
  // The offset is the band's address + 156 * ((y - 28) / 8) + x / 2, so (311, 59) gives row 3 and
  // entry 155. Depths 28 to 59 make four rows. A small negative x is taken as entry 0, while x
  // 312, an odd screen or one past 8 gives no slot.
  const struct {
    std::uint16_t screen;
    std::int32_t x, y;
    bool valid;
    std::size_t offset;
  } cases[] = {
      {4, 10, 28, true, band4 + 5},
      {4, 10, 35, true, band4 + 5},
      {4, 10, 36, true, band4 + 156 + 5},
      {4, 311, 59, true, band4 + 468 + 155},
      {4, -7, 44, true, band4 + 312},
      {4, 312, 44, false, 0},
      {4, 10, 27, false, 0},
      {4, 10, 60, false, 0},
      {9, 10, 44, false, 0},
      {12, 10, 44, false, 0},
      {8, 0, 28, true, EngineFixture::band_address(8)},
  };
  for (const auto& c : cases) {
    const ObjectSlot slot = slot_of(segment, c.screen, c.x, c.y);
    EXPECT_EQ(slot.valid, c.valid) << "screen " << c.screen << " x " << c.x << " y " << c.y;
    if (c.valid) {
      EXPECT_EQ(slot.offset, c.offset) << "screen " << c.screen << " x " << c.x << " y " << c.y;
    }
  }
}

TEST(ObjectSlots, ASlotMustLeaveItsNextByteInsideTheSegment) {
  EngineFixture game;
  // A slot's address is the screen's word at 0x2600 plus the row's word at 0x260A plus the entry.
  // Depth 52 is row (52 - 28) / 8 = 3, so x 28 lands on 0xFFF0 + 14 = 0xFFFE.
  game.word(0x2600, 0xFFF0);
  game.word(0x260A + 2 * 3, 0);
  // Entry 14 is the segment's second-last byte, entry 15 its last.
  EXPECT_TRUE(slot_of(game.segment(), 0, 28, 52).valid);
  EXPECT_FALSE(slot_of(game.segment(), 0, 30, 52).valid);
  // Table words whose sum passes 64 KB give no slot rather than a wrapped one.
  game.word(0x260A + 2 * 3, 0xFFF0);
  // Kept to 16 bits, 0xFFF0 + 0xFFF0 would come out as 0xFFE0, which looks like a good address.
  EXPECT_FALSE(slot_of(game.segment(), 0, 0, 52).valid);
}

TEST(MapCell, InteriorsPastScreen15UseTheColumnAlone) {
  EngineFixture game;
  const ByteView segment = game.segment();
  // The fixture's row word for screen 6 is 60, and x 80 is in column 3, which starts at 78.
  EXPECT_EQ(map_cell(segment, 6, 80), 60 + 2);  // column 3, bit 0 cleared
  EXPECT_EQ(map_cell(segment, 14, 60), 0 + 2);  // 0x24AA + 14 is zero in the fixture
  EXPECT_EQ(map_cell(segment, 16, 140), 4);     // column 5 -> 4
  EXPECT_EQ(map_cell(segment, 18, 300), 10);    // column 11 -> 10
}

TEST(ImageDataSegment, IsTheSegmentAfterTheFirstKilobyte) {
  // Marking the first and last byte of the segment shows that it starts and ends exactly where it
  // should.
  Bytes image(data_segment_offset + segment_size, 0);
  image[data_segment_offset] = 0xAB;
  image.back() = 0xCD;
  const auto segment = image_data_segment(image);
  ASSERT_TRUE(segment);
  EXPECT_EQ(segment->size(), segment_size);
  EXPECT_EQ(segment->front(), 0xAB);
  EXPECT_EQ(segment->back(), 0xCD);
  image.pop_back();
  EXPECT_FALSE(image_data_segment(image));
}

}  // namespace
}  // namespace nivolt
