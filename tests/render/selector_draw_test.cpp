// The setup selector's screen: which state shows the cursor, where each zone's rectangle goes,
// the island picture's clipping, the option pictures' kinds, and the inputs it refuses.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "frontend/selector_state.hpp"
#include "frontend/selector_view.hpp"
#include "render/selector_draw.hpp"
#include "render/selector_fixture.hpp"
#include "render/selector_strip.hpp"

namespace nivolt {
namespace {

using testing::Box;
using testing::difference_box;
using testing::sandbox_selector_inputs;

Frame draw(const SelectorInputs& inputs, const SelectorView& view) {
  auto frame = draw_selector(inputs, view);
  EXPECT_TRUE(frame);
  return frame ? *frame : Frame{};
}

TEST(SelectorView, TheCursorIsHiddenOnlyWhileTheSelectorIsUntouched) {
  struct Case {
    const char* name;
    SelectorState state;
    bool shown;
  };
  const Case cases[] = {
      {"default", {}, false},
      {"idle time only", {.panel_frames = 500}, false},
      {"cursor moved", {.cursor_zone = zone_launch}, true},
      {"island chosen, cursor on the island", {.island = 3}, true},
      {"launch site", {.launch_show = true}, true},
      {"two players", {.two_players = true}, true},
      {"difficulty", {.difficulty = 4}, true},
      {"GO! pressed", {.cursor_zone = zone_go, .started = true}, true},
      {"demo", {.demo = true}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(selector_view(c.state).cursor_shown, c.shown) << c.name;

  const SelectorView view = selector_view(
      {.island = 5, .launch_show = true, .two_players = true, .difficulty = 2, .cursor_zone = zone_difficulty});
  EXPECT_EQ(view, (SelectorView{.island = 5,
                                .launch = 1,
                                .two_players = true,
                                .difficulty = 2,
                                .cursor_shown = true,
                                .cursor_zone = zone_difficulty}));
}

TEST(SelectorDraw, TheDefaultStateHasNoRectangleAndOnlyTheFirstVantor) {
  const SelectorInputs& inputs = sandbox_selector_inputs();
  const auto drawn = draw_selector(inputs, SelectorState{});
  ASSERT_TRUE(drawn);
  EXPECT_EQ(*drawn, draw(inputs, SelectorView{}));
  // The second vantor changes only its own place in the lower window: bytes 6..13 from row 16.
  const auto second = difference_box(*drawn, draw(inputs, SelectorView{.two_players = true}));
  ASSERT_TRUE(second);
  EXPECT_GE(second->left, 80u + 4 * 6);
  EXPECT_LE(second->right, 80u + 4 * 14 - 1);
  EXPECT_GE(second->top, 118u + 16);
  EXPECT_LE(second->bottom, 118u + 43);
}

// Each zone gets a rectangle of its own in the table; it must appear exactly there, zone 0 in
// the upper window and the others in the lower one, and nowhere else.
TEST(SelectorDraw, ZoneZeroIsFramedInTheUpperWindowAndTheOthersInTheLower) {
  SelectorInputs inputs = sandbox_selector_inputs();
  struct Case {
    std::uint8_t zone, width, top, height, left;
    std::size_t window_top;
  };
  const Case cases[] = {
      // Each lies on the plain fill of its window, clear of the pictures, so every edge pixel changes.
      {0, 5, 2, 7, 3, testing::upper_window_top},   {2, 6, 4, 9, 10, testing::lower_window_top},
      {4, 4, 46, 5, 0, testing::lower_window_top},  {6, 3, 40, 10, 30, testing::lower_window_top},
      {8, 4, 48, 6, 30, testing::lower_window_top},
  };
  for (const Case& c : cases) testing::plant_zone(inputs, c.zone, c.width, c.top, c.height, c.left);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "zone " << int{c.zone});
    const SelectorView hidden{.island = 2, .cursor_zone = c.zone};
    SelectorView shown = hidden;
    shown.cursor_shown = true;
    const Frame with = draw(inputs, shown);
    const auto box = difference_box(draw(inputs, hidden), with);
    ASSERT_TRUE(box);
    const std::size_t left = testing::window_left + 4u * c.left;
    EXPECT_EQ(*box, (Box{c.window_top + c.top, left, c.window_top + c.top + c.height - 1, left + 4u * c.width - 1}));
    // The edges are black: whole bytes on top, one pixel at each side below.
    for (std::size_t x = box->left; x <= box->right; ++x) EXPECT_EQ(with[box->top * frame_width + x], 0) << x;
    EXPECT_EQ(with[(box->top + 1) * frame_width + box->left], 0);
    EXPECT_EQ(with[(box->top + 1) * frame_width + box->right], 0);
  }
}

TEST(SelectorStrip, TheCursorRectangleKeepsAllButTheOuterPixelsOfItsSides) {
  Strip strip;
  strip.fill(0xFF);
  draw_cursor_rect(strip, CursorRect{.width = 3, .top = 1, .height = 4, .left = 2});
  auto at = [&](int row, int column) { return strip[static_cast<std::size_t>(row) * strip_row_bytes + column]; };
  for (int column = 2; column <= 4; ++column) {
    EXPECT_EQ(at(1, column), 0x00);
    EXPECT_EQ(at(4, column), 0x00);
  }
  for (int row = 2; row <= 3; ++row) {
    EXPECT_EQ(at(row, 2), 0x3F);
    EXPECT_EQ(at(row, 3), 0xFF);
    EXPECT_EQ(at(row, 4), 0xFC);
  }
  EXPECT_EQ(at(0, 2), 0xFF);
  EXPECT_EQ(at(5, 2), 0xFF);
  EXPECT_EQ(at(2, 1), 0xFF);
  EXPECT_EQ(at(2, 5), 0xFF);
}

TEST(SelectorStrip, ARectangleReachingPastTheStripIsCutAtItsEdges) {
  Strip strip;
  strip.fill(0xFF);
  draw_cursor_rect(strip, CursorRect{.width = 10, .top = 50, .height = 20, .left = -2});
  Strip expected;
  expected.fill(0xFF);
  for (int column = 0; column < 8; ++column) expected[50 * strip_row_bytes + column] = 0x00;
  for (int row = 51; row < 58; ++row) expected[static_cast<std::size_t>(row) * strip_row_bytes + 7] = 0xFC;
  EXPECT_EQ(strip, expected);
}

// A picture of 60 rows and 40 bytes whose every byte tells its own row and column.
void plant_big_island(SelectorInputs& inputs, std::size_t at) {
  inputs.segment[at] = 60;
  inputs.segment[at + 1] = 40;
  for (std::size_t m = 0; m < 60; ++m) {
    for (std::size_t k = 0; k < 40; ++k) inputs.segment[at + 2 + m * 40 + k] = static_cast<std::uint8_t>(m * 4 + k);
  }
}

TEST(SelectorStrip, AnIslandPictureTooTallLosesItsTopAndTooWideItsRight) {
  SelectorInputs inputs = sandbox_selector_inputs();
  plant_big_island(inputs, testing::spare_bytes);
  Strip strip;
  strip.fill(0x55);
  ASSERT_TRUE(paint_island_picture(strip, inputs.segment, testing::spare_bytes));
  Strip expected;
  expected.fill(0x55);
  // Picture row m lands on strip row m - 9 (its last on row 50); byte k on column 11 + k.
  for (std::size_t m = 9; m < 60; ++m) {
    for (std::size_t k = 0; k < 33; ++k) {
      expected[(m - 9) * strip_row_bytes + 11 + k] = static_cast<std::uint8_t>(m * 4 + k);
    }
  }
  EXPECT_EQ(strip, expected);

  // The same picture through the table, in the upper window.
  write_u16(inputs.segment, testing::island_picture_table + 2 * 6, testing::spare_bytes);
  const Frame frame = draw(inputs, SelectorView{.island = 6});
  const PackedFrame packed = pack_frame(frame);
  EXPECT_EQ(packed[10 * packed_row_bytes + 20 + 11], 9 * 4);                                   // row 9, byte 0
  EXPECT_EQ(packed[60 * packed_row_bytes + 20 + 43], static_cast<std::uint8_t>(59 * 4 + 32));  // row 59, byte 32
  EXPECT_EQ(packed[61 * packed_row_bytes + 20 + 11], 0x55);  // below the picture: the fill
}

TEST(SelectorStrip, TranslatedPicturesTakeMaskAndImageFromTheTablesAndMirrorWholly) {
  Bytes segment(0x10000, 0);
  // Byte b masks with b ^ 0xFF and draws b & 0xF0.
  for (int b = 0; b < 256; ++b) {
    segment[0x70C0 + b] = static_cast<std::uint8_t>(b ^ 0xFF);
    segment[0x71C0 + b] = static_cast<std::uint8_t>(b & 0xF0);
  }
  const std::size_t at = 0x8000;
  segment[at] = 1;
  segment[at + 1] = 2;
  segment[at + 2] = 0x1B;  // pixels 0, 1, 2, 3
  segment[at + 3] = 0xC0;
  const auto sprite = read_translated_sprite(segment, at);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->mask, (Bytes{0xE4, 0x3F}));
  EXPECT_EQ(sprite->image, (Bytes{0x10, 0xC0}));

