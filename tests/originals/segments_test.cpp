/*
 * Checks how two 65536-byte segments are cut out of an executable image. The data segment starts
 * at offset 1024 and needs its whole range in the file, while the art segment starts at 74080 and
 * is filled up with zeros when the file ends early.
 */
#include "originals/segments.hpp"

#include <gtest/gtest.h>

namespace nivolt {
namespace {

// An image whose every byte tells its own file offset apart from its neighbours'.
Bytes image_of(std::size_t length) {
  Bytes image(length);
  // The product alone would repeat every 256 bytes once cut to a byte; the quotient shifts it.
  // Offset 0 gives 0, while offset 256 gives 1792 + 1, which is 1 as a byte.
  for (std::size_t i = 0; i < length; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return image;
}

TEST(DataSegment, NeedsTheWholeWindow) {
  // 1024 + 65536 = 66560 is the shortest image that is long enough.
  const Bytes exact = image_of(66'560);
  const auto segment = data_segment(exact, DataSegmentUse::world);
  ASSERT_TRUE(segment);
  EXPECT_EQ(segment->bytes, Bytes(exact.begin() + 1024, exact.end()));

  const Bytes longer = image_of(200'000);
  EXPECT_EQ(data_segment(longer, DataSegmentUse::round_setup)->bytes,
            Bytes(longer.begin() + 1024, longer.begin() + 66'560));
}

TEST(DataSegment, EachUserWordsAShortImageItsOwnWay) {
  struct Case {
    DataSegmentUse use;
    const char* message;
  };
  const Case cases[] = {
      {DataSegmentUse::world, "vantor.exe is 66559 bytes, too short for a 64 KB data segment"},
      {DataSegmentUse::terrain_masks, "vantor.exe is too short for a 64 KB data segment"},
      {DataSegmentUse::round_setup, "vantor.exe too short for a 64 KB data segment"},
  };
  // The image is one byte too short. Only the message for the world use states the length.
  for (const Case& c : cases) {
    EXPECT_EQ(data_segment(image_of(66'559), c.use).error(), c.message);
    EXPECT_FALSE(data_segment(Bytes{}, c.use));
  }
}

TEST(ArtSegment, FilledFromTheFileThenZeros) {
  struct Case {
    std::size_t length;
    std::size_t from_file;
  };
  // At 139615 bytes the file supplies 139615 - 74080 = 65535 bytes and one zero follows. From
  // 139616 on the segment is full, and later bytes are ignored.
  const Case cases[] = {{74'081, 1}, {139'615, 65'535}, {139'616, 65'536}, {150'000, 65'536}};
  for (const Case& c : cases) {
    const Bytes image = image_of(c.length);
    const auto segment = art_segment(image);
    ASSERT_TRUE(segment) << c.length;
    Bytes expected(image.begin() + 74'080, image.begin() + 74'080 + c.from_file);
    expected.resize(65'536, 0);
    EXPECT_EQ(segment->bytes, expected) << c.length;
  }
}

TEST(ArtSegment, NoneWithoutAByteAfterItsOffset) {
  // 0x12160 is 74080, so an image of that length ends just before the segment's first byte.
  EXPECT_EQ(art_segment(image_of(74'080)).error(),
            "vantor.exe is 74080 bytes, too short for the art segment at 0x12160");
  EXPECT_EQ(art_segment(Bytes{}).error(), "vantor.exe is 0 bytes, too short for the art segment at 0x12160");
}

}  // namespace
}  // namespace nivolt
