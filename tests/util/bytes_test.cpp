/*
 * Pins down bounds-checked little-endian access to a byte span. An access lying wholly inside
 * succeeds, while one that reaches past the end gives an absent value or a refused write. Offsets
 * are chosen in pairs around the edge, the last that fits and the first that does not.
 */
#include "util/bytes.hpp"

#include <gtest/gtest.h>

#include <array>

namespace nivolt {
namespace {

TEST(Bytes, ReadsLittleEndianUpToTheLastByte) {
  const std::array<std::uint8_t, 5> data{0x11, 0x22, 0x33, 0x44, 0x55};
  EXPECT_EQ(read_u8(data, 4), 0x55);
  // Offset 3 is the last with two bytes left: 0x44 is the low byte and 0x55 the high one.
  EXPECT_EQ(read_u16(data, 3), 0x5544);
  EXPECT_EQ(read_u32(data, 1), 0x55443322u);
}

TEST(Bytes, ReadsPastTheEndAreAbsent) {
  const std::array<std::uint8_t, 5> data{};
  EXPECT_FALSE(read_u8(data, 5));
  EXPECT_FALSE(read_u16(data, 4)) << "a word straddling the end";
  EXPECT_FALSE(read_u32(data, 2));
  // SIZE_MAX + 1 is 0, which a check on offset + 1 would take for an index inside the span.
  EXPECT_FALSE(read_u16(data, SIZE_MAX)) << "offset + 1 must not wrap around";
  EXPECT_FALSE(read_u8(ByteView{}, 0));
}

TEST(Bytes, SegmentEdge) {
  std::vector<std::uint8_t> segment(0x10000, 0xAB);
  EXPECT_EQ(read_u16(segment, 0xFFFE), 0xABAB);
  EXPECT_FALSE(read_u16(segment, 0xFFFF));
  EXPECT_EQ(read_u8(segment, 0xFFFF), 0xAB);
  EXPECT_FALSE(read_u8(segment, 0x10000));
}

TEST(Bytes, WritesOnlyInsideTheSpan) {
  std::array<std::uint8_t, 4> data{};
  EXPECT_TRUE(write_u16(data, 2, 0xBEEF));
  EXPECT_EQ(data[2], 0xEF);
  EXPECT_EQ(data[3], 0xBE);
  EXPECT_FALSE(write_u16(data, 3, 0x1234));
  EXPECT_EQ(data[3], 0xBE) << "a refused write leaves the bytes alone";
  EXPECT_FALSE(write_u8(data, 4, 1));
  EXPECT_TRUE(write_u32(data, 0, 0x04030201));
  EXPECT_EQ(read_u32(data, 0), 0x04030201u);
}

TEST(Bytes, SliceIsCutAtTheEnd) {
  const std::array<std::uint8_t, 4> data{1, 2, 3, 4};
  EXPECT_EQ(slice(data, 2, 10).size(), 2u);
  EXPECT_TRUE(slice(data, 4, 1).empty());
  EXPECT_TRUE(slice(data, 100, 1).empty());
}

}  // namespace
}  // namespace nivolt
