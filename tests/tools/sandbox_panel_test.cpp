// The kit and trap panel pictures of the sandbox, read back as the engine and the panels read them.

#include <gtest/gtest.h>

#include <set>

#include "engine/trap_panel.hpp"
#include "render/frame.hpp"
#include "sandbox/sandbox.hpp"

namespace nivolt::sandbox {
namespace {

constexpr std::size_t kHeldTable = 0x15BC;
constexpr std::size_t kBlinkTable = 0x15CA;

const Bytes& segment() {
  static const Bytes bytes = make_data_segment();
  return bytes;
}

std::uint16_t word(std::size_t offset) { return read_u16(segment(), offset).value_or(0xDEAD); }

TrapPanelPicture picture(std::uint16_t cursor, std::size_t vantor, bool blink) {
  const auto found = trap_panel_picture(segment(), cursor, vantor, blink);
  return found ? *found : TrapPanelPicture{};
}

// Every pointer leads into the pictures' own region, so no picture reads another table's bytes,
// and every picture, at the position the game gives it, fills the inside of a slot frame that the
// play screen draws in cyan around it.
TEST(SandboxKitPanel, EveryPictureLiesInItsRegionAndInsideItsSlotFrame) {
  const Region& pictures = region("kit slot pictures");
  const std::optional<Frame> screen = decode_screen_image(make_play_screen());
  ASSERT_TRUE(screen);
  auto colour = [&](std::uint32_t x, std::uint32_t y) { return (*screen)[y * frame_width + x]; };

  for (std::uint16_t cursor = 0; cursor <= 12; cursor += 2) {
    for (const bool blink : {false, true}) {
      const std::uint16_t at = word((blink ? kBlinkTable : kHeldTable) + cursor);
      for (std::size_t vantor = 0; vantor < 2; ++vantor) {
        SCOPED_TRACE(testing::Message() << "cursor " << cursor << (blink ? ", blinking" : ", held") << ", vantor "
                                        << vantor + 1);
        const auto found = trap_panel_picture(segment(), cursor, vantor, blink);
        ASSERT_TRUE(found) << "the engine finds no picture";
        const TrapPanelPicture& p = *found;
        EXPECT_GE(at, pictures.offset);
        EXPECT_LE(at + 2u + p.width * p.height, pictures.offset + pictures.size);
        ASSERT_GE(p.x, 1u);
        ASSERT_GE(p.y, 1u);
        const std::uint32_t right = p.x + 4 * p.width;
        const std::uint32_t bottom = p.y + p.height;
        ASSERT_LT(right, frame_width);
        ASSERT_LT(bottom, frame_height);
        for (std::uint32_t x = p.x - 1; x <= right; ++x) {
          EXPECT_EQ(colour(x, p.y - 1), 1) << "frame above, x " << x;
          EXPECT_EQ(colour(x, bottom), 1) << "frame below, x " << x;
        }
        for (std::uint32_t y = p.y; y < bottom; ++y) {
          EXPECT_EQ(colour(p.x - 1, y), 1) << "frame left, y " << y;
          EXPECT_EQ(colour(right, y), 1) << "frame right, y " << y;
        }
      }
    }
  }
}

// Seven different tools, and a blink that shows: held and not held differ in every slot.
TEST(SandboxKitPanel, EachSlotHasItsOwnPictureAndBlinksVisibly) {
  std::set<Bytes> held;
  for (std::uint16_t cursor = 0; cursor <= 12; cursor += 2) {
    const TrapPanelPicture shown = picture(cursor, 0, false);
    const TrapPanelPicture blinking = picture(cursor, 0, true);
    EXPECT_FALSE(shown.bytes.empty()) << "cursor " << cursor;
    EXPECT_NE(shown.bytes, blinking.bytes) << "cursor " << cursor;
    EXPECT_EQ(shown.x, blinking.x) << "cursor " << cursor;
    held.insert(shown.bytes);
  }
  EXPECT_EQ(held.size(), 7u);
}

}  // namespace
}  // namespace nivolt::sandbox
