/*
 * Covers the round clock in both its forms: digits copied from pictures in a 64 KB segment, and
 * built-in digits drawn when those cannot be used. The first tests call each painter directly, and
 * the last ones go through paint_panels, which chooses between them. Fixture digits are solid
 * bytes that name their digit, so a painted frame can be read back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/round_state.hpp"
#include "render/chrome.hpp"
#include "render/chrome_fixture.hpp"

namespace nivolt {
namespace {

using testing::ChromeSegment;
using testing::packed_at;

// Ten words, one per digit, each the offset of that digit's picture.
constexpr std::size_t digit_table = 0x324F;

// Digit d's picture is 8 x 2 bytes of 0xD0 + d, so each painted byte names its digit.
ChromeSegment digits_segment() {
  ChromeSegment s;
  for (std::uint8_t d = 0; d < 10; ++d) {
    // A picture takes 2 header bytes and 16 of pixels, so steps of 0x20 keep the ten apart.
    const std::size_t at = 0x4000 + 0x20 * d;
    s.word(digit_table + 2 * d, static_cast<std::uint16_t>(at));
    s.solid(at, 8, 2, static_cast<std::uint8_t>(0xD0 + d));
  }
  return s;
}

// The digits are the tens and units of the minutes, then of the seconds.
struct ClockCase {
  std::uint32_t seconds;
  std::array<std::uint8_t, 4> digits;
};

class ChromeClockDigits : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ChromeClockDigits, ShowMinutesAndSecondsUpTo9959) {
  const ChromeSegment s = digits_segment();
  PackedFrame packed{};
  // No digit uses this byte, so whatever the clock leaves alone can be recognised.
  packed.fill(0x77);
  ASSERT_TRUE(paint_clock(packed, s.bytes, GetParam().seconds));
  // Byte columns, two per digit. The gap at 71 and 72 belongs to the colon.
  constexpr std::array<std::size_t, 4> columns{67, 69, 73, 75};
  for (std::size_t n = 0; n < 4; ++n) {
    // 754 seconds is 12:34, so the four places read 0xD1, 0xD2, 0xD3 and 0xD4.
    const std::uint8_t expected = 0xD0 + GetParam().digits[n];
    for (std::size_t row = 98; row <= 105; ++row) {
      EXPECT_EQ(packed_at(packed, row, columns[n]), expected) << "digit " << n << " row " << row;
      EXPECT_EQ(packed_at(packed, row, columns[n] + 1), expected) << "digit " << n << " row " << row;
    }
  }
  // The colon between the minutes and the seconds, and the rows around, stay as they were.
  EXPECT_EQ(packed_at(packed, 100, 71), 0x77);
  EXPECT_EQ(packed_at(packed, 100, 72), 0x77);
  EXPECT_EQ(packed_at(packed, 97, 67), 0x77);
  EXPECT_EQ(packed_at(packed, 106, 76), 0x77);
}

// 5999 is 99:59, the largest time shown; 6000 and 65535 must give the same digits.
INSTANTIATE_TEST_SUITE_P(Tables, ChromeClockDigits,
                         ::testing::Values(ClockCase{0, {0, 0, 0, 0}}, ClockCase{601, {1, 0, 0, 1}},
                                           ClockCase{754, {1, 2, 3, 4}}, ClockCase{5999, {9, 9, 5, 9}},
                                           ClockCase{6000, {9, 9, 5, 9}}, ClockCase{65535, {9, 9, 5, 9}}));

TEST(ChromeClock, StopsAtABadDigitPictureKeepingThoseBefore) {
  for (const auto& [rows, width] : {std::pair{8, 3}, std::pair{7, 2}, std::pair{0, 2}}) {
    ChromeSegment s = digits_segment();
    // Even the widest case, 2 + 24 bytes, ends before digit 1's picture at 0x4020, so only digit 0
    // is spoiled.
    s.solid(0x4000, static_cast<std::uint8_t>(rows), static_cast<std::uint8_t>(width), 0xD0);  // digit 0
    PackedFrame packed{};
    EXPECT_FALSE(paint_clock(packed, s.bytes, 601)) << rows << " x " << width;  // 10:01
    EXPECT_EQ(packed_at(packed, 98, 67), 0xD1);
    EXPECT_EQ(packed_at(packed, 98, 69), 0x00);
    // The last digit is a good 1, yet it stays unpainted: the clock stops at the first bad picture
    // and does not skip it.
    EXPECT_EQ(packed_at(packed, 98, 75), 0x00);
  }
}

TEST(ChromeClock, APictureRunningPastTheSegmentFails) {
  ChromeSegment s = digits_segment();
  s.word(digit_table, 0xFFF0);  // 2 + 16 bytes from 0xFFF0 end past 64 KB
  // A correct 8 x 2 header, so that only the picture's extent can be the reason for failing.
  s.byte(0xFFF0, 8);
  s.byte(0xFFF1, 2);
  PackedFrame packed{};
  EXPECT_FALSE(paint_clock(packed, s.bytes, 0));
}

// Lit pixels of the built-in digits as strings, for the frame rows 99..105.
std::array<std::string, 7> drawn_digit(const Frame& frame, std::size_t left) {
  std::array<std::string, 7> rows;
  for (std::size_t r = 0; r < 7; ++r) {
    // Index 0 is black, the colour the built-in digits are drawn in.
    for (std::size_t c = 0; c < 5; ++c) rows[r] += frame[(99 + r) * frame_width + left + c] == 0 ? 'X' : '.';
  }
  return rows;
}

TEST(ChromeFallbackClock, DrawsBlackDigitsOverTheFrame) {
  Frame frame{};
  // A background other than 0, so each black pixel found later must come from a digit.
  frame.fill(3);
  paint_fallback_clock(frame, 2 * 600 + 4 * 60 + 5 * 10 + 8);  // 24:58
  using Rows = std::array<std::string, 7>;
  // Left edges in pixels. They are the segment clock's byte columns times four: 67 x 4 = 268, 69 x
  // 4 = 276, and so on.
  const std::array<std::pair<std::size_t, Rows>, 4> expected{{
      {268, {".XXX.", "X...X", "....X", "..XX.", ".X...", "X....", "XXXXX"}},
      {276, {"..XX.", ".X.X.", "X..X.", "XXXXX", "...X.", "...X.", "...X."}},
      {292, {"XXXXX", "X....", "XXXX.", "....X", "....X", "X...X", ".XXX."}},
      {300, {".XXX.", "X...X", "X...X", ".XXX.", "X...X", "X...X", ".XXX."}},
  }};
  // Adds up the expected black pixels; equality with the whole frame's count rules out stray ones.
  std::size_t lit = 0;
  for (const auto& [left, rows] : expected) {
    EXPECT_EQ(drawn_digit(frame, left), rows) << "at column " << left;
    for (const std::string& row : rows) lit += static_cast<std::size_t>(std::count(row.begin(), row.end(), 'X'));
  }
  // Only lit pixels change: the rest of the frame keeps its colour.
  EXPECT_EQ(static_cast<std::size_t>(std::count(frame.begin(), frame.end(), 0)), lit);
}

TEST(ChromeFallbackClock, ShowsTheCappedTime) {
  Frame capped{};
  Frame limit{};
  paint_fallback_clock(capped, 100000);
  paint_fallback_clock(limit, 5999);
  EXPECT_EQ(capped, limit);
}

// The live segment travels in the state's objects, which is where paint_panels finds the digit
// pictures.
RoundState round_with(Bytes objects, std::uint16_t seconds) {
  RoundState state;
  state.objects = std::move(objects);
  state.clock_secs = seconds;
  state.rules.items_ui = false;
  return state;
}

TEST(ChromePanels, ClockFallsBackWhenTheLiveSegmentIsShortOrItsDigitsFail) {
  Frame reference{};
  reference.fill(1);
  paint_fallback_clock(reference, 601);

  Frame short_segment{};
  short_segment.fill(1);
  // Half a segment. Comparing whole frames also shows that no other panel painted anything.
  paint_panels(short_segment, round_with(Bytes(0x8000, 0), 601));
  EXPECT_EQ(short_segment, reference);

  // The first digit is copied from its picture, then digit 0 fails: the built-in digits go
  // over the copied one.
  ChromeSegment s = digits_segment();
  // Time 601 is 10:01, so the 1 is copied before the three-byte-wide 0 is refused.
  s.solid(0x4000, 8, 3, 0xD0);
  Frame failed{};
  failed.fill(1);
  paint_panels(failed, round_with(s.bytes, 601));
  // Packs four pixels to a byte, so that the copied digit can be read by its byte.
  const PackedFrame packed = pack_frame(failed);
  EXPECT_EQ(packed_at(packed, 98, 67), 0xD1);  // row 98 is above the built-in digits
  // The top of the built-in 1 is lit in its third pixel.
  EXPECT_EQ(failed[99 * frame_width + 268 + 2], 0);
  EXPECT_EQ(failed[99 * frame_width + 277], 0);  // a built-in 0 in the second place
}

TEST(ChromePanels, ClockFromTheSegmentLeavesNoBuiltInDigits) {
  const ChromeSegment s = digits_segment();
  Frame frame{};
  frame.fill(1);
  paint_panels(frame, round_with(s.bytes, 0));
  const PackedFrame packed = pack_frame(frame);
  // Rows 99 and 105 are the first and last that built-in digits would cover; whole picture bytes
  // there mean none were drawn on top.
  EXPECT_EQ(packed_at(packed, 99, 67), 0xD0);
  EXPECT_EQ(packed_at(packed, 105, 76), 0xD0);
}

}  // namespace
}  // namespace nivolt
