// The sandbox's tables and terrain as the computer player reads them: its plans, thresholds and
// item values make sense, and the ground leads a cold vantor to a fire and back out.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "cpu/cpu_view.hpp"
#include "sandbox/island_layout.hpp"
#include "sandbox/pieces.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/sandbox_game.hpp"
#include "util/bytes.hpp"

namespace nivolt::sandbox {
namespace {

std::uint16_t word(std::size_t offset) { return read_u16(sandbox_segment(), offset).value_or(0xDEAD); }

std::uint16_t level_word(int island, int screen, int column) {
  return word(word(0x72DC + 2 * island) + 24 * (screen / 2) + 2 * column);
}

// The mask value of a piece, `mask_column` units into its column, at depth y.
std::optional<std::uint8_t> mask_at(std::uint16_t level, int mask_column, int y) {
  if (level % 2 != 0 || level > 24 || mask_column < 0 || mask_column > 25) return std::nullopt;
  const int row = y < 35 ? 0 : (y - 34) / 2;
  return read_u8(sandbox_segment(), word(0x25E0 + level) + 26 * row + mask_column);
}

std::optional<std::uint8_t> terrain(int island, int screen, int x, int y) {
  int column = 0;
  for (int k = 11; k >= 1; --k) {
    if (word(0x25AE + 2 * k) <= x) {
      column = k;
      break;
    }
  }
  return mask_at(level_word(island, screen, column), x - word(0x25AE + 2 * column), y);
}

TEST(SandboxCpu, PlansAndThresholdsAreInRange) {
  const CpuView view = view_of_dump(Bytes(65'536, 0), sandbox_exe(), 1);
  // The table's last bytes are shared with the kit bits; every situation it can meet is below 192.
  for (std::size_t m = 0; m < 180; ++m) EXPECT_LE(view.decision_table[m], 5) << m;
  for (std::size_t d = 1; d < 5; ++d) EXPECT_GT(view.threshold_a[d], view.threshold_a[d - 1]);
  // A computer player that goes to warm up ends pressing toward the back of the fire place, where
  // nothing warms it for certain (the hot rock's count is shared with all other ground, and the
  // back edge is no ground at all): no gauge, up to the 63 that freezes, sends it there.
  for (std::size_t d = 0; d < 5; ++d) EXPECT_GT(view.threshold_b[d], 63) << "difficulty " << d;
}

// An item a vantor wants by its item table but may not keep would be picked up and put down
// again for ever.
TEST(SandboxCpu, EveryPlacedItemAVantorWantsIsOneItMayKeep) {
  for (std::size_t vantor = 0; vantor < 2; ++vantor) {
    const CpuView view = view_of_dump(Bytes(65'536, 0), sandbox_exe(), vantor);
    for (const std::uint8_t code : kPlacementItems) {
      if (code > 8 || code == 8 || view.item_table[code] == 0) continue;
      EXPECT_EQ(word(0x2DBA + 26 * vantor + 2 * code), code) << "vantor " << vantor << " item " << +code;
    }
  }
}

// Without the briefcase a vantor that picked a part up would put it down again at once, and pick
// it up again, for ever; the briefcase itself is always worth picking up.
TEST(SandboxCpu, PartsArePickedUpOnlyIntoTheBriefcase) {
  for (std::size_t vantor = 0; vantor < 2; ++vantor) {
    const CpuView view = view_of_dump(Bytes(65'536, 0), sandbox_exe(), vantor);
    for (const std::size_t part : {9, 10, 11}) EXPECT_EQ(view.item_table[part], 0) << "part " << part;
    EXPECT_LT(view.item_table[12], 0);
  }
}

// The computer player walks sideways at any depth and knows no way round a rock but the marked
// spots beside it (49 on its right, 50 on its left), so every rock face
// needs one inside its own piece; and on open water (23) it only walks toward the back, which at
// the back edge leaves it standing in the water until it freezes.
TEST(SandboxCpu, EveryRockFaceHasATurningSpotAndNoWaterHoldsAWalker) {
  using namespace terrain;
  const auto is_rock = [](std::uint8_t value) { return value == kWall || value == kHotRock; };
  for (const std::uint16_t level : {0, 2, 4, 6, 10, 12, 14, 16, 24}) {
    const Mask mask = mask_of(level);
    for (int row = 0; row < kMaskRows; ++row) {
      for (int col = 0; col < kColumnWidth; ++col) {
        SCOPED_TRACE(testing::Message() << "level word " << level << " row " << row << " column " << col);
        const std::uint8_t value = mask_value(mask, col, row);
        EXPECT_NE(value, kDeepWater);
        if (!is_rock(value)) continue;
        if (col == 0 || !is_rock(mask_value(mask, col - 1, row))) {
          ASSERT_GT(col, 0);
          EXPECT_EQ(mask_value(mask, col - 1, row), kRockOnRight);
        }
        if (col == kColumnWidth - 1 || !is_rock(mask_value(mask, col + 1, row))) {
          ASSERT_LT(col, kColumnWidth - 1);
          const std::uint8_t right = mask_value(mask, col + 1, row);
          // An igloo's door lies right of its wall: one who walks in there goes inside.
          EXPECT_TRUE(right == kRockOnLeft || right == kDoor) << +right;
        }
      }
    }
  }
}

TEST(SandboxCpu, TheGroundLeadsToTheFireAndOut) {
  for (int island = 0; island < 7; ++island) {
    for (int screen = 0; screen <= 8; screen += 2) {
      SCOPED_TRACE(testing::Message() << "island " << island + 1 << " screen " << screen);
      int igloo = -1;
      for (int column = 0; column < 12; ++column) {
        if (level_word(island, screen, column) == 16) igloo = column;
      }
      ASSERT_GE(igloo, 0);
      const int d = word(0x25AE + 2 * igloo);
      // The warm-up heads for x = d + 22 or d + 23 at the back: the doorstep is there, the door left of it.
      EXPECT_EQ(terrain(island, screen, d + 23, 40), 28);
      EXPECT_EQ(terrain(island, screen, d + 22, 40), 7);
      EXPECT_EQ(terrain(island, screen, d + 22, 44), 48);
      // Inside, the igloo's own column holds the fire place.
      EXPECT_EQ(level_word(island, screen + 10, igloo), 18);
      EXPECT_EQ(terrain(island, screen + 10, d + 15, 46), 28);
    }
  }
  // Lit, it leads from the arrival spot left to the hot spot, which runs back to the band's back
  // edge, then right along the back to the way out and down it to the exit.
  constexpr std::uint16_t lit = 22;
  int x = 15;
  while (x > 0 && mask_at(lit, x, 48) != 29) --x;
  ASSERT_GT(x, 0) << "no hot spot left of the arrival";
  for (int y = 46; y >= 34; y -= 2) EXPECT_EQ(mask_at(lit, x, y), 29) << "back from the hot spot at y " << y;
  int right = x;
  while (right < 25 && mask_at(lit, right, 34) != 27) {
    const auto ahead = mask_at(lit, right + 1, 34);
    ASSERT_TRUE(ahead == 12 || ahead == 29 || ahead == 27) << "along the back at x " << right + 1 << ": " << +*ahead;
    ++right;
  }
  for (int y = 34; y <= 58; y += 2) {
    if (mask_at(lit, right, y) == 8) return;
    ASSERT_EQ(mask_at(lit, right, y), 27) << "down the way out at y " << y;
  }
  ADD_FAILURE() << "the way out does not reach the exit";
}

// Pushing against hot rock warms only when the frame count it shares with all other ground comes
// to exactly 2; one who reaches it with the count past that stands there until it freezes. The
// sandbox warms with warm ground only.
TEST(SandboxCpu, NoPieceHasHotRock) {
  for (const std::uint16_t level : {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}) {
    const Mask mask = mask_of(level);
    EXPECT_EQ(std::count(mask.begin(), mask.end(), terrain::kHotRock), 0) << "level word " << level;
  }
}

// Items are laid on ground 0 at x = 4k; the last column's x = 308 lies beyond the farthest a
// vantor walks (304), so nothing may be laid there.
TEST(SandboxCpu, NoItemLiesBeyondTheFarthestAVantorWalks) {
  const int unreachable = 308 - word(0x25AE + 2 * 11);
  for (const std::uint16_t level : {0, 2, 4, 6, 10, 12, 14, 16, 24}) {
    for (const int y : {40, 48, 56}) EXPECT_NE(mask_at(level, unreachable, y), 0) << "level word " << level << " y " << y;
  }
}

}  // namespace
}  // namespace nivolt::sandbox
