/*
 * Checks the glyph lookup, the box drawing and the line wrapping of the overlay by calling them
 * directly, with no window. The drawing tests fill a 320x200 picture of three bytes a pixel with a
 * known value, draw into it and look at the bytes afterwards. The box coordinates are worked out
 * here from the glyph size, so a change of margin, border or centring must be carried into them.
 */
#include "frontend/overlay.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "render/frame.hpp"

namespace nivolt {
namespace {

TEST(OverlayFont, SmallLettersShareTheCapitalsAndUnknownCharactersShowAsAQuestionMark) {
  EXPECT_EQ(glyph_rows('a'), glyph_rows('A'));
  EXPECT_EQ(glyph_rows('z'), glyph_rows('Z'));
  EXPECT_EQ(glyph_rows('~'), glyph_rows('?'));
  // Where char is signed this one is negative, so the lookup has to cope with values below 0 too.
  EXPECT_EQ(glyph_rows('\xe9'), glyph_rows('?'));
  EXPECT_NE(glyph_rows('0'), glyph_rows('O'));
  EXPECT_NE(glyph_rows('1'), glyph_rows('I'));
  EXPECT_EQ(glyph_rows(' '), (std::array<std::uint8_t, glyph_height>{}));
  // Every glyph of an address is there and distinct.
  const std::string address = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.:[]-";
  for (std::size_t i = 0; i < address.size(); ++i) {
    EXPECT_NE(glyph_rows(address[i]), glyph_rows('?')) << address[i];
    for (std::size_t j = i + 1; j < address.size(); ++j) EXPECT_NE(glyph_rows(address[i]), glyph_rows(address[j]));
  }
}

TEST(OverlayDrawing, DrawsACentredBoxWithTheTextAndLeavesTheRestOfThePicture) {
  std::vector<std::uint8_t> rgb(frame_pixels * 3, 7);
  draw_overlay(Overlay{.lines = {"I"}}, rgb);
  // One column of glyph: the box is 5 + 2 * 4 wide, 7 + 2 * 4 high, with a border round it.
  const int width = 13;
  const int height = 15;
  // (320 - 13) / 2 = 153 and, below, (200 - 15) / 2 = 92, both rounded down; the glyph then starts
  // 4 pixels in, at (157, 96).
  const int left = (320 - width) / 2;
  const int top = (200 - height) / 2;
  const auto pixel = [&](int x, int y) { return rgb[(static_cast<std::size_t>(y) * 320 + x) * 3]; };
  EXPECT_EQ(pixel(left - 2, top), 7) << "outside the box";
  EXPECT_EQ(pixel(left - 1, top), 0x55) << "the border";
  EXPECT_EQ(pixel(left, top), 0x10) << "the paper";
  // 'I' has its top row .###. : ink at columns 1..3 of the glyph.
  EXPECT_EQ(pixel(left + 4 + 1, top + 4), 0xff);
  EXPECT_EQ(pixel(left + 4, top + 4), 0x10);
  EXPECT_EQ(pixel(0, 0), 7);
  EXPECT_EQ(pixel(319, 199), 7);

  std::vector<std::uint8_t> untouched(frame_pixels * 3, 7);
  draw_overlay(Overlay{}, untouched);
  EXPECT_TRUE(std::ranges::all_of(untouched, [](std::uint8_t b) { return b == 7; }));
}

TEST(OverlayDrawing, TooManyOrTooLongLinesStayInsideThePicture) {
  std::vector<std::uint8_t> rgb(frame_pixels * 3, 0);
  Overlay crowded;
  // 200 glyphs of 5 pixels need 1000 of the 320 columns and 40 rows of 7 need 280 of the 200
  // lines, so the text overflows both ways.
  crowded.lines.assign(40, std::string(200, 'W'));
  draw_overlay(crowded, rgb);  // nothing written outside the buffer (the sanitizers would say)
  EXPECT_EQ(rgb.size(), frame_pixels * 3);
}

TEST(OverlayText, WrapsAtSpacesAndCutsWordsLongerThanALine) {
  EXPECT_EQ(wrap_overlay_text("short"), std::vector<std::string>{"short"});
  EXPECT_EQ(wrap_overlay_text(""), std::vector<std::string>{""});
  const auto lines = wrap_overlay_text(
      "the two copies of the game differ: TRAP.PIC is not the same file on both machines");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "the two copies of the game differ: TRAP.PIC is not");
  EXPECT_EQ(lines[1], "the same file on both machines");
  // A line holds 50 characters, so 120 are cut into 50 + 50 + 20.
  const auto long_word = wrap_overlay_text(std::string(120, 'x'));
  ASSERT_EQ(long_word.size(), 3u);
  EXPECT_EQ(long_word[0].size(), overlay_columns);
  EXPECT_EQ(long_word[2].size(), 20u);
}

}  // namespace
}  // namespace nivolt