  Strip plain{};
  ASSERT_TRUE(paint_option_picture(plain, segment, at, OptionPicture::translated, 3, 5));
  EXPECT_EQ(plain[4 * strip_row_bytes + 3], 0x10);
  EXPECT_EQ(plain[4 * strip_row_bytes + 4], 0xC0);
  Strip mirrored{};
  ASSERT_TRUE(paint_option_picture(mirrored, segment, at, OptionPicture::translated_mirrored, 3, 5));
  EXPECT_EQ(mirrored[4 * strip_row_bytes + 3], 0x03);  // 0xC0 with its pixels reversed
  EXPECT_EQ(mirrored[4 * strip_row_bytes + 4], 0x04);  // 0x10 reversed
}

TEST(SelectorStrip, PicturesFailingTheirHeaderCheckAreLeftOut) {
  Bytes segment(0x10000, 0);
  struct Case {
    std::uint8_t height, width;
  };
  for (const Case c : {Case{0, 4}, Case{4, 0}, Case{65, 1}, Case{1, 33}}) {
    segment[0x8000] = c.height;
    segment[0x8001] = c.width;
    for (const OptionPicture kind :
         {OptionPicture::masked, OptionPicture::translated, OptionPicture::translated_mirrored}) {
      Strip strip{};
      EXPECT_FALSE(paint_option_picture(strip, segment, 0x8000, kind, 0, 10)) << int{c.height} << "x" << int{c.width};
      EXPECT_EQ(strip, Strip{});
    }
  }
  // One running past the end of the segment.
  segment[0xFFFE] = 2;
  segment[0xFFFF] = 2;
  Strip strip{};
  EXPECT_FALSE(paint_option_picture(strip, segment, 0xFFFE, OptionPicture::translated, 0, 10));
  EXPECT_FALSE(paint_island_picture(strip, segment, 0xFFFE));
}

TEST(SelectorDraw, AMissingOptionPictureLeavesTheRestOfTheScreen) {
  SelectorInputs inputs = sandbox_selector_inputs();
  const Frame before = draw(inputs, SelectorView{});
  write_u16(inputs.segment, testing::difficulty_picture_table, 0xFFFF);  // header past the end
  const auto after = draw_selector(inputs, SelectorView{});
  ASSERT_TRUE(after);
  const auto box = difference_box(before, *after);
  ASSERT_TRUE(box);
  // Only the difficulty digit's place (bytes 38.. of the lower window, above row 36) changed.
  EXPECT_GE(box->left, 80u + 4 * 38);
  EXPECT_GE(box->top, 118u);
  EXPECT_LE(box->bottom, 118u + 35);
}

TEST(SelectorDraw, RefusesInputsAndStatesItCannotDrawWhole) {
  const SelectorInputs& good = sandbox_selector_inputs();
  struct Case {
    const char* name;
    SelectorInputs inputs;
    SelectorView view;
  };
  SelectorInputs short_trap = good;
  short_trap.trap.resize(16191);
  SelectorInputs short_segment = good;
  short_segment.segment.resize(0x3000);
  SelectorInputs broken_digit = good;
  const std::uint16_t digit0 = *read_u16(good.segment, testing::clock_digit_table);
  broken_digit.segment[digit0] = 7;  // a clock digit must be 8 rows high

  const Case cases[] = {
      {"TRAP.PIC shorter than both banks", short_trap, {}},
      {"segment too short for the panels", short_segment, {}},
      {"a clock digit of the wrong size", broken_digit, {}},
      {"island beyond any table", good, {.island = 40000}},
      {"island beyond a 16-bit index", good, {.island = std::uint64_t{1} << 40}},
      {"difficulty beyond the segment", good, {.difficulty = 0x8000}},
  };
  for (const Case& c : cases) EXPECT_FALSE(draw_selector(c.inputs, c.view)) << c.name;
  EXPECT_TRUE(draw_selector(good, SelectorView{.cursor_shown = true, .cursor_zone = 8}));
}

// Whatever the bytes, drawing ends with a frame or nothing; it never reads outside its inputs
// (the sanitizer build checks that).
TEST(SelectorDraw, RandomSegmentsAndPicturesNeverCrashIt) {
  for (const std::uint32_t seed : {1u, 2u, 3u, 20261215u, 0xDEADBEEFu}) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    SelectorInputs inputs{Bytes(0x10000), Bytes(16192)};
    for (auto& b : inputs.segment) b = static_cast<std::uint8_t>(byte(random));
    for (auto& b : inputs.trap) b = static_cast<std::uint8_t>(byte(random));
    for (std::uint8_t zone = 0; zone <= 8; zone += 2) {
      const SelectorView view{.island = zone / 2u,
                              .launch = static_cast<std::uint16_t>(zone % 4 / 2),
                              .two_players = true,
                              .difficulty = zone / 2u,
                              .cursor_shown = true,
                              .cursor_zone = zone};
      const auto frame = draw_selector(inputs, view);
      if (frame) {
        for (std::uint8_t pixel : *frame) ASSERT_LE(pixel, 3);
      }
    }
  }
}

}  // namespace
}  // namespace nivolt
