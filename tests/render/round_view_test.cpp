/*
 * Tests how a round's view is put together, from single layers up to the full screen. The layer
 * tests build small segments by hand, call the plate, object or rocket drawing, and compare the
 * strip with bytes worked out in the case tables. The compose tests instead change a RoundState
 * and check which vantor lies on top, when the storm shows and what a visitor's own view holds. A
 * strip has 58 rows of 44 bytes with four pixels to a byte, and the frame tests unpack it into its
 * window over the surround.
 */
#include "render/round_view.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/round.hpp"
#include "engine/segment_image.hpp"
#include "originals/segments.hpp"
#include "render/frame.hpp"
#include "render/round_frame.hpp"
#include "render/surround.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/sandbox_game.hpp"

namespace nivolt {
namespace {

// A segment with plate columns and level words of its own, and an art segment in which byte
// n of the plate of level word P reads (P * 8 + n) & 0xFF.
struct PlateFixture {
  Bytes segment = Bytes(0x10000, 0);
  Bytes art = Bytes(0x10000, 0);
  // Columns lie 26 apart except for the gap of 28 between 52 and 80. Plates are 26 bytes wide, so
  // map_x 78 and 79 fall past the plate that starts at 52; two cases below rely on this.
  static constexpr std::uint16_t column_starts[12] = {0, 26, 52, 80, 106, 132, 158, 184, 210, 236, 262, 288};

  PlateFixture() {
    // The tables lie end to end: 120 level words from 0x24BE, these twelve starts from 0x25AE, and
    // the art offsets from 0x25C6. A longer loop would overwrite the next table.
    for (std::size_t k = 0; k < 12; ++k) write_u16(segment, 0x25AE + 2 * k, column_starts[k]);
    write_u16(segment, 0x24AA + 2, 24);  // screen 2 starts at plate index 24
    // Cells and level words are byte offsets into word tables, so they go up in twos. Cell 28 gets
    // level word 2, whose art starts at 0x600.
    for (std::uint16_t f = 0; f < 240; f += 2) write_u16(segment, 0x24BE + f, static_cast<std::uint16_t>(f % 26));
    for (std::uint16_t p = 0; p < 26; p += 2) {
      write_u16(segment, 0x25C6 + p, static_cast<std::uint16_t>(0x600 * (p / 2)));
      // A plate takes 26 * 58 = 1508 bytes, less than the 0x600 between plates, so they do not
      // overlap. Byte 5 of the plate for level word 2 is 2 * 8 + 5 = 21.
      for (std::size_t n = 0; n < 26 * 58; ++n) art[0x600 * (p / 2) + n] = static_cast<std::uint8_t>(p * 8 + n);
    }
    write_u16(segment, 0x329F, 2);
  }
};

// A pass lists its cell, level word, art offset, first column, destination and width, in that
// order.
struct PlateCase {
  const char* name;
  std::uint16_t map_x;
  bool blank;
  std::vector<PlatePass> passes;  // level word and art offset filled in by the check
};

TEST(DrawPlates, PassesCoverTheStripFromTheViewsLeftEdge) {
  // At map_x 60 the view starts in the column at 52, two words after cell 24, so the first cell is
  // 28. It skips 8 bytes and takes the other 18, and the next plate gives 26, which fills the 44.
  // At map_x 79 the first column is 27, past the plate, and one pass covers the whole row. A
  // visitor's view starts at cell 120 with no skipped bytes.
  const std::vector<PlateCase> cases = {
      {"at a column start", 52, false, {{28, 0, 0, 0, 0, 26}, {30, 0, 0, 0, 26, 18}}},
      {"inside a column", 60, false, {{28, 0, 0, 8, 0, 18}, {30, 0, 0, 0, 18, 26}}},
      {"first column 26: an empty pass",
       78,
       false,
       {{28, 0, 0, 26, 0, 0}, {30, 0, 0, 0, 0, 26}, {32, 0, 0, 0, 26, 18}}},
      {"first column past the plate", 79, false, {{28, 0, 0, 27, 0, 44}}},
      {"left of column 1", 10, false, {{24, 0, 0, 10, 0, 16}, {26, 0, 0, 0, 16, 26}, {28, 0, 0, 0, 42, 2}}},
      {"last column", 300, false, {{46, 0, 0, 12, 0, 14}, {48, 0, 0, 0, 14, 26}, {50, 0, 0, 0, 40, 4}}},
      {"visitor's plates", 60, true, {{120, 0, 0, 0, 0, 26}, {122, 0, 0, 0, 26, 18}}},
  };
  for (const PlateCase& c : cases) {
    PlateFixture game;
    write_u16(game.segment, 0x24A6, c.map_x);
    write_u16(game.segment, 0x2F7E, c.blank ? 1 : 0);
    const PlatesResult result = draw_plates(game.art, game.segment, 0);
    std::vector<PlatePass> expected = c.passes;
    for (PlatePass& pass : expected) {
      // Cell 120, for example, holds level word 120 % 26 = 16, whose art offset is 0x600 * 8 =
      // 0x3000.
      pass.level_word = read_u16(game.segment, 0x24BE + pass.cell).value_or(0);
      pass.art_offset = read_u16(game.segment, 0x25C6 + pass.level_word).value_or(0);
    }
    EXPECT_EQ(result.passes, expected) << c.name;
    for (const PlatePass& pass : result.passes) {
      for (std::size_t r = 0; r < strip_rows; r += 19) {
        for (std::size_t i = 0; i < pass.width; ++i) {
          // A pass may run past a plate's row into the bytes of the next. At map_x 79, row 57
          // starts at 57 * 26 + 27 = 1509, beyond the plate's 1508 bytes, so zeros are expected
          // there.
          const std::size_t within = r * 26 + pass.first_column + i;
          const std::uint8_t want = within < 26 * 58 ? game.art[pass.art_offset + within] : 0;
          ASSERT_EQ(result.strip[r * strip_row_bytes + pass.destination + i], want) << c.name << " row " << r;
        }
      }
    }
  }
}

// Screen 0's band at 0x53BC with bottoms 20, 30, 40, 50 for its rows; code 5 a 1 x 2
// sprite, code 17 (the bear) 1 x 4, the mound 1 x 1.
struct ObjectFixture {
  Bytes segment = Bytes(0x10000, 0);
  static constexpr std::size_t band = 0x53BC;

