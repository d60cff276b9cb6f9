/*
 * Checks how a masked sprite is drawn into the strip of 58 rows by 44 bytes, and how such a sprite
 * is read from segment bytes. A sprite has a height, a width in bytes, a mask plane for the
 * background bits that stay and an image plane for what is drawn. The placement cases use an
 * all-zero mask, so their results show position, clipping and mirroring alone. Mask mixing, pixel
 * reversal and header limits are tested separately.
 */
#include "render/masked_blit.hpp"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace nivolt {
namespace {

// Three rows of two bytes that replace what lies under them.
Sprite opaque_sprite() { return Sprite{3, 2, Bytes(6, 0x00), Bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06}}; }

using Placed = std::map<std::pair<std::size_t, std::size_t>, std::uint8_t>;  // (row, column) -> byte

// y is the row just below the unclipped sprite, so its top row lands on y - height + clip: 10 - 3
// = 7 without a clip, 8 with a clip of 1, which drops the sprite's last row. expected lists only
// the bytes that change.
struct BlitCase {
  const char* name;
  int x;
  int y;
  bool mirror;
  int clip;
  Placed expected;
};

// Mirroring comes before the cut at the strip's edge. At x = 10 the first row 0x01, 0x02 becomes
// 0x80, 0x40; at x = -1 the 0x80 falls off the left side and column 0 gets 0x40.
TEST(MaskedBlit, PlacesClipsAndMirrors) {
  const std::vector<BlitCase> cases = {
      {"whole, bottom row above y",
       5,
       10,
       false,
       0,
       {{{7, 5}, 1}, {{7, 6}, 2}, {{8, 5}, 3}, {{8, 6}, 4}, {{9, 5}, 5}, {{9, 6}, 6}}},
      {"clip hides the lowest rows and sinks", 5, 10, false, 1, {{{8, 5}, 1}, {{8, 6}, 2}, {{9, 5}, 3}, {{9, 6}, 4}}},
      {"clip of the whole height", 5, 10, false, 3, {}},
      {"negative clip counts as none",
       5,
       10,
       false,
       -2,
       {{{7, 5}, 1}, {{7, 6}, 2}, {{8, 5}, 3}, {{8, 6}, 4}, {{9, 5}, 5}, {{9, 6}, 6}}},
      {"negative x loses the left bytes", -1, 3, false, 0, {{{0, 0}, 2}, {{1, 0}, 4}, {{2, 0}, 6}}},
      {"last column", 43, 3, false, 0, {{{0, 43}, 1}, {{1, 43}, 3}, {{2, 43}, 5}}},
      {"right of the strip", 44, 3, false, 0, {}},
      {"above the top loses the upper rows", 0, 1, false, 0, {{{0, 0}, 5}, {{0, 1}, 6}}},
      {"rows past 57 are dropped",
       0,
       58,
       false,
       0,
       {{{55, 0}, 1}, {{55, 1}, 2}, {{56, 0}, 3}, {{56, 1}, 4}, {{57, 0}, 5}, {{57, 1}, 6}}},
      {"only the top row on row 57", 0, 60, false, 0, {{{57, 0}, 1}, {{57, 1}, 2}}},
      {"below the strip", 0, 61, false, 0, {}},
      {"mirrored: columns swap, pixels reverse",
       10,
       3,
       true,
       0,
       {{{0, 10}, 0x80}, {{0, 11}, 0x40}, {{1, 10}, 0x10}, {{1, 11}, 0xC0}, {{2, 10}, 0x90}, {{2, 11}, 0x50}}},
      {"mirrored at negative x", -1, 3, true, 0, {{{0, 0}, 0x40}, {{1, 0}, 0xC0}, {{2, 0}, 0x50}}},
      {"far off in every direction", -100000, 100000, true, 0, {}},
  };
  for (const BlitCase& c : cases) {
    Strip strip;
    strip.fill(0xEE);
    masked_blit(strip, opaque_sprite(), c.x, c.y, c.mirror, c.clip);
    // Whole strips are compared, so a byte written outside the expected places fails the case too.
    Strip expected;
    expected.fill(0xEE);
    for (const auto& [at, value] : c.expected) expected[at.first * strip_row_bytes + at.second] = value;
    EXPECT_EQ(strip, expected) << c.name;
  }
}

// 0xAA under mask 0xF0 leaves 0xA0, and the image byte 0x05 fills the cleared low half, giving
// 0xA5.
TEST(MaskedBlit, MaskKeepsTheBackgroundWhereItIsSet) {
  Strip strip;
  strip.fill(0xAA);
  masked_blit(strip, Sprite{1, 1, Bytes{0xF0}, Bytes{0x05}}, 0, 1, false, 0);
  EXPECT_EQ(strip[0], 0xA5);
  EXPECT_EQ(strip[1], 0xAA);
}

// Pixels change places but the two bits inside each keep their order. 0x66 shows this: reversing
// all eight bits would give 0x66 again, not 0x99.
TEST(MaskedBlit, ReversesPixelsOfAByte) {
  EXPECT_EQ(reverse_pixels(0x1B), 0xE4);  // pixels 0 1 2 3 become 3 2 1 0
  EXPECT_EQ(reverse_pixels(0xC0), 0x03);
  EXPECT_EQ(reverse_pixels(0x66), 0x99);
}

struct ReadCase {
  const char* name;
  std::uint8_t height;
  std::uint8_t width;
  std::size_t segment_size;
  SpriteRead rule;
  bool accepted;
};

// A sprite takes 2 header bytes plus two planes of height x width: 2 + 2 * 64 * 32 = 4098 for the
// largest strict one, and 10 for 2 x 2, so 9 is refused. Only the strict rule stops at 64 rows.
TEST(ReadSprite, AcceptsOnlyHeadersInRangeWithWholePlanes) {
  const std::vector<ReadCase> cases = {
      {"strict, largest", 64, 32, 4098, SpriteRead::strict, true},
      {"strict, too tall", 65, 1, 200, SpriteRead::strict, false},
      {"loose, tall", 65, 1, 132, SpriteRead::loose, true},
      {"too wide", 1, 33, 200, SpriteRead::loose, false},
      {"no rows", 0, 1, 200, SpriteRead::loose, false},
      {"no width", 1, 0, 200, SpriteRead::strict, false},
      {"image plane cut short", 2, 2, 9, SpriteRead::strict, false},
      {"exactly enough bytes", 2, 2, 10, SpriteRead::strict, true},
  };
  for (const ReadCase& c : cases) {
    Bytes segment(c.segment_size, 0x33);
    segment[0] = c.height;
    segment[1] = c.width;
    const auto sprite = read_sprite(segment, 0, c.rule);
    EXPECT_EQ(sprite.has_value(), c.accepted) << c.name;
    if (sprite) {
      EXPECT_EQ(sprite->mask.size(), std::size_t{c.height} * c.width) << c.name;
      EXPECT_EQ(sprite->image.size(), std::size_t{c.height} * c.width) << c.name;
    }
  }
  // The mask plane is stored before the image plane.
  const Bytes segment{1, 1, 0x0F, 0x50};
  EXPECT_EQ(read_sprite(segment, 0, SpriteRead::strict), (Sprite{1, 1, Bytes{0x0F}, Bytes{0x50}}));
  // Offset 3 leaves room for a height but no width. The loose rule is used because 0x50 is 80
  // rows, which the strict rule would refuse for its height alone.
  EXPECT_FALSE(read_sprite(segment, 3, SpriteRead::loose));
  EXPECT_FALSE(read_sprite(segment, 100, SpriteRead::loose));
}

}  // namespace
}  // namespace nivolt
