/*
 * Checks the way from data-segment words to strip bytes in stages. Pose values first select a body
 * and a legs sprite through the table at 0x2628, then placement gives each part a row and a number
 * of rows lost, and drawing joins both with sprite bytes from the executable and the translation
 * tables. The offset and placement tests fill PoseParams by hand; the draw tests start from
 * BankFixture and overwrite single words before the call. Markers are tested apart, from a
 * RoundState and without any sprite.
 */
#include "render/vantor_draw.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "render/masked_blit.hpp"

namespace nivolt {
namespace {

constexpr std::size_t bank_one_file_offset = 0x39A0;

struct PoseSegment {
  Bytes bytes = Bytes(0x10000, 0);
  void word(std::size_t offset, std::uint16_t value) { write_u16(bytes, offset, value); }
  // The pose table: entry index -> sprite offset before the bank's 0x7DC0 is added.
  void pose(std::uint16_t index, std::uint16_t value) { word(0x2628 + index, value); }
};

struct OffsetCase {
  const char* name;
  PoseParams pose;
  // Both indexes are byte distances from 0x2628, not entry numbers, so neighbouring entries lie 2
  // apart.
  std::uint16_t body_index;
  std::uint16_t legs_index;
};

// The body index is set + extra + dir, plus the frame for still sets and early raised actions. The
// legs index starts from the row word at 0x2622 + dir. Walking with dir 2, set 6 and frame 4 gives
// body 6 + 2 = 8 and legs 110 + 4 = 114.
TEST(SpriteOffsets, FollowThePoseWords) {
  PoseSegment segment;
  segment.word(0x2622, 100);  // legs rows for dir 0, 2, 4
  segment.word(0x2624, 110);
  segment.word(0x2626, 120);
  // These words serve the closing hatch: frame 4 reads 304, and the legs row 100 of dir 0 makes it
  // 404.
  for (std::uint16_t frame = 0; frame <= 8; frame += 2) segment.word(0x2D22 + frame, 300 + frame);

  auto pose = [](std::uint16_t dir, std::uint16_t set, std::uint16_t frame, std::uint16_t extra, std::uint16_t raised,
                 std::uint16_t state, std::uint16_t carried) {
    PoseParams p;
    p.dir = dir;
    p.set = set;
    p.frame = frame;
    p.extra = extra;
    p.raised = raised;
    p.state = state;
    p.row_shift = carried;
    return p;
  };
  // In the last case extra 748 shifts both parts: body 6 + 748 + 2 = 756, legs 110 + 2 + 748 =
  // 860. The carried value 7 adds 18 more to the legs alone, giving 878; 0xFFFF in the other cases
  // adds nothing.
  const std::vector<OffsetCase> cases = {
      {"walking: frame steps the legs only", pose(2, 6, 4, 0, 0, 0, 0xFFFF), 8, 114},
      {"still set steps the body too", pose(0, 120, 2, 0, 0, 0, 0xFFFF), 122, 102},
      {"frame 0xFFFE counts as 0", pose(0, 120, 0xFFFE, 0, 0, 0, 0xFFFF), 120, 100},
      {"raised early action: body frame, legs 2", pose(4, 40, 6, 0, 1, 12, 0xFFFF), 50, 122},
      {"raised, 0xFFFE", pose(4, 40, 0xFFFE, 0, 1, 20, 0xFFFF), 44, 122},
      {"closing hatch: legs from the closing table", pose(0, 60, 4, 0, 1, 28, 0xFFFF), 60, 404},
      {"late action: no frame, legs 2", pose(2, 60, 4, 0, 1, 30, 0xFFFF), 62, 112},
      {"vantor 2's half and snowshoes", pose(2, 6, 2, 748, 0, 0, 7), 756, 878},
  };
  for (const OffsetCase& c : cases) {
    // Entries are rewritten for each case because index 122 is the body in one case and the legs
    // in others. The bases 0x1000 and 0x2000 make a mix-up of the two parts visible.
    segment.pose(c.body_index, static_cast<std::uint16_t>(0x1000 + c.body_index));
    segment.pose(c.legs_index, static_cast<std::uint16_t>(0x2000 + c.legs_index));
    const SpriteOffsets offsets = sprite_offsets(c.pose, segment.bytes);
    EXPECT_EQ(offsets.body, std::uint16_t(0x1000 + c.body_index + 0x7DC0)) << c.name;
    EXPECT_EQ(offsets.legs, std::uint16_t(0x2000 + c.legs_index + 0x7DC0)) << c.name;
  }
}

TEST(SpriteOffsets, SumsWrapInSixteenBitsAndTableEntriesOutsideAreAbsent) {
  PoseSegment segment;
  segment.pose(4, 0x9000);  // 0x9000 + 0x7DC0 wraps to 0x0DC0
  PoseParams p;
  p.set = 0xFFFE;  // set + extra + dir wraps to 4
  p.extra = 4;
  p.dir = 2;
  EXPECT_EQ(sprite_offsets(p, segment.bytes).body, std::uint16_t{0x0DC0});
  // The index becomes 0xDA00 + 2 = 0xDA02, and 0x2628 + 0xDA02 = 0x1002A. This address does not
  // wrap as the index sum does, so the offset is absent.
  p.set = 0xDA00;  // the pose table entry lies past the segment's end
  p.extra = 0;
  EXPECT_EQ(sprite_offsets(p, segment.bytes).body, std::nullopt);
}

struct PlacementCase {
  const char* name;
  std::uint16_t clip;
  std::uint16_t raised;
  std::uint16_t state;
  std::uint16_t set;
  // A placement is the row just below the part, then the number of its rows lost. Absent legs mean
  // that no legs are drawn.
  PartPlacement body;
  std::optional<PartPlacement> legs;
};

// With y 50 a standing body sits at 50 - 9 = 41 and moves down by clip until it reaches y; the
// rest is cut. Clip 12 would give 53, so the body stays at 50 and loses 3 rows. The legs stay at
// 50 and lose clip rows until, at 7, they are gone.
TEST(VantorPlacement, BodyStandsOnTheLegsAndBothSink) {
  const std::vector<PlacementCase> cases = {
      {"clip 0: body 9 rows up", 0, 0, 0, 6, {41, 0}, PartPlacement{50, 0}},
      {"clip 5: body 5 rows down, legs cut", 5, 0, 0, 6, {46, 0}, PartPlacement{50, 5}},
      {"clip 7: legs gone, body whole", 7, 0, 0, 6, {48, 0}, std::nullopt},
      {"clip 12: body loses 3 rows", 12, 0, 0, 6, {50, 3}, std::nullopt},
      {"set without legs", 0, 0, 0, 114, {41, 0}, std::nullopt},
      {"still set does not sink", 5, 0, 0, 126, {50, 0}, std::nullopt},
      {"raised state 12 sinks whole", 5, 1, 12, 6, {50, 5}, std::nullopt},
      {"raised state 20 sinks whole", 5, 1, 20, 6, {50, 5}, std::nullopt},
      {"raised other state stands", 5, 1, 3, 6, {50, 0}, std::nullopt},
      {"raised state 28 as standing, with legs", 5, 1, 28, 114, {46, 0}, PartPlacement{50, 5}},
  };
  for (const PlacementCase& c : cases) {
    PoseParams p;
    p.y = 50;
    p.clip = c.clip;
    p.raised = c.raised;
    p.state = c.state;
    p.set = c.set;
    EXPECT_EQ(body_placement(p), c.body) << c.name;
    EXPECT_EQ(legs_placement(p), c.legs) << c.name;
  }
}

// vantor.exe with one body and one legs sprite in bank 0x137A, and a segment whose pose
// table points at them.
struct BankFixture {
  Bytes exe = Bytes(0x20000, 0);
  PoseSegment segment;
  static constexpr std::uint16_t body_word = 0x0100;
  static constexpr std::uint16_t legs_word = 0x0200;