  // The screen word at 0x329F stays zero, which selects screen 0 and the first entry of the band
  // table at 0x2600.
  ObjectFixture() {
    write_u16(segment, 0x2600, band);
    for (std::size_t row = 0; row < 4; ++row)
      write_u16(segment, 0x2612 + 2 * row, static_cast<std::uint16_t>(20 + 10 * row));
    sprite(0x6460, {0x51, 0x52});
    write_u16(segment, 0x2D38 + 2 * 5, 0x6460);
    sprite(0x6470, {0xB1, 0xB2, 0xB3, 0xB4});
    write_u16(segment, 0x2D38 + 2 * 17, 0x6470);
    sprite(0x6F80, {0x77});
    // A band column is two strip bytes wide, and a plain object stands three bytes further right.
    // Column 12 thus gives (12 - 10) * 2 + 3 = 7.
    write_u16(segment, 0x24A6, 20);  // view starts at band column 10
  }
  // Writes a sprite of one row: height, width, a block as long as the image that is left at zero,
  // then the image itself.
  void sprite(std::size_t at, const Bytes& image) {
    segment[at] = 1;
    segment[at + 1] = static_cast<std::uint8_t>(image.size());
    std::copy(image.begin(), image.end(), segment.begin() + static_cast<std::ptrdiff_t>(at + 2 + image.size()));
  }
  void code(std::size_t row, std::size_t column, std::uint8_t value) { segment[band + 156 * row + column] = value; }
};

struct ObjectCase {
  const char* name;
  std::size_t row;
  std::size_t column;
  std::uint8_t code;
  int drawn;
  std::vector<std::pair<std::size_t, std::uint8_t>> bytes;  // strip index -> value
};

TEST(DrawObjects, BandCodesBecomeSpritesStandingOnTheirRow) {
  // A sprite's last row is the one above its row's bottom, so band row 1 with bottom 30 ends on
  // strip row 29. The bear is placed five bytes further left than other objects: from column 10 it
  // starts at -2 and just its last two bytes show. The count covers objects that were handled,
  // even when nothing of them is visible, as with column 7. Code 0x93 takes the image at 0x6F80,
  // which has no entry in the sprite table.
  const std::vector<ObjectCase> cases = {
      {"object at its column", 1, 12, 5, 1, {{29 * 44 + 7, 0x51}, {29 * 44 + 8, 0x52}}},
      {"row 0 is never drawn", 0, 12, 5, 0, {}},
      {"code 20 is not drawn here", 2, 12, 20, 0, {}},
      {"code 0 is empty", 2, 12, 0, 0, {}},
      {"hidden item shows as a mound", 3, 12, 0x93, 1, {{49 * 44 + 7, 0x77}}},
      {"the bear stands further left",
       2,
       12,
       17,
       1,
       {{39 * 44 + 2, 0xB1}, {39 * 44 + 3, 0xB2}, {39 * 44 + 4, 0xB3}, {39 * 44 + 5, 0xB4}}},
      {"bear at the left edge loses its left bytes", 2, 10, 17, 1, {{39 * 44 + 0, 0xB3}, {39 * 44 + 1, 0xB4}}},
      {"object left of the view", 1, 7, 5, 1, {}},
      {"right end of the view", 1, 30, 5, 1, {{29 * 44 + 43, 0x51}}},
      {"past the view is not looked at", 1, 31, 5, 0, {}},
  };
  for (const ObjectCase& c : cases) {
    ObjectFixture game;
    game.code(c.row, c.column, c.code);
    Strip strip{};
    EXPECT_EQ(draw_objects(strip, game.segment, 0), c.drawn) << c.name;
    Strip expected{};
    for (const auto& [index, value] : c.bytes) expected[index] = value;
    EXPECT_EQ(strip, expected) << c.name;
  }
}

TEST(DrawObjects, NoneIndoorsOrInAVisitorsView) {
  ObjectFixture game;
  game.code(1, 12, 5);
  Strip strip{};
  write_u16(game.segment, 0x2F7E, 1);
  EXPECT_EQ(draw_objects(strip, game.segment, 0), 0);
  // The visitor flag is cleared first, so that the indoor screen 10 alone keeps the object away.
  // The strip is shared by both calls, and the last check covers the two together.
  write_u16(game.segment, 0x2F7E, 0);
  write_u16(game.segment, 0x329F, 10);
  EXPECT_EQ(draw_objects(strip, game.segment, 0), 0);
  EXPECT_EQ(strip, Strip{});
}

TEST(DrawRocket, SinksBelowRow54UntilItRises) {
  Bytes segment(0x10000, 0);
  segment[0x61FA] = 2;  // 2 rows, 1 byte
  segment[0x61FB] = 1;
  segment[0x61FC + 2] = 0x10;
  segment[0x61FC + 3] = 0x20;
  struct Case {
    std::uint16_t ascent;
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes;
  };
  // The sprite's top row is 210 minus the ascent. At 157 that is row 53, and the second row, 54,
  // is cut off. At 210 it touches the top; at 211 nothing is drawn, although the second row would
  // still fit.
  const std::vector<Case> cases = {
      {100, {}},
      {157, {{53 * 44 + 3, 0x10}}},
      {158, {{52 * 44 + 3, 0x10}, {53 * 44 + 3, 0x20}}},
      {159, {{51 * 44 + 3, 0x10}, {52 * 44 + 3, 0x20}}},
      {210, {{0 * 44 + 3, 0x10}, {1 * 44 + 3, 0x20}}},
      {211, {}},
  };
  for (const Case& c : cases) {
    Strip strip{};
    draw_rocket(strip, segment, 1, c.ascent);
    Strip expected{};
    for (const auto& [index, value] : c.bytes) expected[index] = value;
    EXPECT_EQ(strip, expected) << "ascent " << c.ascent;
  }
}

RoundState sandbox_round(std::uint64_t players) {
  RoundSetup setup;
  setup.players = players;
  auto state = set_up_round(sandbox_exe(), setup);
  EXPECT_TRUE(state) << state.error();
  // A failed setup is recorded and an empty state returned, so the calling test goes on running.
  return state ? std::move(*state) : RoundState{};
}

// Two vantors on screen 0 in vantor 0's view, vantor 1 the visitor: each bank holds one
// 4 x 2 body, vantor 0's all 0x11, vantor 1's all 0x22; set 126 draws no legs.
RoundState visiting_round(std::int32_t y0, std::int32_t y1) {
  RoundState state;
  state.players = 2;
  state.image = Bytes(0x20000, 0);
  state.objects = Bytes(0x10000, 0);
  // With these two tables a body replaces what lies beneath it. Where the bodies overlap the
  // result is 0x11 or 0x22, not the mixed 0x33.
  state.objects[0x70C0] = 0xFF;
  for (std::size_t b = 1; b < 256; ++b) state.objects[0x71C0 + b] = static_cast<std::uint8_t>(b);
  write_u16(state.objects, 0x2628 + 126, 0x0100);
  write_u16(state.objects, 0x327B, 0x137A);
  write_u16(state.objects, 0x327D, 0x16CA);
  const std::size_t bases[2] = {0x39A0, 0x6EA0};
  const std::uint8_t fills[2] = {0x11, 0x22};
  const std::int32_t ys[2] = {y0, y1};
  for (std::size_t i = 0; i < 2; ++i) {
    // The sprite's header lies at the bank's base plus the offset stored for set 126 plus 0x7DC0.
    // For vantor 0 this is 0x39A0 + 0x0100 + 0x7DC0 = 0xB860.
    const std::size_t at = bases[i] + 0x0100 + 0x7DC0;
    state.image[at] = 4;
    state.image[at + 1] = 2;
    std::fill_n(state.image.begin() + static_cast<std::ptrdiff_t>(at + 2), 8, fills[i]);
    VantorState& v = state.vantors[i];
    v.pose_set = 126;
    // Bodies are two bytes wide and start one byte apart. Vantor 0 covers bytes 10 and 11, vantor
    // 1 covers 11 and 12, so byte 11 shows which was drawn last.
    v.x = from_units(10 + static_cast<std::int32_t>(i));
    v.y = from_units(ys[i]);
  }
  state.vantors[1].blank = true;
  return state;
}

TEST(ComposeView, TheVantorNearerTheBottomCoversTheOther) {
  struct Case {
    std::int32_t y0;
    std::int32_t y1;
    std::uint8_t on_top;
  };
  // The larger y is drawn last. When both are equal, vantor 0, whose view this is, stays on top.
  for (const Case c : {Case{30, 31, 0x22}, Case{31, 30, 0x11}, Case{30, 30, 0x11}}) {
    RoundState state = visiting_round(c.y0, c.y1);
    const Strip strip = compose_view(state, 0, false);
    EXPECT_EQ(strip[28 * strip_row_bytes + 11], c.on_top) << c.y0 << " " << c.y1;
    EXPECT_EQ(strip[28 * strip_row_bytes + 10], 0x11);
    EXPECT_EQ(strip[28 * strip_row_bytes + 12], 0x22);
    state.rules.visitor_draw = false;  // without visitors, only the view's own vantor
    const Strip own = compose_view(state, 0, false);
    EXPECT_EQ(own[28 * strip_row_bytes + 11], 0x11);
    EXPECT_EQ(own[28 * strip_row_bytes + 12], 0x00);
  }
}

TEST(ComposeView, VisitorsOwnViewIsSolidColourOne) {
  RoundState state = sandbox_round(2);
  state.vantors[1].blank = true;
  Strip solid;
  // 0x55 is 01 four times over, so its four pixels are all colour 1.
  solid.fill(0x55);
  EXPECT_EQ(compose_view(state, 1, true), solid);
  EXPECT_NE(compose_view(state, 0, true), solid);

  state.vantors[0].blank = true;  // both visitors: drawn as usual, from plate 120
  EXPECT_NE(compose_view(state, 1, false), solid);
  EXPECT_NE(compose_view(state, 1, false), Strip{});
}

TEST(ComposeView, ShortExecutableGivesABlackView) {
  RoundState state = sandbox_round(1);
  // No art bytes are left at all, and composing returns a zeroed strip instead of failing.
  state.image.resize(art_segment_offset);
  EXPECT_EQ(compose_view(state, 0, true), Strip{});
}

TEST(ComposeView, StormInTheLastTwoMinutesOutdoors) {
  RoundState state = sandbox_round(1);
  state.vantors[0].screen = 0;
  state.rules.no_storm = true;
  // 120 seconds is the last value without which the storm does not yet show: 121 must still be
  // calm. The no_storm rule gives the calm picture to compare with at the same clock.
  state.clock_secs = 120;
  const Strip calm = compose_view(state, 0, false);
  state.rules.no_storm = false;
  for (const std::int16_t phase : {std::int16_t{1}, std::int16_t{-1}}) {
    state.vantors[0].storm_phase = phase;
    // The expected view is the calm one with the storm laid over it, so the storm has to be the
    // last layer. The sign of the phase picks one of two patterns.
    Strip stormy = calm;
    draw_storm(stormy, state.image, phase < 0);
    ASSERT_NE(stormy, calm);
    // The storm covers 2460 bytes, which is six times 410, and leaves the rest of the strip alone.
    EXPECT_TRUE(std::equal(stormy.begin() + 2460, stormy.end(), calm.begin() + 2460));
    state.clock_secs = 120;
    EXPECT_EQ(compose_view(state, 0, false), stormy) << "phase " << phase;
    state.clock_secs = 121;
    EXPECT_EQ(compose_view(state, 0, false), calm) << "phase " << phase;
  }
  state.clock_secs = 60;
  state.vantors[0].screen = 10;  // indoors
  state.rules.no_storm = true;
  const Strip indoor_calm = compose_view(state, 0, false);
  state.rules.no_storm = false;
  EXPECT_EQ(compose_view(state, 0, false), indoor_calm);
}

TEST(ComposeView, StormBytesComeFromTheExecutable) {
  // The executable ends after five storm bytes. With true the source starts at 0x63EC, with false
  // four bytes later at 0x63F0.
  Bytes exe(0x63EC + 5, 0);
  exe[0x63EC] = 0x0C;
  exe[0x63F0] = 0x30;
  Strip strip{};
  strip[410] = 0x01;
  draw_storm(strip, exe, true);
  EXPECT_EQ(strip[0], 0x0C);
  EXPECT_EQ(strip[4], 0x30);
  // Byte 410 takes the first source byte again, and it is merged by OR: 0x01 with 0x0C gives 0x0D.
  EXPECT_EQ(strip[410], 0x0D);
  EXPECT_EQ(strip[5], 0x00);  // past the executable's end
  Strip other{};
  draw_storm(other, exe, false);
  EXPECT_EQ(other[0], 0x30);
}

// Whatever the segment and the round's values hold, composing never reads or writes out of
// bounds and gives colour indexes only.
TEST(ComposeView, NoiseSegmentsNeverFault) {
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    RoundState state = sandbox_round(1 + seed % 2);
    std::mt19937 random(seed);
    // The raw generator with a remainder gives the same numbers on every standard library, which
    // the standard's distributions do not promise. A failing seed can thus be repeated.
    auto next = [&random](std::uint32_t below) { return static_cast<std::uint32_t>(random() % below); };
    for (std::uint8_t& byte : state.objects) byte = static_cast<std::uint8_t>(next(256));
    if (seed % 3 == 0) {
      // Seeds 3 and 6 also scatter noise over the executable from the first vantor bank onwards,
      // in steps of one to seven bytes.
      for (std::size_t n = 0x39A0; n < state.image.size(); n += 1 + next(7))
        state.image[n] = static_cast<std::uint8_t>(next(256));
    }
    // Seed 4 cuts the executable somewhere inside the art segment, so plates may be partly absent.
    if (seed == 4) state.image.resize(0x12160 + next(0x10000));
    for (VantorState& v : state.vantors) {
      v.x = static_cast<std::int32_t>(next(400000)) - 100000;
      v.y = static_cast<std::int32_t>(next(1000)) - 200;
      v.map_x = static_cast<std::int32_t>(next(70000)) - 1000;
      // Two draws in three stay below 20, so that ordinary screens are reached as well as wild
      // numbers.
      v.screen = static_cast<std::uint16_t>(next(3) == 0 ? next(65536) : next(20));
      v.blank = next(2) == 0;
      v.launched = next(2) == 0;
      v.map_open = next(2) == 0;
      v.mirror = next(2) == 0;
      v.raised = next(2) == 0;
      v.pose_set = static_cast<std::uint16_t>(next(65536));
      v.walk_frame = static_cast<std::uint16_t>(next(65536));
      v.pose_state = static_cast<std::uint16_t>(next(40));
      v.clip = static_cast<std::uint16_t>(next(3) == 0 ? next(65536) : next(20));
      v.dir = static_cast<std::uint16_t>(next(65536));
      v.storm_phase = static_cast<std::int16_t>(next(3)) - 1;
      if (next(2) == 0)
        v.ball =
            Ball{true, static_cast<std::int32_t>(next(200)) - 100, static_cast<std::int32_t>(next(70000)) - 1000, 3};
    }
    state.rocket_x = static_cast<std::int32_t>(next(100000)) - 50000;
    state.rocket_ascent = static_cast<std::uint16_t>(next(300));
    state.clock_secs = static_cast<std::uint16_t>(next(200));
    state.rules.visitor_draw = next(2) == 0;
    // Both views are composed even in a round for one player. The strips are dropped, since a
    // fault is what matters here.
    for (std::size_t view = 0; view < 2; ++view) compose_view(state, view, true);
    const Frame frame = compose_round_frame(state, std::nullopt, true);
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](std::uint8_t p) { return p <= 3; })) << "seed " << seed;
  }
}

TEST(ComposeRoundFrame, ViewsSitInTheirWindowsOverTheSurround) {
  RoundState state = sandbox_round(2);
  const auto surround = surround_from_picture(sandbox::make_play_screen());
  ASSERT_TRUE(surround);
  const Frame frame = compose_round_frame(state, surround, false);
  // The windows start at rows 10 and 118 and at column 80. Steps of 7 rows and 5 pixels sample
  // them without checking each pixel.
  const std::size_t tops[] = {10, 118};
  for (std::size_t view = 0; view < 2; ++view) {
    const StripPixels pixels = unpack_strip(compose_view(state, view, false));
    for (std::size_t row = 0; row < strip_rows; row += 7) {
      for (std::size_t column = 0; column < strip_width; column += 5) {
        ASSERT_EQ(frame[(tops[view] + row) * frame_width + 80 + column], pixels[row * strip_width + column])
            << "view " << view << " row " << row << " column " << column;
      }
    }
  }
  // Left of the views the surround shows through.
  const Frame behind = surround_frame(surround);
  for (std::size_t row = 0; row < frame_height; row += 9)
    EXPECT_EQ(frame[row * frame_width + 3], behind[row * frame_width + 3]);
}

}  // namespace
}  // namespace nivolt
