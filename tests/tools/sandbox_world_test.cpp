// The sandbox's world read back the way the game reads it: level tables, masks, passages, igloos,
// starts, item places, and the sprites the pose and object tables point at.

#include <gtest/gtest.h>

#include <optional>
#include <queue>
#include <set>

#include "sandbox/sandbox.hpp"
#include "test_support/sandbox_game.hpp"
#include "util/bytes.hpp"

namespace nivolt::sandbox {
namespace {

// A read past the segment gives 0xDEAD, which is odd and far above 24, so it fails the checks on
// level words instead of passing for a real one.
std::uint16_t word(std::size_t offset) { return read_u16(sandbox_segment(), offset).value_or(0xDEAD); }
std::uint8_t byte(std::size_t offset) { return read_u8(sandbox_segment(), offset).value_or(0xDE); }

constexpr int kIslands = 7;

// Each island has a table of rows of 12 words, one row for each even screen number. Screen 2,
// column 3 is 24 + 6 = 30 bytes into it. An odd screen would read the row of the even one below
// it.
std::uint16_t level_word(int island, int screen, int column) {
  return word(word(0x72DC + 2 * island) + 24 * (screen / 2) + 2 * column);
}

std::uint16_t column_start(int column) { return word(0x25AE + 2 * column); }

// Searches from the right for the last column that starts at or before x, which relies on the
// starts rising. An x left of column 1 gives column 0, even if it lies before that column's start,
// so callers still check the distance into the column.
int column_of(int x) {
  for (int k = 11; k >= 1; --k) {
    if (column_start(k) <= x) return k;
  }
  return 0;
}

// The terrain value at a place, by the island's own level table.
std::optional<std::uint8_t> terrain(int island, int screen, int x, int y) {
  const int column = column_of(x);
  const std::uint16_t level = level_word(island, screen, column);
  // Level words are byte offsets into tables of words, so a good one is even, from 0 to 24.
  // Anything else has no mask to read.
  if (level % 2 != 0 || level > 24) return std::nullopt;
  const int mask_column = x - column_start(column);
  // A mask is 26 cells wide, so an x in a gap between columns, or left of the first, has no
  // terrain.
  if (mask_column < 0 || mask_column > 25) return std::nullopt;
  // Two units of y make one mask row, counted from 34: y 34 and 35 give row 0, y 44 row 5 and y 58
  // row 12, the last of 13. No upper limit is checked, so callers keep y at 59 or below.
  const int mask_row = y < 35 ? 0 : (y - 34) / 2;
  return byte(word(0x25E0 + level) + 26 * mask_row + mask_column);
}

bool stops(std::optional<std::uint8_t> value) { return value == 5 || value == 6; }
// The first test asks whether there is a value at all, not whether it is nonzero: terrain 0 is
// plain ground and walkable. A place without terrain is neither walkable nor a stop.
bool walkable(std::optional<std::uint8_t> value) { return value && !stops(value) && value != 7 && value != 8; }

TEST(SandboxWorld, IslandTablesAndMasksLieInsideTheSegment) {
  for (int island = 0; island < kIslands; ++island) {
    SCOPED_TRACE(island + 1);
    // The limits in this test are the highest starts that still fit in 65,536 bytes. Ten rows of
    // 24 bytes are 240, or 0xF0, and 0xFF10 + 0xF0 is exactly 0x10000.
    EXPECT_LE(word(0x72DC + 2 * island), 0xFF10);
    const std::uint16_t block = word(0x72C0 + 2 * island);
    // A map takes 2 + 45 x 22 = 992 bytes, or 0x3E0, which leaves 0xFC20 as the last start.
    EXPECT_LE(block, 0xFC20);
    EXPECT_EQ(byte(block), 45) << "map height";
    EXPECT_EQ(byte(block + 1), 22) << "map width";
    for (int screen = 0; screen < 20; screen += 2) {
      for (int column = 0; column < 12; ++column) {
        const std::uint16_t level = level_word(island, screen, column);
        EXPECT_TRUE(level % 2 == 0 && level <= 24) << "screen " << screen << " column " << column;
      }
    }
    // Both start screens must be outdoors, which is 0 to 8; the insides of the igloos are 10 to
    // 18.
    const std::uint16_t start0 = word(0x72F8 + 2 * island);
    const std::uint16_t start1 = word(0x7306 + 2 * island);
    EXPECT_TRUE(start0 % 2 == 0 && start0 <= 8 && start1 % 2 == 0 && start1 <= 8);
    EXPECT_GT(word(0x72EA + 2 * island), 120) << "the round starts before the storm";
  }
  // A mask of 13 rows by 26 cells takes 338 bytes, or 0x152, so it can start no later than 0xFEAE.
  // A band has four rows of 156 bytes, 624 in all.
  for (int level = 0; level <= 24; level += 2) EXPECT_LE(word(0x25E0 + level), 0xFEAE) << "level " << level;
  for (int screen = 0; screen <= 8; screen += 2) EXPECT_LE(word(0x2600 + screen) + 624, 65'536) << "band " << screen;
}

// Levels 2 and 24 lead up to the next even screen, and level 10 leads down again in the same
// column. Both directions are checked, so a way up without a way back fails, and so does the
// reverse.
TEST(SandboxWorld, EveryPassageLeadsToAPassageBack) {
  for (int island = 0; island < kIslands; ++island) {
    for (int screen = 0; screen <= 8; screen += 2) {
      for (int column = 0; column < 12; ++column) {
        SCOPED_TRACE(testing::Message() << "island " << island + 1 << " screen " << screen << " column " << column);
        const std::uint16_t level = level_word(island, screen, column);
        const int d = column_start(column);
        if (level == 2 || level == 24) {
          ASSERT_LT(screen, 8) << "a passage up from screen 8 would lead into an igloo";
          EXPECT_EQ(level_word(island, screen + 2, column), 10);
          // The way up leaves at the back edge, y 34, and arrives at the front edge, y 58, of the
          // screen above, so the same four x positions must be free in both masks.
          for (int x = d + 10; x <= d + 13; ++x) {
            EXPECT_TRUE(walkable(terrain(island, screen, x, 34))) << "the way up at x " << x;
            EXPECT_TRUE(walkable(terrain(island, screen + 2, x, 58))) << "arriving at x " << x;
          }
        }
        if (level == 10) {
          // Stops the test before screen - 2 turns negative and reads ahead of the island's table.
          ASSERT_GE(screen, 2);
          const std::uint16_t below = level_word(island, screen - 2, column);
          EXPECT_TRUE(below == 2 || below == 24);
        }
      }
    }
  }
}

// Searches breadth first from screen 0 along the passages.
TEST(SandboxWorld, EveryOutdoorScreenCanBeReachedFromTheFirst) {
  for (int island = 0; island < kIslands; ++island) {
    std::set<int> reached = {0};
    std::queue<int> next;
    next.push(0);
    while (!next.empty()) {
      const int screen = next.front();
      next.pop();
      for (int column = 0; column < 12; ++column) {
        const std::uint16_t level = level_word(island, screen, column);
        // Here -1 stands for a column without a passage. A way down from screen 0 gives -2 and is
        // dropped by the same test.
        const int to = level == 2 || level == 24 ? screen + 2 : level == 10 ? screen - 2 : -1;
        // Only a screen seen for the first time is queued, so passages that lead back and forth
        // cannot keep the loop running.
        if (to >= 0 && reached.insert(to).second) next.push(to);
      }
    }
    EXPECT_EQ(reached, (std::set<int>{0, 2, 4, 6, 8})) << "island " << island + 1;
  }
}

TEST(SandboxWorld, EveryIglooLeadsToAnInsideWithAFirePlaceAndBack) {
  for (int island = 0; island < kIslands; ++island) {
    for (int screen = 0; screen <= 8; screen += 2) {
      SCOPED_TRACE(testing::Message() << "island " << island + 1 << " screen " << screen);
      std::vector<int> igloos;
      for (int column = 0; column < 12; ++column) {
        if (level_word(island, screen, column) == 16) igloos.push_back(column);
      }
      // This has to be an assertion, as the lines below use the first entry, which does not exist
      // when no igloo is found.
      ASSERT_EQ(igloos.size(), 1u);
      const int d = column_start(igloos[0]);
      // By walking: some door cell can be stepped onto from the snow in front of it.
      bool door = false;
      // Steps of 2 in y move one mask row at a time. The last pair is y 56 and 58, mask rows 11
      // and 12, so looking at y + 2 stays inside the mask.
      for (int x = d; x < d + 26; ++x) {
        for (int y = 34; y <= 56; y += 2)
          door |= terrain(island, screen, x, y) == 7 && walkable(terrain(island, screen, x, y + 2));
      }
      EXPECT_TRUE(door) << "no door to walk into";
      // By key: standing 21 or 22 units into the column at y 40..44.
      bool key_spot = false;
      for (int x : {d + 21, d + 22}) {
        // The last term asks only whether there is terrain here, so a place with value 0 counts,
        // and so does a door cell.
        for (int y : {40, 42, 44}) key_spot |= !stops(terrain(island, screen, x, y)) && terrain(island, screen, x, y);
      }
      EXPECT_TRUE(key_spot) << "nowhere to enter by key";
      // Inside: arrive at (d + 15, 48) on free floor, with a way out in the same column.
      const int inside = screen + 10;
      EXPECT_TRUE(walkable(terrain(island, inside, d + 15, 48)));
      bool exit = false;
      for (int x = d; x < d + 26; ++x) exit |= terrain(island, inside, x, 58) == 8;
      EXPECT_TRUE(exit) << "no way out at the front";
      // Back outside at (d + 22, 42): not inside the igloo's wall or its door again.
      EXPECT_TRUE(walkable(terrain(island, screen, d + 22, 42)));
      bool fire_place = false;
      for (int column = 0; column < 12; ++column) fire_place |= level_word(island, inside, column) == 18;
      EXPECT_TRUE(fire_place) << "nothing to light at set-up";
    }
  }
}

// Checks that the random parts of setting up a round have enough ground to choose from, on each
// island.
TEST(SandboxWorld, StartsItemsAndTheHatchFindGround) {
  for (int island = 0; island < kIslands; ++island) {
    SCOPED_TRACE(island + 1);
    for (int screen = 0; screen <= 6; screen += 2) {  // random starts: x 26..281 at y 44
      int ground = 0;
      for (int x = 26; x <= 281; ++x) ground += terrain(island, screen, x, 44) == 0;
      // The loop tries 256 positions, so more than a quarter of them must be plain ground. Only
      // terrain 0 counts, which is stricter than walkable.
      EXPECT_GT(ground, 64) << "screen " << screen;
    }
    for (const std::uint16_t screen : {word(0x72F8 + 2 * island), word(0x7306 + 2 * island)}) {
      bool fallback = false;  // the scan of columns 0..11, offsets 1..24
      for (int k = 0; k < 12; ++k) {
        for (int offset = 1; offset <= 24; ++offset)
          fallback |= terrain(island, screen, column_start(k) + offset, 44) == 0;
      }
      EXPECT_TRUE(fallback) << "start screen " << screen;
    }
    // Item places: even entries of band rows 1..3 whose terrain at mask row 4 x row - 1 is ground.
    int places = 0;
    for (int screen = 0; screen <= 8; screen += 2) {
      for (int e = 156; e < 624; e += 2) {
        // A band row has 156 entries and each stands for 2 units of x. Entry 200 is in row 1 at
        // place 44, so x is 88 and the mask row is 4 x 1 - 1 = 3.
        const int x = 2 * (e % 156);
        const int column = column_of(x);
        const std::uint16_t level = level_word(island, screen, column);
        const int mask_column = x - column_start(column);
        if (level % 2 || level > 24 || mask_column < 0 || mask_column > 25) continue;
        places += byte(word(0x25E0 + level) + 26 * (4 * (e / 156) - 1) + mask_column) == 0;
      }
    }
    const std::uint16_t count = word(0x72CE + 2 * island);
    EXPECT_EQ(count % 2, 0);
    // The count is the offset of the last item in a list of steps of 2, so a count of 10 means six
    // items. There must be more than four places for each.
    EXPECT_GT(places, 4 * (count / 2 + 1)) << "room for every item";
    std::set<int> codes;
    // Runs down to 0 inclusive, so the first item is read as well.
    for (int n = count; n >= 0; n -= 2) codes.insert(byte(0x3327 + n));
    for (int part : {9, 10, 11, 12}) EXPECT_TRUE(codes.contains(part)) << "item " << part << " is placed";
    bool hatch = false;
    for (int screen = 0; screen <= 8; screen += 2) {
      for (int column = 0; column < 12; ++column)
        hatch |= level_word(island, screen, column) == 0 && column_start(column) < 300;
    }
    EXPECT_TRUE(hatch) << "no plain ground for the hatch";
  }
}

// Reads a sprite header the way the drawing does: byte 0 height, byte 1 width in bytes.
struct Header {
  int height;
  int width;
};

Header header_at(ByteView bytes, std::size_t offset) {
  return {read_u8(bytes, offset).value_or(0), read_u8(bytes, offset + 1).value_or(0)};
}

// Records failures without stopping, so one run names each bad sprite. The planes follow the two
// header bytes, each of height x width bytes, and the whole must end within the bytes given. Only
// a strict sprite is held to 64 rows.
void expect_sprite(ByteView bytes, std::size_t offset, int planes, bool strict, const std::string& what) {
  const Header h = header_at(bytes, offset);
  EXPECT_GE(h.height, 1) << what;
  if (strict) {
    EXPECT_LE(h.height, 64) << what;
  }
  EXPECT_TRUE(h.width >= 1 && h.width <= 32) << what;
  EXPECT_LE(offset + 2 + static_cast<std::size_t>(planes * h.height * h.width), bytes.size()) << what;
}

// Collects the pose indexes from the same tables for both vantors, then looks each one up in each
// vantor's pose table and bank. The set drops repeats.
TEST(SandboxWorld, EveryPoseTheEngineProducesHasADrawableSprite) {
  const std::array<std::size_t, 2> bank_file_offsets = {0x39A0, 0x6EA0};
  std::set<int> indexes;  // pose indexes without the pose base
  std::vector<int> sets = {36, 114, 120, 126};
  for (int item = 0; item <= 12; ++item) sets.push_back(word(0x2D08 + 2 * item));
  for (const int set : sets) {
    for (int dir = 0; dir <= 4; dir += 2) {
      // Only sets 120 and 126 add the frame to the direction: set 120 with direction 4 and frame 4
      // gives 128. For the others the three frames give one index.
      for (int frame = 0; frame <= 4; frame += 2) indexes.insert(set + dir + ((set == 120 || set == 126) ? frame : 0));
    }
  }
  for (int action = 0; action <= 32; action += 2) {
    const int last = word(0x2CE6 + action);
    EXPECT_EQ(last % 2, 0) << "action " << action;
    // The last frame is an offset and is included, so a last frame of 4 means three poses. The
    // directions are added to the same base below, as an index can be formed either way.
    for (int frame = 0; frame <= last; frame += 2) indexes.insert(word(0x2CC4 + action) + frame);
    for (int dir = 0; dir <= 4; dir += 2) indexes.insert(word(0x2CC4 + action) + dir);
  }
  for (int dir = 0; dir <= 4; dir += 2) {
    for (const int shoes : {0, 18}) {
      for (int u = 0; u <= 4; u += 2) indexes.insert(word(0x2622 + dir) + shoes + u);
      for (int frame = 0; frame <= word(0x2CE6 + 28); frame += 2)
        indexes.insert(word(0x2622 + dir) + shoes + word(0x2D22 + frame));
    }
  }
  for (int vantor = 0; vantor < 2; ++vantor) {
    // The view runs on to the end of the file, so the size check on a sprite is against the file
    // and not against the bank alone.
    const ByteView bank = ByteView(sandbox_exe()).subspan(bank_file_offsets[static_cast<std::size_t>(vantor)]);
    ASSERT_GT(bank.size(), 0x4000u) << "the bank is used only when the file goes on past it";
    for (const int index : indexes) {
      // Each vantor has 748 bytes of pose words, so a larger index would read the second vantor's
      // words for the first.
      ASSERT_LT(index, 748);
      // The sum is cut to 16 bits, so it wraps: a pose word of 0x8300 gives 0x100C0 and so offset
      // 0x00C0 in the bank.
      const std::size_t offset = static_cast<std::uint16_t>(word(0x2628 + 748 * vantor + index) + 0x7DC0);
      expect_sprite(bank, offset, 1, true, "vantor " + std::to_string(vantor + 1) + " pose " + std::to_string(index));
    }
  }
  // The setup selector shows body and legs of each vantor from fixed offsets.
  for (const std::size_t offset : {0xB360, 0xB3FA, 0xE860, 0xE8FA}) {
    expect_sprite(sandbox_segment(), offset, 1, true, "selector sprite at " + std::to_string(offset));
  }
  EXPECT_EQ(header_at(sandbox_segment(), 0xB360).height, 19) << "a body stands 9 rows above the legs' bottom";
  EXPECT_EQ(header_at(sandbox_segment(), 0xB3FA).height, 9);
}

TEST(SandboxWorld, ObjectAndRocketSpritesPassTheirReads) {
  // Codes start at 1, so the first word read is at 0x2D3A; the flame words checked below lie just
  // ahead of this table.
  for (int code = 1; code <= 19; ++code)
    expect_sprite(sandbox_segment(), word(0x2D38 + 2 * code), 2, true, "object " + std::to_string(code));
  expect_sprite(sandbox_segment(), 0x6F80, 2, true, "mound");
  expect_sprite(sandbox_segment(), 0x6F66, 2, true, "snowball");
  expect_sprite(sandbox_segment(), 0x61FA, 2, false, "rocket");
  expect_sprite(sandbox_segment(), word(0x2D34), 2, false, "flame 0");
  expect_sprite(sandbox_segment(), word(0x2D36), 2, false, "flame 1");
  // The picture of the rider goes into the rocket's 50 rows, at most as wide as the rocket.
  EXPECT_EQ(byte(0x61FA), 50);
  for (int climber = 0; climber < 2; ++climber) {
    const std::uint16_t rider = word(0x2E06 + 2 * climber);
    // The lower limits matter too, as a height or width of 0 would leave nothing to draw.
    EXPECT_TRUE(byte(rider) >= 1 && byte(rider) <= 50);
    EXPECT_TRUE(byte(rider + 1) >= 1 && byte(rider + 1) <= byte(0x61FB));
  }
}

TEST(SandboxWorld, PlatesAndHatchPathsLieInsideTheShippedBytes) {
  // The last 74,080 bytes of the file do not count, so a plate must end before them.
  const std::size_t art_shipped = sandbox_exe().size() - 74'080;
  std::set<std::uint16_t> plates;
  for (int level = 0; level <= 24; level += 2) {
    const std::uint16_t plate = word(0x25C6 + level);
    EXPECT_LE(plate + 1'508u, art_shipped) << "plate of level " << level;
    plates.insert(plate);
  }
  EXPECT_EQ(plates.size(), 13u) << "each level word has its own plate";
  for (const int action : {30, 32}) {
    const int last = word(0x2CE6 + action);
    // Each even frame from 0 to the last takes 6 bytes of the path: a last frame of 10 means six
    // frames and 3 x 12 = 36 bytes.
    EXPECT_LE(word(0x2CA2 + action) + 3u * (last + 2), 65'536u) << "path of action " << action;
  }
}

}  // namespace
}  // namespace nivolt::sandbox
