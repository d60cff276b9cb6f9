/*
 * Checks the bytes build_bmp makes from a 320 x 200 frame of palette indices: a 54-byte header,
 * then three bytes per pixel with the bottom row first. Pixel tests put a few known indices in the
 * frame and work out where they must land in the file. The palettes and the error of a failed
 * write are checked as well.
 */
#include "render/bmp.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

TEST(Bmp, HeaderFieldsAreExact) {
  const Bytes file = build_bmp(Frame{}, palette_1);
  // 54 + 320 x 200 x 3. A row is 960 bytes, already a multiple of four, so the format needs no
  // padding.
  ASSERT_EQ(file.size(), 192054u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  struct Field {
    std::size_t offset;
    std::size_t size;
    std::uint32_t value;
  };
  const Field fields[] = {{2, 4, 192054}, {6, 4, 0},     {10, 4, 54}, {14, 4, 40}, {18, 4, 320},
                          {22, 4, 200},   {26, 2, 1},    {28, 2, 24}, {30, 4, 0},  {34, 4, 192000},
                          {38, 4, 2835},  {42, 4, 2835}, {46, 4, 0},  {50, 4, 0}};
  for (const Field& field : fields) {
    // The fallbacks match no expected value, so a field that cannot be read fails the comparison.
    const auto value = field.size == 2 ? read_u16(file, field.offset).value_or(0xFFFF)
                                       : read_u32(file, field.offset).value_or(0xFFFFFFFF);
    EXPECT_EQ(value, field.value) << "offset " << field.offset;
  }
}

TEST(Bmp, AllBlackFrameIsAllZeroPixelBytes) {
  const Bytes file = build_bmp(Frame{}, palette_1);
  EXPECT_TRUE(std::all_of(file.begin() + 54, file.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(Bmp, TopLeftPixelLandsInTheLastRowAsBlueGreenRed) {
  Frame frame{};
  frame[0] = 1;
  const Bytes file = build_bmp(frame, palette_1);
  // Frame row 0 is file row 199, so its first pixel starts at 54 + 191040 = 191094.
  const std::size_t last_row = 54 + 199 * 960;
  EXPECT_EQ(file[last_row], 0xFF);
  EXPECT_EQ(file[last_row + 1], 0xFF);
  EXPECT_EQ(file[last_row + 2], 0x55);
  // All three bytes of the colour are non-zero, so this count shows that no other pixel changed.
  EXPECT_EQ(std::count(file.begin() + 54, file.end(), 0), 192000 - 3);
}

TEST(Bmp, EachIndexTakesItsPaletteEntry) {
  Frame frame{};
  const std::size_t bottom_row = 199 * 320;  // first row of the file
  for (std::uint8_t i = 0; i < 4; ++i) frame[bottom_row + i] = i;
  frame[bottom_row + 4] = 6;  // never written by a composer; shown like the window shows it
  for (const Palette* palette : {&palette_0, &palette_1}) {
    const Bytes file = build_bmp(frame, *palette);
    for (std::size_t i = 0; i < 5; ++i) {
      // Index 6 is expected to show as entry 2, its low two bits (6 & 3).
      const Rgb& colour = (*palette)[i == 4 ? 2 : i];
      EXPECT_EQ(file[54 + 3 * i], colour.blue) << i;
      EXPECT_EQ(file[54 + 3 * i + 1], colour.green) << i;
      EXPECT_EQ(file[54 + 3 * i + 2], colour.red) << i;
    }
  }
}

TEST(Bmp, PalettesHoldTheirColours) {
  EXPECT_EQ(palette_1[1], (Rgb{0x55, 0xFF, 0xFF}));
  EXPECT_EQ(palette_1[2], (Rgb{0xFF, 0x55, 0xFF}));
  EXPECT_EQ(palette_0[1], (Rgb{0x55, 0xFF, 0x55}));
  EXPECT_EQ(palette_0[2], (Rgb{0xFF, 0x55, 0x55}));
  EXPECT_EQ(palette_0[3], (Rgb{0xFF, 0xFF, 0x55}));
}

TEST(Bmp, AFailedWriteNamesThePathAndTheError) {
  TempDir dir;
  // The folder is never created, so opening the file has to fail.
  const auto path = dir.path() / "missing" / "shot.bmp";
  EXPECT_EQ(write_bmp(path, Frame{}, palette_1).error(), path.string() + ": No such file or directory");
}

}  // namespace
}  // namespace nivolt
