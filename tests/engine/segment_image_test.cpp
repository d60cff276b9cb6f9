/*
 * Round states are turned into 65536-byte segment images by segment_image, and the bytes are read
 * back at fixed offsets. The fixture tests start from a known round, some of them changing a few
 * fields before taking the image, so the expected numbers depend on what that round holds. Two
 * further tests build their own state, one with a segment far too short and one from a sandbox
 * round, where the expectations come from the state itself. Words go through word_at, while single
 * bytes are read directly so that a neighbouring byte cannot disturb the result.
 */
#include "engine/segment_image.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/known_round.hpp"
#include "engine/round.hpp"
#include "sandbox/sandbox.hpp"

namespace nivolt {
namespace {

struct Field {
  std::size_t offset;
  std::uint32_t value;
  const char* what;
};

// An offset whose word cannot be read gives 0xDEAD, a value no table here expects, so the
// comparison fails instead of reading as a plausible 0.
std::uint16_t word_at(const Bytes& image, std::size_t offset) { return read_u16(image, offset).value_or(0xDEAD); }

class SegmentImage : public ::testing::Test {
 protected:
  // Must stay above state, because members are initialised in order of declaration and the round
  // is built from this game.
  test::EngineFixture game = test::known_game();
  RoundState state = test::known_round(game);
};

TEST_F(SegmentImage, WritesEachFieldOfBothVantorsAtItsOffset) {
  const Bytes image = segment_image(state);
  ASSERT_EQ(image.size(), 65536u);
  // The two vantors' values are neighbouring words, vantor 1 at the offset of vantor 0 plus 2. The
  // trails differ: each is five words, newest first, so vantor 1's begins 10 bytes later, at
  // 0x2DFC after 0x2DF2. Signed values appear as 16-bit patterns, for instance 0xFFFE for a
  // walk_frame of -2.
  const std::vector<Field> words{
      {0x24A6, 37, "map_x 0"},
      {0x24A8, 0, "map_x 1"},
      {0x329F, 4, "screen 0"},
      {0x32A1, 12, "screen 1"},
      {0x329B, 57, "x 0"},
      {0x329D, 0, "x 1, stored -4"},
      {0x3297, 44, "y 0"},
      {0x3299, 58, "y 1"},
      {0x2F7E, 0, "blank 0"},
      {0x2F80, 1, "blank 1"},
      {0x2F64, 0, "drawability 0"},
      {0x2F66, 2, "drawability 1"},
      {0x2F70, 0, "launched 0"},
      {0x2F72, 0, "launched 1"},
      {0x2F58, 40, "heat 0"},
      {0x2F5A, 63, "heat 1"},
      {0x2F60, 5, "terrain_t 0"},
      {0x2F54, 77, "base_t 0"},
      {0x2F0C, 2, "dir 0"},
      {0x2F0E, 4, "dir 1"},
      {0x2EF8, 58, "pose_set 0"},
      {0x2EFA, 114, "pose_set 1"},
      {0x2EFC, 4, "walk_frame 0"},
      {0x2EFE, 0xFFFE, "walk_frame 1"},
      {0x32AB, 0, "pose base 0"},
      {0x32AD, 748, "pose base 1"},
      {0x32CF, 6, "pose_state 0"},
      {0x32D1, 0xFFFF, "pose_state 1"},
      {0x2F68, 4, "clip 0"},
      {0x2F14, 1, "mirror 0"},
      {0x2F16, 0, "mirror 1"},
      {0x2F18, 1, "raised 0"},
      {0x2F2C, 9, "carried 0"},
      {0x2F2E, 0xFFFF, "carried 1"},
      {0x32A3, 0x41, "kit 0"},
      {0x2F48, 0xFFFF, "map_sign 0, map open"},
      {0x2F4A, 0, "map_sign 1, map closed"},
      {0x32FF, 2, "map column 0"},
      {0x3301, 0, "map column 1"},
      {0x2DF2, 42, "trail 0 newest"},
      {0x2DF8, 30, "trail 0 fourth"},
      {0x2DFA, 20, "trail 0 oldest"},
      {0x2DFC, 100, "trail 1 newest"},
      {0x2E04, 100, "trail 1 oldest"},
      {0x2F4C, 0xFFFF, "kit_blink 0"},
      {0x2F4E, 1, "kit_blink 1"},
      {0x2F9E, 2, "panel delay 0"},
      {0x2FA0, 0, "panel delay 1"},
      {0x2F38, 0, "panel blink 0, panel closed"},
      {0x2F3A, 0xFFFF, "panel blink 1, panel open"},
  };
  for (const Field& f : words) EXPECT_EQ(word_at(image, f.offset), f.value) << f.what;
}

TEST_F(SegmentImage, WritesTheLevelTableLocationsHoldersAndRoundFields) {
  const Bytes image = segment_image(state);
  // The five records are two bytes apart in each table, from 0x3219 for screens and from 0x322D
  // for holders. A holder is written as twice the vantor's index, so vantor 1 reads 2, and 0xFFFF
  // means none. The level table runs from 0x24BE to 0x25AC, which makes 120 words.
  const std::vector<Field> words{
      {0x24BE, 16, "first level word"},
      {0x25AC, 22, "last level word, a lit fire"},
      {0x3219, 6, "hatch screen"},
      {0x321B, 0xFFFF, "gyroscope not on the ground"},
      {0x321D, 0, "fuel canister on screen 0"},
      {0x321F, 0xFFFF, "punch card not on the ground"},
      {0x3221, 4, "briefcase screen"},
      {0x322D, 0xFFFF, "the hatch has no holder"},
      {0x322F, 0, "gyroscope held by vantor 0"},
      {0x3231, 2, "fuel canister held by vantor 1"},
      {0x3235, 0xFFFF, "nobody holds the briefcase"},
      {0x31D5, 2, "hatch armed"},
      {0x2FB0, 2, "fires"},
      {0x2F74, 10, "bear frames"},
      {0x2EBC, 0, "rocket ascent"},
      {0x2EBE, 120 - 37 + 2, "rocket x in vantor 0's view"},
      {0x31BF, 4, "difficulty x 2"},
  };
  for (const Field& f : words) EXPECT_EQ(word_at(image, f.offset), f.value) << f.what;
  // Rows and entries also lie two bytes apart but fill only one byte each. Reading them as words
  // would mix in the live byte that follows, which the checks at 0x3206 and 0x31B9 expect to be
  // untouched.
  const std::vector<Field> bytes{
      {0x3205, 3, "hatch row"},          {0x320F, 40, "hatch entry"},  {0x3207, 1, "gyroscope row"},
      {0x3215, 154, "punch card entry"}, {0x320D, 1, "briefcase row"}, {0x3217, 2, "briefcase entry"},
      {0x31B8, 7, "saved byte"},
  };
  for (const Field& f : bytes) EXPECT_EQ(image[f.offset], f.value) << f.what;

  // Between and around the variables the image is the live segment as it is.
  EXPECT_EQ(image[test::first_band + 5], 20);
  EXPECT_EQ(word_at(image, 0x25B0), 26) << "column starts follow the level table";
  EXPECT_EQ(image[0x3206], state.objects[0x3206]);
  EXPECT_EQ(image[0x31B9], state.objects[0x31B9]) << "the saved byte is a single byte";
}

TEST_F(SegmentImage, PositionsAreWholeUnitsNeverBelowZeroNorAboveAWord) {
  struct Case {
    std::int32_t stored;
    std::uint16_t written;
  };
  // Three stored steps make one unit and the remainder is dropped: 3 * 304 + 2 gives 304. A stored
  // -3 would be -1 unit, or 0xFFFF as a bare word, so the floor at 0 matters; 3 * 65536 would wrap
  // to 0 without the upper limit.
  for (const Case& c : std::vector<Case>{
           {-3, 0}, {-1, 0}, {0, 0}, {2, 0}, {5, 1}, {3 * 304 + 2, 304}, {3 * 65535 + 2, 65535}, {3 * 65536, 65535}}) {
    state.vantors[1].x = c.stored;
    state.vantors[1].y = c.stored;
    const Bytes image = segment_image(state);
    EXPECT_EQ(word_at(image, 0x329D), c.written) << c.stored;
    EXPECT_EQ(word_at(image, 0x3299), c.written) << c.stored;
  }
}

TEST_F(SegmentImage, DrawabilityIsTheLargerOfTwiceOutAndFrozen) {
  struct Case {
    std::uint16_t frozen;
    bool out;
    std::uint16_t written;
  };
  // The rows with both conditions rule out a sum or a bitwise or: frozen 1 and out must give 2,
  // not 3, and frozen 7 and out must give 7, not 9.
  for (const Case& c : std::vector<Case>{
           {0, false, 0}, {1, false, 1}, {2, false, 2}, {0, true, 2}, {2, true, 2}, {1, true, 2}, {7, true, 7}}) {
    state.vantors[0].frozen = c.frozen;
    state.vantors[0].out_of_round = c.out;
    EXPECT_EQ(word_at(segment_image(state), 0x2F64), c.written) << c.frozen << " " << c.out;
  }
}

TEST_F(SegmentImage, TheRocketsPlaceInVantor0sViewStaysInsideAWord) {
  struct Case {
    std::int32_t rocket_x;
    std::int32_t map_x;
    std::uint16_t written;
  };
  // The value is rocket_x - map_x + 2, held between 0 and 65535: 10 - 11 + 2 is 1, 0 - 268 + 2 is
  // -266 and becomes 0, and 70002 becomes 65535.
  for (const Case& c : std::vector<Case>{{10, 11, 1}, {10, 12, 0}, {0, 268, 0}, {200, 100, 102}, {70000, 0, 65535}}) {
    state.rocket_x = c.rocket_x;
    state.vantors[0].map_x = c.map_x;
    EXPECT_EQ(word_at(segment_image(state), 0x2EBE), c.written) << c.rocket_x << " " << c.map_x;
  }
}

TEST_F(SegmentImage, RecordsWithoutAPlaceOrAHolderReadAllOnes) {
  state.locations = {};
  state.holders = {2, -1, -1, -1, -1};  // a holder on the hatch record is never written
  const Bytes image = segment_image(state);
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(word_at(image, 0x3219 + 2 * k), 0xFFFF) << k;
    EXPECT_EQ(word_at(image, 0x322D + 2 * k), 0xFFFF) << k;
  }
}

TEST(SegmentImageOfAShortSegment, IsAlwaysAFullSegment) {
  RoundState state;
  // Only 0x100 bytes are supplied. They are kept, the rest of the image is zero, and variables
  // beyond the supplied end are still written, such as x at 0x329B.
  state.objects = Bytes(0x100, 0xAA);
  state.vantors[0].x = 3 * 9;
  const Bytes image = segment_image(state);
  ASSERT_EQ(image.size(), 65536u);
  EXPECT_EQ(image[0xFF], 0xAA);
  EXPECT_EQ(image[0x100], 0);
  EXPECT_EQ(word_at(image, 0x329B), 9);
  EXPECT_EQ(segment_image(RoundState{}).size(), 65536u);
}

TEST(SegmentImageSandbox, AFreshRoundShowsItsLiveLevelsPlacesAndBands) {
  RoundSetup setup;
  setup.island = 5;
  setup.players = 2;
  setup.seed = 8;
  setup.launch_show = true;
  const auto state = set_up_round(sandbox::make_vantor_exe(), setup);
  ASSERT_TRUE(state) << state.error();
  const Bytes image = segment_image(*state);

  // ASSERT rather than EXPECT ends the test at the first wrong word instead of reporting a whole
  // shifted table.
  for (std::size_t n = 0; n < level_word_count; ++n) ASSERT_EQ(word_at(image, 0x24BE + 2 * n), state->levels[n]) << n;
  EXPECT_NE(state->levels, state->world.level_words) << "set-up lit a fire, which the image must show";
  for (std::size_t i = 0; i < 2; ++i) {
    const VantorState& v = state->vantors[i];
    EXPECT_EQ(word_at(image, 0x329B + 2 * i), to_units(v.x));
    EXPECT_EQ(word_at(image, 0x3297 + 2 * i), 44);
    EXPECT_EQ(word_at(image, 0x329F + 2 * i), v.screen);
    EXPECT_EQ(word_at(image, 0x24A6 + 2 * i), v.map_x);
    // The stride is 10 because each trail has five words; in a fresh round the newest one is the
    // cell the vantor stands on.
    EXPECT_EQ(word_at(image, 0x2DF2 + 10 * i), current_map_cell(*state, i));
  }
  ASSERT_TRUE(state->hatch_location.found);
  EXPECT_EQ(word_at(image, 0x3219), state->hatch_location.screen);
  EXPECT_EQ(image[0x320F], state->hatch_location.entry);
  EXPECT_EQ(word_at(image, 0x31D5), 2);
  // Screen numbers go up in twos, so this visits five bands.
  for (std::uint16_t screen = 0; screen <= 8; screen += 2) {
    const auto band = band_start(state->objects, screen);
    ASSERT_TRUE(band);
    for (std::size_t n = 0; n < band_length; ++n) ASSERT_EQ(image[*band + n], state->objects[*band + n]);
  }
}

}  // namespace
}  // namespace nivolt
