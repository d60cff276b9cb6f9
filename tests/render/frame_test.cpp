#include "render/frame.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "render/strip.hpp"

namespace nivolt {
namespace {

// A frame using every colour in an irregular pattern, so a swapped pixel or row shows.
Frame patterned_frame() {
  Frame frame{};
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>((i * 7 + i / 320) % 4);
  return frame;
}

TEST(PackedFrame, PixelZeroOfEachGroupIsTheTopTwoBits) {
  PackedFrame packed{};
  packed[0] = 0b11'10'01'00;
  packed[packed_row_bytes + 1] = 0b01'00'00'10;  // row 1, pixels 4..7
  const Frame frame = unpack_frame(packed);
  EXPECT_EQ(frame[0], 3);
  EXPECT_EQ(frame[1], 2);
  EXPECT_EQ(frame[2], 1);
  EXPECT_EQ(frame[3], 0);
  EXPECT_EQ(frame[320 + 4], 1);
  EXPECT_EQ(frame[320 + 7], 2);
  EXPECT_EQ(pack_frame(frame), packed);
}

TEST(PackedFrame, PackThenUnpackKeepsEveryPixel) {
  const Frame frame = patterned_frame();
  EXPECT_EQ(unpack_frame(pack_frame(frame)), frame);
}

TEST(PackedFrame, PackKeepsAStrayValueOutOfItsNeighbours) {
  Frame frame{};
  frame[1] = 7;
  EXPECT_EQ(pack_frame(frame)[0], 0b00'11'00'00);
}

// Each row r of the image is filled with the byte r, so the decoded frame names its source row.
Bytes interlaced_image(std::size_t size) {
  Bytes image(size, 0xEE);  // the gap between the banks and anything past them must not show
  for (std::size_t row = 0; row < frame_height; ++row) {
    const std::size_t offset = (row % 2) * 8192 + (row / 2) * 80;
    for (std::size_t c = 0; c < 80 && offset + c < size; ++c) image[offset + c] = static_cast<std::uint8_t>(row);
  }
  return image;
}

TEST(ScreenImage, RowsComeFromTheirBankAndLine) {
  const auto packed = deinterlace_screen_image(interlaced_image(16384));
  ASSERT_TRUE(packed);
  for (std::size_t row = 0; row < frame_height; ++row) {
    for (std::size_t c = 0; c < packed_row_bytes; ++c) {
      ASSERT_EQ((*packed)[row * packed_row_bytes + c], row) << "row " << row << " column " << c;
    }
  }
  const auto frame = decode_screen_image(interlaced_image(16384));
  ASSERT_TRUE(frame);
  EXPECT_EQ(*frame, unpack_frame(*packed));
}

TEST(ScreenImage, NeedsTheWholeOddBank) {
  EXPECT_TRUE(decode_screen_image(interlaced_image(16192)));
  EXPECT_FALSE(decode_screen_image(interlaced_image(16191)));
  EXPECT_FALSE(decode_screen_image(Bytes{}));
  const auto last = decode_screen_image(interlaced_image(16192));
  EXPECT_EQ((*last)[199 * 320 + 319], 199 & 3) << "the last byte of the odd bank is the bottom-right group";
}

TEST(StripUnpack, UnpacksRowByRowWithTheLeftmostPixelHigh) {
  Strip strip{};
  strip[0] = 0b00'01'10'11;
  strip[43] = 0b11'00'00'00;                         // row 0, last column
  strip[57 * strip_row_bytes + 43] = 0b00'00'00'10;  // bottom-right pixel
  const StripPixels pixels = unpack_strip(strip);
  EXPECT_EQ(pixels[0], 0);
  EXPECT_EQ(pixels[1], 1);
  EXPECT_EQ(pixels[2], 2);
  EXPECT_EQ(pixels[3], 3);
  EXPECT_EQ(pixels[172], 3);
  EXPECT_EQ(pixels[173], 0);
  EXPECT_EQ(pixels[176], 0) << "row 1 starts after 176 pixels";
  EXPECT_EQ(pixels[57 * 176 + 175], 2);
  EXPECT_EQ(pixels[57 * 176 + 174], 0);
}

}  // namespace
}  // namespace nivolt
