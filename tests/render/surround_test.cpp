#include "render/surround.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "render/frame.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

bool in_a_view_window(std::size_t row, std::size_t column) {
  return column >= 80 && column <= 255 && ((row >= 10 && row <= 67) || (row >= 118 && row <= 175));
}

TEST(Surround, PlayScreenWithBothViewWindowsInColourOne) {
  const Bytes picture = sandbox::make_play_screen();
  const auto surround = surround_from_picture(picture);
  const auto decoded = decode_screen_image(picture);
  ASSERT_TRUE(surround);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(surround->size(), frame_pixels);
  for (std::size_t row = 0; row < frame_height; ++row) {
    for (std::size_t column = 0; column < frame_width; ++column) {
      const std::uint8_t want = in_a_view_window(row, column) ? 1 : (*decoded)[row * frame_width + column];
      ASSERT_EQ((*surround)[row * frame_width + column], want) << row << ", " << column;
    }
  }
}

TEST(Surround, NeedsAWholeScreenImage) {
  EXPECT_TRUE(surround_from_picture(Bytes(screen_image_min_bytes, 0xFF)));
  EXPECT_FALSE(surround_from_picture(Bytes(screen_image_min_bytes - 1, 0xFF)));
}

// The development checkout is two levels above the source folder, in brimfrost/original/256;
// the source folder itself is never where the play screen is looked for.
TEST(Surround, LoadsFromTheOriginalsFolderThenTheDevelopmentCheckout) {
  TempDir root;
  const std::filesystem::path originals = root.path() / "game";
  const std::filesystem::path source = root.path() / "work" / "nivolt";
  const std::filesystem::path development = root.path() / "brimfrost" / "original" / "256";
  ASSERT_TRUE(create_folders(originals));
  ASSERT_TRUE(create_folders(source));
  ASSERT_TRUE(create_folders(development));
  const Bytes grey(screen_image_min_bytes, 0xFF);  // every pixel colour 3
  const Bytes black(screen_image_min_bytes, 0x00);
  const Bytes short_picture(screen_image_min_bytes - 1, 0xFF);

  struct Case {
    const char* what;
    std::optional<Bytes> in_originals;
    std::optional<Bytes> in_development;
    bool with_originals;
    std::optional<std::uint8_t> first_pixel;  // none: no surround
  };
  const Case cases[] = {
      {"the originals folder's picture", grey, black, true, 3},
      {"a short one: the development checkout's", short_picture, black, true, 0},
      {"none there: the development checkout's", std::nullopt, black, true, 0},
      {"no originals folder: the development checkout's", grey, black, false, 0},
      {"nothing usable anywhere", short_picture, short_picture, true, std::nullopt},
      {"no originals folder and no checkout", grey, std::nullopt, false, std::nullopt},
  };
  for (const Case& c : cases) {
    for (const auto& [folder, picture] : {std::pair{originals, c.in_originals}, std::pair{development, c.in_development}}) {
      std::filesystem::remove(folder / "TRAP.PIC");
      if (picture) {
        ASSERT_TRUE(write_file(folder / "TRAP.PIC", *picture));
      }
    }
    // A picture in the source folder must never be taken for the checkout's.
    ASSERT_TRUE(write_file(source / "TRAP.PIC", grey));
    const auto surround = load_surround(c.with_originals ? std::optional(originals) : std::nullopt, source);
    ASSERT_EQ(surround.has_value(), c.first_pixel.has_value()) << c.what;
    if (surround) {
      EXPECT_EQ((*surround)[0], *c.first_pixel) << c.what;
    }
  }
}

}  // namespace
}  // namespace nivolt
