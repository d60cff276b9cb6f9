// The sandbox's selector art, read by the selector's own rules: every option picture is there
// and drawable, lies inside its region, and each cursor rectangle frames its own pictures and
// no other zone's.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/masked_blit.hpp"
#include "render/selector_strip.hpp"
#include "render/strip.hpp"
#include "sandbox/regions.hpp"
#include "sandbox/sandbox.hpp"

namespace nivolt {
namespace {

// Built on the first call and kept for the whole run, so the tests here all read the same bytes.
const Bytes& segment() {
  static const Bytes bytes = sandbox::make_data_segment();
  return bytes;
}

// Strip rows and byte columns a picture covers, both ends included.
struct Area {
  int top, left, bottom, right;
};

std::uint16_t word(std::size_t offset) { return *read_u16(segment(), offset); }

// A picture drawn Part-style with its bottom on the row above y.
Area sprite_area(std::size_t offset, int x, int y, bool translated) {
  // y is the row below the picture and both ends are counted, so a picture of 10 rows and 3 bytes
  // at x 30, y 19 covers rows 9 to 18 and columns 30 to 32. A failed read is reported here and
  // gives an area of zeros, so the caller can go on.
  const auto sprite =
      translated ? read_translated_sprite(segment(), offset) : read_sprite(segment(), offset, SpriteRead::strict);
  EXPECT_TRUE(sprite) << std::hex << offset;
  if (!sprite) return {};
  return {y - sprite->height, x, y - 1, x + sprite->width - 1};
}

struct Zone {
  std::uint8_t zone;
  std::vector<Area> pictures;
};

// Lists the alternatives of a choice together, so a cursor rectangle has to suit whichever one is
// showing.
std::vector<Zone> zones() {
  std::vector<Zone> all;
  Zone island{0, {}};
  for (std::size_t i = 0; i < 7; ++i) {
    const std::uint16_t at = word(0x72C0 + 2 * i);
    const int height = segment()[at];
    const int width = segment()[at + 1];
    // Maps of different heights stand on the same bottom row, 50, and count for at most 33 byte
    // columns. A map of 45 rows by 22 bytes covers rows 6 to 50 and columns 11 to 32.
    island.pictures.push_back({51 - height, 11, 50, 11 + std::min(width, 33) - 1});
  }
  all.push_back(island);
  all.push_back({2, {sprite_area(word(0x31EB), 19, 30, false), sprite_area(word(0x31ED), 19, 30, false)}});
  all.push_back({4,
                 {sprite_area(0xB360, 0, 35, true), sprite_area(0xB3FA, 0, 44, true), sprite_area(0xE860, 6, 35, true),
                  sprite_area(0xE8FA, 6, 44, true)}});
  Zone difficulty{6, {sprite_area(0x7A48, 35, 42, false)}};
  // The five difficulty pictures share one place and end on row 37, three rows below the end of
  // the zone's fixed picture.
  for (std::size_t d = 0; d < 5; ++d) difficulty.pictures.push_back(sprite_area(word(0x31E1 + 2 * d), 38, 36, false));
  all.push_back(difficulty);
  all.push_back({8, {sprite_area(0x7806, 17, 56, false)}});
  return all;
}

// Both ends belong to an area, so sharing a single byte of a single row already counts as an
// overlap.
bool overlaps(const Area& a, const Area& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

TEST(SandboxSelector, EachCursorRectangleFramesItsZonesPicturesInsideTheWindow) {
  for (const Zone& zone : zones()) {
    SCOPED_TRACE(::testing::Message() << "zone " << int{zone.zone});
    const auto rect = cursor_rect(segment(), zone.zone);
    ASSERT_TRUE(rect);
    const Area frame{rect->top, rect->left, rect->top + rect->height - 1, rect->left + rect->width - 1};
    EXPECT_GE(frame.top, 0);
    EXPECT_GE(frame.left, 0);
    EXPECT_LT(frame.bottom, static_cast<int>(strip_rows));
    EXPECT_LT(frame.right, static_cast<int>(strip_row_bytes));
    for (const Area& picture : zone.pictures) {
      // Above and below, the frame needs a row of its own: pictures in rows 6 to 50 need a top of
      // 5 or less and a bottom of 51 or more.
      EXPECT_LT(frame.top, picture.top);
      EXPECT_LT(frame.left, picture.left + 1);  // the side is the byte's outer pixel only
      EXPECT_GT(frame.bottom, picture.bottom);
      // Like the left side, the right side may lie in the picture's own last byte column, but no
      // further in.
      EXPECT_GT(frame.right, picture.right - 1);
    }
  }
}

TEST(SandboxSelector, NoRectangleOfTheLowerWindowTouchesAnotherZonesPictures) {
  const std::vector<Zone> all = zones();
  for (const Zone& zone : all) {
    // Zone 0 is left out here as a frame and below as a picture. As plain numbers its places would
    // clash with the others: a map over columns 11 to 32 meets the zone 2 pictures, which start at
    // column 30.
    if (zone.zone == 0) continue;
    const auto rect = cursor_rect(segment(), zone.zone);
    ASSERT_TRUE(rect);
    const Area frame{rect->top, rect->left, rect->top + rect->height - 1, rect->left + rect->width - 1};
    for (const Zone& other : all) {
      if (other.zone == 0 || other.zone == zone.zone) continue;
      for (const Area& picture : other.pictures) {
        EXPECT_FALSE(overlaps(frame, picture)) << "zone " << int{zone.zone} << " over zone " << int{other.zone};
      }
    }
  }
}

TEST(SandboxSelector, OptionPicturesLieInsideTheirRegion) {
  const sandbox::Region& options = sandbox::region("selector option pictures");
  std::vector<std::uint16_t> pointers{word(0x31EB), word(0x31ED)};
  for (std::size_t d = 0; d < 5; ++d) pointers.push_back(word(0x31E1 + 2 * d));
  for (const std::uint16_t at : pointers) {
    const auto sprite = read_sprite(segment(), at, SpriteRead::strict);
    ASSERT_TRUE(sprite) << std::hex << at;
    // Two header bytes, then two bytes for each byte column of each row: 10 rows of 3 bytes take
    // 62.
    const std::size_t size = 2 + 2 * static_cast<std::size_t>(sprite->height) * sprite->width;
    EXPECT_GE(at, options.offset);
    EXPECT_LE(at + size, options.offset + options.size) << std::hex << at;
  }
  for (const char* name : {"selector picture A", "selector picture B"}) {
    const sandbox::Region& fixed = sandbox::region(name);
    const auto sprite = read_sprite(segment(), fixed.offset, SpriteRead::strict);
    ASSERT_TRUE(sprite) << name;
    // Each of these pictures starts its own region, so comparing the sizes is enough.
    EXPECT_LE(2 + 2 * static_cast<std::size_t>(sprite->height) * sprite->width, fixed.size) << name;
  }
}

// The five difficulty pictures and the two launch sites must tell themselves apart.
TEST(SandboxSelector, EveryChoiceHasAPictureOfItsOwn) {
  std::vector<Sprite> seen;
  std::vector<std::uint16_t> pointers{word(0x31EB), word(0x31ED)};
  for (std::size_t d = 0; d < 5; ++d) pointers.push_back(word(0x31E1 + 2 * d));
  for (const std::uint16_t at : pointers) {
    const auto sprite = read_sprite(segment(), at, SpriteRead::strict);
    ASSERT_TRUE(sprite);
    // Each picture is compared with those before it, 21 pairs for seven pictures, so a pointer
    // used twice fails as well as a drawing used twice.
    for (const Sprite& earlier : seen) EXPECT_NE(*sprite, earlier) << std::hex << at;
    seen.push_back(*sprite);
  }
}

}  // namespace
}  // namespace nivolt
