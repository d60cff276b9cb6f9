#include <gtest/gtest.h>

#include <cstdint>

#include "render/chrome.hpp"
#include "render/chrome_fixture.hpp"

namespace nivolt {
namespace {

using testing::ChromeSegment;
using testing::packed_at;

constexpr std::uint8_t a_even = 0xA0, a_odd = 0xA1, b_even = 0xB0, b_odd = 0xB1;

// Fill patterns that replace the meter's bytes, and a background whose row r reads r, so
// each meter row tells which picture it came from.
ChromeSegment meter_segment() {
  ChromeSegment s;
  s.picture(0x15EE, 2, 3, {Bytes(6, 0x00), {a_even, a_even, a_even, a_odd, a_odd, a_odd}});
  s.picture(0x15FC, 2, 3, {Bytes(6, 0x00), {b_even, b_even, b_even, b_odd, b_odd, b_odd}});
  Bytes background;
  for (std::uint8_t r = 0; r < 60; ++r) background.insert(background.end(), 3, r);
  s.picture(0x160A, 60, 3, {background});
  s.word(0x2F5C, 100);  // player 0's meter top
  s.word(0x2F5E, 20);   // player 1's
  return s;
}

struct MeterCase {
  std::int16_t heat;
  int filled_rows;  // rows 0.. drawn with pattern A
  bool empty_part;  // rows after the bare row drawn with pattern B
};

class ChromeHeatMeter : public ::testing::TestWithParam<MeterCase> {};

TEST_P(ChromeHeatMeter, FillsUpToTheHeatLeavingOneBareRow) {
  const MeterCase c = GetParam();
  PackedFrame packed{};
  ASSERT_TRUE(paint_heat_meter(packed, meter_segment().bytes, 0, c.heat));
  for (int r = 0; r < 60; ++r) {
    std::uint8_t expected = static_cast<std::uint8_t>(r);
    if (r < c.filled_rows) expected = r % 2 == 0 ? a_even : a_odd;
    if (r > c.filled_rows && c.empty_part) expected = r % 2 == 0 ? b_odd : b_even;  // B starts with its odd row
    for (std::size_t col = 14; col <= 16; ++col) {
      ASSERT_EQ(packed_at(packed, 100 + r, col), expected) << "heat " << c.heat << " meter row " << r;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, ChromeHeatMeter,
                         ::testing::Values(MeterCase{0, 0, true}, MeterCase{1, 0, true}, MeterCase{2, 0, true},
                                           MeterCase{3, 0, true}, MeterCase{-1, 0, true}, MeterCase{4, 1, true},
                                           MeterCase{10, 7, true}, MeterCase{61, 58, true}, MeterCase{62, 59, false},
                                           MeterCase{63, 59, false}, MeterCase{200, 59, false}));

TEST(ChromeHeatMeterPaint, PatternsAreMaskedOverTheBackground) {
  ChromeSegment s = meter_segment();
  s.picture(0x15EE, 2, 3, {Bytes(6, 0xF0), Bytes(6, 0x05)});
  s.picture(0x160A, 60, 3, {Bytes(180, 0x3C)});
  PackedFrame packed{};
  ASSERT_TRUE(paint_heat_meter(packed, s.bytes, 0, 63));
  EXPECT_EQ(packed_at(packed, 100, 14), 0x35);  // (0xF0 & 0x3C) | 0x05
  EXPECT_EQ(packed_at(packed, 159, 14), 0x3C);
}

TEST(ChromeHeatMeterPaint, OnlyColumns14To16OfTheMetersRowsChange) {
  PackedFrame packed{};
  packed.fill(0x99);
  ASSERT_TRUE(paint_heat_meter(packed, meter_segment().bytes, 1, 30));
  EXPECT_EQ(packed_at(packed, 19, 14), 0x99);
  EXPECT_EQ(packed_at(packed, 80, 14), 0x99);
  EXPECT_EQ(packed_at(packed, 20, 13), 0x99);
  EXPECT_EQ(packed_at(packed, 20, 17), 0x99);
  EXPECT_EQ(packed_at(packed, 20, 14), a_even);
  EXPECT_EQ(packed_at(packed, 79, 16), b_even);  // meter row 59 takes B's first row
}

TEST(ChromeHeatMeterPaint, RowsOutsideTheFrameAreDropped) {
  ChromeSegment s = meter_segment();
  s.word(0x2F5C, 0xFFFB);  // five rows above the frame
  s.word(0x2F5E, 180);
  PackedFrame packed{};
  ASSERT_TRUE(paint_heat_meter(packed, s.bytes, 0, 0));
  EXPECT_EQ(packed_at(packed, 0, 14), b_even);   // meter row 5
  EXPECT_EQ(packed_at(packed, 54, 14), b_even);  // meter row 59
  EXPECT_EQ(packed_at(packed, 55, 14), 0x00);
  ASSERT_TRUE(paint_heat_meter(packed, s.bytes, 1, 0));
  EXPECT_EQ(packed_at(packed, 199, 14), b_even);  // meter row 19
}

TEST(ChromeHeatMeterPaint, WrongSizedPicturesLeaveTheMeterOut) {
  const auto broken = [](auto change) {
    ChromeSegment s = meter_segment();
    change(s);
    return s;
  };
  const ChromeSegment cases[] = {
      broken([](ChromeSegment& s) { s.byte(0x15EE, 3); }),   // pattern A 3 rows
      broken([](ChromeSegment& s) { s.byte(0x15FD, 2); }),   // pattern B 2 bytes wide
      broken([](ChromeSegment& s) { s.byte(0x160A, 59); }),  // background 59 rows
      broken([](ChromeSegment& s) { s.byte(0x160B, 4); }),   // background 4 bytes wide
  };
  for (const ChromeSegment& s : cases) {
    PackedFrame packed{};
    EXPECT_FALSE(paint_heat_meter(packed, s.bytes, 0, 30));
    EXPECT_EQ(packed, PackedFrame{});
  }
}

}  // namespace
}  // namespace nivolt