  BankFixture() {
    // Byte 0 is see-through; any other byte is drawn as itself.
    segment.bytes[0x70C0] = 0xFF;
    // Starts at 1 because image byte 0 must stay 0 beside its mask 0xFF. The other masks stay 0,
    // so those bytes replace what is underneath.
    for (std::size_t b = 1; b < 256; ++b) segment.bytes[0x71C0 + b] = static_cast<std::uint8_t>(b);
    put_sprite(body_word, 2, 3, {0x01, 0x02, 0x03, 0x11, 0x12, 0x13});
    put_sprite(legs_word, 1, 3, {0x21, 0x00, 0x23});
    segment.pose(6, body_word);  // set 6, dir 0
    segment.word(0x2622, 40);    // legs row of dir 0
    segment.pose(40, legs_word);
    vantor(0, 0x137A, 6, 20, 30);
  }
  // The plane must hold height * width bytes, row by row, after the two header bytes. The sum with
  // 0x7DC0 wraps to 16 bits before the bank's file offset is added, as in the offsets under test.
  void put_sprite(std::uint16_t word, std::uint8_t height, std::uint8_t width, const Bytes& plane) {
    const std::size_t at = bank_one_file_offset + static_cast<std::uint16_t>(word + 0x7DC0);
    exe[at] = height;
    exe[at + 1] = width;
    std::copy(plane.begin(), plane.end(), exe.begin() + static_cast<std::ptrdiff_t>(at + 2));
  }
  // Each property is an array of words with one entry per vantor, hence the step of 2. Words not
  // set here, such as the mirror flag at 0x2F14, keep their zero.
  void vantor(std::size_t i, std::uint16_t bank, std::uint16_t set, std::uint16_t x, std::uint16_t y) {
    segment.word(0x327B + 2 * i, bank);
    segment.word(0x2EF8 + 2 * i, set);
    segment.word(0x329B + 2 * i, x);
    segment.word(0x3297 + 2 * i, y);
  }
};

std::uint8_t at(const Strip& strip, std::size_t row, std::size_t column) {
  return strip[row * strip_row_bytes + column];
}

// The column is the vantor's x less the viewer's map_x: 20 - 10 = 10. With y 30 the single legs
// row is 29, and the body ends below row 20, since 30 - 9 = 21.
TEST(DrawVantor, BodyAboveLegsThroughTheTranslationTables) {
  BankFixture game;
  game.segment.word(0x24A6, 10);  // the viewer's map_x
  Strip strip{};
  const VantorDrawResult result = draw_vantor(strip, game.exe, game.segment.bytes, 0, 0);
  EXPECT_TRUE(result.drawn);
  EXPECT_EQ(result.offsets.body, std::uint16_t{0x7EC0});
  EXPECT_EQ(result.offsets.legs, std::uint16_t{0x7FC0});
  // Legs end on row 29; the body's two rows end 9 rows higher.
  EXPECT_EQ(at(strip, 29, 10), 0x21);
  EXPECT_EQ(at(strip, 29, 11), 0x00);  // see-through byte
  EXPECT_EQ(at(strip, 29, 12), 0x23);
  EXPECT_EQ(at(strip, 19, 10), 0x01);
  EXPECT_EQ(at(strip, 20, 12), 0x13);
}

// The three columns stay 10..12, but the first sprite byte now lands on 12. The four pixels within
// each byte turn round too, so 0x01 becomes 0x40.
TEST(DrawVantor, MirroredSpriteRunsRightToLeftWithPixelsReversed) {
  BankFixture game;
  game.segment.word(0x2F14, 1);
  game.segment.word(0x24A6, 10);
  game.segment.word(0x329B, 20);
  Strip strip{};
  draw_vantor(strip, game.exe, game.segment.bytes, 0, 0);
  EXPECT_EQ(at(strip, 19, 12), reverse_pixels(0x01));
  EXPECT_EQ(at(strip, 19, 10), reverse_pixels(0x03));
  EXPECT_EQ(at(strip, 29, 12), reverse_pixels(0x21));
}

TEST(DrawVantor, ClipsAtTheViewEdges) {
  BankFixture game;
  // The sprite starts at column 20 - 22 = -2, so two bytes of each row fall away and the third
  // lands on column 0.
  game.segment.word(0x24A6, 22);  // vantor at map_x - 2
  Strip strip{};
  EXPECT_TRUE(draw_vantor(strip, game.exe, game.segment.bytes, 0, 0).drawn);
  Strip expected{};
  expected[19 * strip_row_bytes] = 0x03;
  expected[20 * strip_row_bytes] = 0x13;
  expected[29 * strip_row_bytes] = 0x23;
  EXPECT_EQ(strip, expected);

  game.segment.word(0x24A6, 0);
  // Column 44 is the first one past the 44-byte strip row, so no byte may spill into the next row.
  game.segment.word(0x329B, 44);
  Strip beyond{};
  draw_vantor(beyond, game.exe, game.segment.bytes, 0, 0);
  EXPECT_EQ(beyond, Strip{});
}

TEST(DrawVantor, NothingWithoutABankOrWhenOutOfTheRound) {
  struct Case {
    const char* name;
    std::uint16_t bank;
    std::uint16_t drawability;
    std::size_t exe_size;
    bool drawn;
  };
  // Bank 0x16CA lies 0x350 paragraphs after 0x137A, which puts it at 0x39A0 + 0x3500 = 0x6EA0 in
  // the file. Both short files end 0x4000 bytes into their bank, before the body sprite at 0x7EC0.
  const std::vector<Case> cases = {
      {"bank 0x137A", 0x137A, 0, 0x20000, true},
      {"freezing still drawn", 0x137A, 1, 0x20000, true},
      {"frozen or out", 0x137A, 2, 0x20000, false},
      {"bank never set", 0, 0, 0x20000, false},
      {"other bank, file too short for it", 0x16CA, 0, 0x6EA0 + 0x4000, false},
      {"file too short for bank 0x137A", 0x137A, 0, 0x39A0 + 0x4000, false},
  };
  for (const Case& c : cases) {
    BankFixture game;
    game.exe.resize(c.exe_size);
    game.segment.word(0x327B, c.bank);
    game.segment.word(0x2F64, c.drawability);
    Strip strip{};
    const VantorDrawResult result = draw_vantor(strip, game.exe, game.segment.bytes, 0, 0);
    EXPECT_EQ(result.drawn, c.drawn) << c.name;
    EXPECT_EQ(strip != Strip{}, c.drawn) << c.name;
  }
}

// Puts every vantor on the same spot, so a test must move or blank one to tell their markers
// apart.
RoundState marker_round(std::int32_t y, bool mirror, std::size_t players) {
  RoundState state;
  state.players = static_cast<std::uint32_t>(players);
  for (VantorState& v : state.vantors) {
    v.x = from_units(10);
    v.y = from_units(y);
    v.mirror = mirror;
  }
  return state;
}

TEST(DrawMarkers, BarUpToTheFeetAndATipOnTheFacingSide) {
  struct Case {
    const char* name;
    std::int32_t y;
    bool mirror;
    std::size_t top;
    std::size_t bottom;  // last bar row
    std::size_t tip_column;
  };
  // The bar is 24 rows high and ends on row y - 1, cut to the strip's rows 0..57. For y 70 it
  // would cover 46..69 and stops at 57; for y 10 it would begin at -14 and starts at 0. The tip
  // sits on the first visible row, even when the bar's top is cut off.
  const std::vector<Case> cases = {
      {"y 10: rows 0..9", 10, false, 0, 9, 12},
      {"y 70: rows 46..57", 70, false, 46, 57, 12},
      {"facing left", 30, true, 6, 29, 9},
  };
  for (const Case& c : cases) {
    Strip strip;
    // The fill differs from both bar bytes, 0xAA and 0x00, so a stray write of either shows up.
    strip.fill(0xFF);
    draw_markers(strip, marker_round(c.y, c.mirror, 1), 0);
    Strip expected;
    expected.fill(0xFF);
    for (std::size_t row = c.top; row <= c.bottom; ++row) {
      expected[row * strip_row_bytes + 10] = 0xAA;
      expected[row * strip_row_bytes + 11] = 0x00;
    }
    expected[c.top * strip_row_bytes + c.tip_column] = 0xAA;
    EXPECT_EQ(strip, expected) << c.name;
  }
}

TEST(DrawMarkers, SecondVantorIsDarkAndOnlyOnTheSameScreenInView) {
  RoundState state = marker_round(10, false, 2);
  state.vantors[0].screen = 2;  // vantor 0 elsewhere; only vantor 1's own marker in its view
  Strip strip;
  strip.fill(0xFF);
  draw_markers(strip, state, 1);
  EXPECT_EQ(at(strip, 5, 10), 0x00);
  EXPECT_EQ(at(strip, 5, 11), 0xAA);
  EXPECT_EQ(at(strip, 0, 12), 0x00);

  state.vantors[1].blank = true;  // a visitor's own view shows no markers
  Strip none;
  none.fill(0xFF);
  draw_markers(none, state, 1);
  EXPECT_EQ(none[0], 0xFF);
  EXPECT_EQ(none[5 * strip_row_bytes + 10], 0xFF);

  state.vantors[1].blank = false;
  // The bar's second column and the tip would still fall on columns 0 and 1, yet nothing is drawn:
  // a marker whose first column is out of view is dropped whole, unlike a sprite, which is cut.
  state.vantors[1].map_x = 11;  // column 10 is left of the view
  Strip left;
  left.fill(0xFF);
  draw_markers(left, state, 1);
  Strip untouched;
  untouched.fill(0xFF);
  EXPECT_EQ(left, untouched);
}

}  // namespace
}  // namespace nivolt
