#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "render/chrome.hpp"
#include "render/chrome_fixture.hpp"

namespace nivolt {
namespace {

using testing::ChromeSegment;

constexpr std::uint8_t vertical_low = 0xE1, horizontal_low = 0xE2, vertical_high = 0xE3, horizontal_high = 0xE4;
constexpr std::uint8_t part_mark = 0xE5, own_mark = 0xE6;

// Map rows (byte offsets 0, 2, .., 8) have their line at strip row 10 + 4 x offset, map
// columns (0, 2, .., 10) their x at byte 12 + offset. Every mark is one byte that replaces
// what lies below, so it shows on the strip row above its line, at its x.
ChromeSegment map_segment() {
  ChromeSegment s;
  for (std::size_t i = 0; i < 990; ++i) s.byte(0x1054 + i, 0x55);
  for (std::uint16_t r = 0; r <= 8; r += 2) s.word(0x15D8 + r, static_cast<std::uint16_t>(10 + 4 * r));
  for (std::uint16_t c = 0; c <= 10; c += 2) s.word(0x15E2 + c, static_cast<std::uint16_t>(12 + c));
  s.stamp(0x6190, 1, 1, vertical_low);
  s.stamp(0x61AE, 1, 1, horizontal_low);
  s.stamp(0x61CE, 1, 1, vertical_high);
  s.stamp(0x61E4, 1, 1, horizontal_high);
  s.stamp(0x148C, 1, 1, part_mark);
  s.stamp(0x1432, 1, 1, own_mark);
  s.word(0x3313, 0x2DF2);  // trails, five cells per player
  s.word(0x3315, 0x2DFC);
  for (std::size_t m = 0; m < 5; ++m) s.word(0x3219 + 2 * m, 0xFFFF);  // no part on the ground
  s.word(0x2F48, 0xFFFF);                                              // own marks hidden
  s.word(0x2F4A, 0xFFFF);
  return s;
}

std::uint8_t at(const Strip& strip, int row, int column) {
  return strip[static_cast<std::size_t>(row) * strip_row_bytes + static_cast<std::size_t>(column)];
}

int bytes_equal_to(const Strip& strip, std::uint8_t value) {
  int n = 0;
  for (std::uint8_t b : strip) n += b == value ? 1 : 0;
  return n;
}

TEST(ChromeIslandMap, PictureCoversRows5To49AndColumns11To32) {
  ChromeSegment s = map_segment();
  s.byte(0x1054, 0x01);        // the picture's first byte
  s.byte(0x1054 + 989, 0x02);  // and its last
  Strip strip{};
  strip.fill(0xAA);
  EXPECT_EQ(draw_island_map(strip, s.bytes, 0), IslandMapCounts{});
  EXPECT_EQ(at(strip, 5, 11), 0x01);
  EXPECT_EQ(at(strip, 49, 32), 0x02);
  EXPECT_EQ(at(strip, 4, 11), 0xAA);
  EXPECT_EQ(at(strip, 50, 32), 0xAA);
  EXPECT_EQ(at(strip, 20, 10), 0xAA);
  EXPECT_EQ(at(strip, 20, 33), 0xAA);
  EXPECT_EQ(bytes_equal_to(strip, 0x55), 990 - 2);
}

TEST(ChromeIslandMap, NothingWithoutAWholeSegment) {
  const ChromeSegment s = map_segment();
  Strip strip{};
  EXPECT_EQ(draw_island_map(strip, ByteView(s.bytes).first(0xFFFF), 0), IslandMapCounts{});
  EXPECT_EQ(strip, Strip{});
}

struct TrailCase {
  const char* name;
  std::array<std::uint16_t, 5> cells;  // oldest first
  int pieces;
};

class ChromeIslandMapTrail : public ::testing::TestWithParam<TrailCase> {};

TEST_P(ChromeIslandMapTrail, LinksNeighbouringCells) {
  ChromeSegment s = map_segment();
  for (std::size_t n = 0; n < 5; ++n) s.word(0x2DFC + 2 * n, GetParam().cells[n]);
  Strip strip{};
  EXPECT_EQ(draw_island_map(strip, s.bytes, 1).trail_pieces, GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(Tables, ChromeIslandMapTrail,
                         ::testing::Values(TrailCase{"all_equal", {26, 26, 26, 26, 26}, 0},
                                           TrailCase{"one_step", {26, 26, 26, 26, 28}, 2},
                                           TrailCase{"four_steps", {0, 2, 26, 50, 52}, 8},
                                           TrailCase{"cell_264_left_out", {26, 26, 26, 26, 264}, 1},
                                           TrailCase{"column_offset_22_left_out", {26, 26, 26, 26, 22}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChromeIslandMap, TrailPiecesSitAtTheirCells) {
  ChromeSegment s = map_segment();
  // Oldest first: 2 -> 26 is a vertical link (row 0 to row 1), 26 -> 28 a horizontal one.
  const std::uint16_t cells[5] = {2, 2, 2, 26, 28};
  for (std::size_t n = 0; n < 5; ++n) s.word(0x2DF2 + 2 * n, cells[n]);
  Strip strip{};
  EXPECT_EQ(draw_island_map(strip, s.bytes, 0).trail_pieces, 4);
  // Cell 2: row 0 (line 10), column offset 2 (x 14); cell 26: row 1 (line 18), x 14; cell 28: x 16.
  EXPECT_EQ(at(strip, 9, 14), vertical_low);
  EXPECT_EQ(at(strip, 17, 16), horizontal_high);
  // The newest link is drawn first, so at cell 26 the older link's end lies on top.
  EXPECT_EQ(at(strip, 17, 14), vertical_high);
  EXPECT_EQ(bytes_equal_to(strip, horizontal_low), 0);
}

TEST(ChromeIslandMap, TrailOutsideTheSegmentIsNotDrawn) {
  ChromeSegment s = map_segment();
  s.word(0x3313, 0xFFF8);  // five words from here run past the end
  Strip strip{};
  EXPECT_EQ(draw_island_map(strip, s.bytes, 0).trail_pieces, 0);
}

TEST(ChromeIslandMap, PartMarksOnTheGroundAreMarked) {
  ChromeSegment s = map_segment();
  // Part 1 on screen 4 at entry 60 (map column 2), part 2 on screen 20 at entry 155 (column 5),
  // part 3 on screen 21 (not on the map), part 4 picked up.
  s.word(0x3219 + 2, 4);
  s.byte(0x320F + 2, 60);
  s.word(0x3219 + 4, 20);
  s.byte(0x320F + 4, 155);
  s.word(0x3219 + 6, 21);
  s.byte(0x320F + 6, 0);
  Strip strip{};
  EXPECT_EQ(draw_island_map(strip, s.bytes, 0).part_marks, 2);
  // One byte right of the column's x, its line two rows above the row's line.
  EXPECT_EQ(at(strip, 10 + 16 - 2 - 1, 12 + 4 + 1), part_mark);
  // Screen 20 reads past the row table into the column table: the word at 0x15EC is 22.
  EXPECT_EQ(at(strip, 22 - 2 - 1, 12 + 10 + 1), part_mark);
  EXPECT_EQ(bytes_equal_to(strip, part_mark), 2);
}

struct OwnCase {
  const char* name;
  std::uint16_t shown;
  std::uint16_t screen;
  std::uint16_t column;
  bool drawn;
  int row = 0;  // strip row and byte column of the mark when drawn
  int x = 0;
};

class ChromeIslandMapOwnMark : public ::testing::TestWithParam<OwnCase> {};

TEST_P(ChromeIslandMapOwnMark, MarksWhereThePlayerStands) {
  const OwnCase c = GetParam();
  ChromeSegment s = map_segment();
  s.word(0x2F4A, c.shown);
  s.word(0x32A1, c.screen);
  s.word(0x3301, c.column);
  Strip strip{};
  EXPECT_EQ(draw_island_map(strip, s.bytes, 1).own_mark, c.drawn);
  if (c.drawn) {
    EXPECT_EQ(at(strip, c.row, c.x), own_mark);
  }
  EXPECT_EQ(bytes_equal_to(strip, own_mark), c.drawn ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Tables, ChromeIslandMapOwnMark,
                         ::testing::Values(OwnCase{"outdoors", 1, 6, 4, true, 10 + 24 - 1, 16},
                                           OwnCase{"in_an_igloo", 1, 16, 10, true, 10 + 24 - 1, 22},
                                           OwnCase{"sign_zero_still_shows", 0, 0, 0, true, 9, 12},
                                           OwnCase{"hidden", 0xFFFF, 6, 4, false},
                                           OwnCase{"column_past_the_map", 1, 6, 22, false},
                                           OwnCase{"screen_past_the_map", 1, 32, 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nivolt
