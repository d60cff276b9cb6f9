// Drawing a slot: moves, the mask over the title, clipping and the one-pixel shift.

#include "intro/intro_draw.hpp"

#include <gtest/gtest.h>

#include "intro/intro_fixture.hpp"

namespace nivolt {
namespace {

using intro_test::screen_row;

constexpr std::uint16_t kFrameAt = 0x8000;  // free bytes of the working copy for test records
constexpr std::uint16_t kMaskAt = 0x8100;

// A scene at its first picture with slot 4 showing a 2-row, 2-byte frame of its own, masked or not.
struct DrawFixture {
  IntroState state = intro_test::sandbox_state();
  std::size_t slot4 = 0;

  explicit DrawFixture(bool with_mask) {
    seek_intro(state, 1);
    put_record(kFrameAt, 2, 2, {0xFF, 0xFF, 0xAA, 0xAA});
    put_record(kMaskAt, 2, 2, {0xF0, 0x0F, 0x00, 0xFF});
    set_intro_word(state, intro_at::frame_table + 2 * 4, kFrameAt);
    set_intro_word(state, intro_at::mask_table, kMaskAt);
    register_object(state, 4, 4, with_mask ? 0 : 255, false, 60, 61, 40, 47);
    slot4 = *slot_record(state, 4);
  }
  void put_record(std::uint16_t at, std::uint16_t rows, std::uint16_t width,
                  std::initializer_list<std::uint8_t> bytes) {
    set_intro_word(state, at, rows);
    set_intro_word(state, at + 2u, width);
    std::size_t i = at + 4u;
    for (const std::uint8_t b : bytes) set_intro_byte(state, i++, b);
  }
  std::uint8_t title(int row, int column) const {
    return intro_test::sandbox_files().title.at(static_cast<std::size_t>(row) * 80 + column);
  }
  std::int16_t box(int word) const { return static_cast<std::int16_t>(intro_word(state, slot4 + 2u + 2u * word)); }
};

TEST(IntroDraw, TheMaskLetsTheTitleShowWhereItIsClear) {
  DrawFixture f(true);
  std::fill(f.state.screen.begin(), f.state.screen.end(), 0x00);
  draw_slot(f.state, 4, 0);
  // frame FF FF / AA AA, mask F0 0F / 00 FF, at rows 60..61, byte columns 10..11
  EXPECT_EQ(screen_row(f.state, 60)[10], (0xFF & 0xF0) | (f.title(60, 10) & 0x0F));
  EXPECT_EQ(screen_row(f.state, 60)[11], (0xFF & 0x0F) | (f.title(60, 11) & 0xF0));
  EXPECT_EQ(screen_row(f.state, 61)[10], f.title(61, 10));
  EXPECT_EQ(screen_row(f.state, 61)[11], 0xAA);
  EXPECT_EQ(screen_row(f.state, 60)[9], 0x00);
  EXPECT_EQ(screen_row(f.state, 62)[10], 0x00);
}

TEST(IntroDraw, WithoutAMaskTheFrameIsCopied) {
  DrawFixture f(false);
  draw_slot(f.state, 4, 0);
  EXPECT_EQ(screen_row(f.state, 60)[10], 0xFF);
  EXPECT_EQ(screen_row(f.state, 61)[11], 0xAA);
}

TEST(IntroDraw, DrawModesMoveThePlaceOrOnlyThePlace) {
  struct Case {
    std::uint8_t mode;
    std::int16_t top, bottom, left, right;
    bool drawn;
  };
  for (const Case& c :
       {Case{0x01, 59, 60, 40, 47, true}, Case{0x02, 61, 62, 40, 47, true}, Case{0x04, 60, 61, 36, 43, true},
        Case{0x08, 60, 61, 44, 51, true}, Case{0x09, 59, 60, 44, 51, true}, Case{0x03, 59, 60, 40, 47, true},
        Case{0x30, 150, 151, 200, 207, true}, Case{0x70, 150, 151, 200, 207, false}}) {
    DrawFixture f(false);
    set_intro_word(f.state, intro_at::box_top, 150);
    set_intro_word(f.state, intro_at::box_left, 203);  // placed at 200: whole bytes only
    const IntroScreen before = f.state.screen;
    draw_slot(f.state, 4, c.mode);
    EXPECT_EQ(f.box(0), c.top) << int{c.mode};
    EXPECT_EQ(f.box(1), c.bottom) << int{c.mode};
    EXPECT_EQ(f.box(2), c.left) << int{c.mode};
    EXPECT_EQ(f.box(3), c.right) << int{c.mode};
    EXPECT_EQ(f.state.screen != before, c.drawn) << int{c.mode};
    if (c.mode & 0x20) {
      EXPECT_EQ(intro_word(f.state, intro_at::box_left), 200);
    }
    if (c.drawn) {
      EXPECT_EQ(screen_row(f.state, c.top)[c.left / 4], 0xFF) << int{c.mode};
    }
  }
}

TEST(IntroDraw, TheBoxVariablesTakeTheDrawnPlaceAndTheFramesHeight) {
  DrawFixture f(false);
  register_object(f.state, 4, 4, 255, false, 60, 90, 40, 47);  // a box taller than its frame
  draw_slot(f.state, 4, 0x02);
  EXPECT_EQ(intro_word(f.state, intro_at::box_top), 61);
  EXPECT_EQ(intro_word(f.state, intro_at::box_bottom), 62);
  EXPECT_EQ(f.box(1), 91) << "the slot keeps its own box";
  EXPECT_EQ(intro_word(f.state, intro_at::copy_rows), 31);
  EXPECT_EQ(intro_word(f.state, intro_at::copy_width), 2);
}

TEST(IntroDraw, TheClipRectangleCutsRowsAndByteColumns) {
  DrawFixture f(false);
  set_clip(f.state, 61, 199, 44, 319);  // only row 61, only byte column 11
  std::fill(f.state.screen.begin(), f.state.screen.end(), 0x00);
  draw_slot(f.state, 4, 0);
  EXPECT_EQ(screen_row(f.state, 60), Bytes(80, 0));
  Bytes expected(80, 0);
  expected[11] = 0xAA;
  EXPECT_EQ(screen_row(f.state, 61), expected);

  set_clip(f.state, 0, 199, 100, 319);  // wholly outside
  const IntroScreen before = f.state.screen;
  draw_slot(f.state, 4, 0);
  EXPECT_EQ(f.state.screen, before);
}

TEST(IntroDraw, RowsBelowTheScreenAreSkipped) {
  DrawFixture f(false);
  register_object(f.state, 4, 4, 255, false, 199, 200, 0, 7);
  const IntroScreen before = f.state.screen;
  draw_slot(f.state, 4, 0);
  EXPECT_EQ(screen_row(f.state, 199)[0], 0xFF);
  const auto row_200 = static_cast<std::size_t>(screen_offset(200, 0));  // past the even rows' last
  EXPECT_EQ(f.state.screen[row_200], before[row_200]);
  EXPECT_EQ(f.state.screen[row_200 + 1], before[row_200 + 1]);
}

TEST(IntroDraw, ShiftingTakesEachBytesFirstPixelFromTheOriginalByteToItsRight) {
  struct Case {
    const char* what;
    Bytes data;
    std::size_t start, rows, width;
    Bytes shifted;
  };
  const Case cases[] = {
      // pixels 3 2 1 3 | 0 1 2 3  ->  3 3 2 1 | 0 0 1 2: byte 0's first pixel is byte 1's last
      {"one row", {0xE7, 0x1B}, 0, 1, 2, {0xF9, 0x06}},
      // byte 1 takes byte 2's last pixel as it was (2), not as byte 2 became (0)
      {"the original right neighbour", {0x00, 0x01, 0x02}, 0, 1, 3, {0x40, 0x80, 0x00}},
      // each row's last byte takes 0, not the first pixel of the next row; the fifth byte is no row's
      {"two rows", {0x03, 0x00, 0xFF, 0x03, 0xAB}, 0, 2, 2, {0x00, 0x00, 0xFF, 0x00, 0xAB}},
      // a row reaching past the end stops there, its last byte there taking 0
      {"past the end", {0xFF, 0xFF, 0xFF}, 1, 4, 4, {0xFF, 0xFF, 0x3F}},
  };
  for (const Case& c : cases) {
    Bytes data = c.data;
    shift_right_one_pixel(data, c.start, c.rows, c.width);
    EXPECT_EQ(data, c.shifted) << c.what;
  }
}

TEST(IntroDraw, ModeC0ShiftsTheFrameAndItsMaskWithoutDrawing) {
  DrawFixture f(true);
  const IntroScreen before = f.state.screen;
  draw_slot(f.state, 4, 0xC0);
  EXPECT_EQ(f.state.screen, before);
  // the slot's box is 2 rows of ((47 - 40) >> 2) + 1 = 2 bytes: frame FF FF / AA AA, mask F0 0F / 00 FF
  const auto record = [&](std::uint16_t at) {
    return Bytes{intro_byte(f.state, at + 4u), intro_byte(f.state, at + 5u), intro_byte(f.state, at + 6u),
                 intro_byte(f.state, at + 7u)};
  };
  EXPECT_EQ(record(kFrameAt), (Bytes{0xFF, 0x3F, 0xAA, 0x2A}));
  EXPECT_EQ(record(kMaskAt), (Bytes{0xFC, 0x03, 0xC0, 0x3F}));
}

TEST(IntroDraw, MissingFramesAndMasksDrawNothingOrUnmasked) {
  DrawFixture f(true);
  set_intro_word(f.state, intro_at::mask_table, 0xFFFF);
  std::fill(f.state.screen.begin(), f.state.screen.end(), 0x00);
  draw_slot(f.state, 4, 0);
  EXPECT_EQ(screen_row(f.state, 61)[10], 0xAA) << "no mask: the frame as it is";

  set_intro_word(f.state, intro_at::frame_table + 2 * 4, 0xFFFF);
  const IntroScreen before = f.state.screen;
  draw_slot(f.state, 4, 0x08);
  EXPECT_EQ(f.state.screen, before);
  EXPECT_EQ(f.box(2), 44) << "the move still happens";

  draw_slot(f.state, 10, 0x08);  // no such slot
  EXPECT_EQ(f.box(2), 44);
}

TEST(IntroDraw, RegisteringWithoutAFrameLeavesTheSlotEmpty) {
  DrawFixture f(false);
  register_object(f.state, 4, 15, 255, true, 0, 10, 0, 100);
  EXPECT_EQ(intro_word(f.state, f.slot4), 0);
  EXPECT_EQ(intro_byte(f.state, f.slot4 + 10), 15);
  EXPECT_EQ(intro_slot_count(f.state), 9);
}

}  // namespace
}  // namespace nivolt
