// The sandbox's chrome pictures, read by the real painters on a fresh sandbox round: a table
// that is missing or malformed leaves its painter reporting that it drew nothing.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/round.hpp"
#include "engine/segment_image.hpp"
#include "render/chrome.hpp"
#include "render/frame.hpp"
#include "test_support/sandbox_game.hpp"

namespace nivolt {
namespace {

RoundState fresh_round() {
  RoundSetup setup;
  setup.players = 2;
  auto state = set_up_round(sandbox_exe(), setup);
  EXPECT_TRUE(state) << state.error();
  return state ? std::move(*state) : RoundState{};
}

TEST(SandboxChrome, PanelPaintersDrawEveryTable) {
  const RoundState state = fresh_round();
  ASSERT_EQ(state.objects.size(), 0x10000u);
  const ByteView live = state.objects;
  PackedFrame packed = pack_frame(Frame{});

  EXPECT_TRUE(paint_clock(packed, live, 0));
  EXPECT_TRUE(paint_clock(packed, live, 601));
  for (std::size_t p = 0; p < 2; ++p) {
    SCOPED_TRACE(testing::Message() << "player " << p + 1);
    for (const std::int16_t heat :
         {std::int16_t{0}, static_cast<std::int16_t>(state.vantors[p].heat), std::int16_t{63}})
      EXPECT_TRUE(paint_heat_meter(packed, live, p, heat)) << "heat " << heat;
    EXPECT_EQ(paint_kit_panel(packed, live, p, 0), 7);
    EXPECT_EQ(paint_kit_panel(packed, live, p, 0xFFFF), 7);
    EXPECT_TRUE(paint_part_panel(packed, live, p, PartPanelRecord{}));
  }
  // The whole panel set on the composed frame, the way a round draws it.
  Frame frame{};
  paint_panels(frame, state);
  EXPECT_NE(frame, Frame{});
}

// Each part slot's picture changes its panel when the player holds that part, so every slot's
// picture, bottom row and column lead to a drawable picture inside the panel.
TEST(SandboxChrome, EachHeldPartShowsInThePartPanel) {
  const RoundState state = fresh_round();
  for (std::size_t p = 0; p < 2; ++p) {
    PackedFrame empty = pack_frame(Frame{});
    ASSERT_TRUE(paint_part_panel(empty, state.objects, p, PartPanelRecord{}));
    for (std::size_t part = 0; part < 3; ++part) {
      SCOPED_TRACE(testing::Message() << "player " << p + 1 << ", part " << part + 1);
      PartPanelRecord record;
      record.holders[part] = static_cast<std::uint16_t>(2 * p);
      PackedFrame held = pack_frame(Frame{});
      ASSERT_TRUE(paint_part_panel(held, state.objects, p, record));
      EXPECT_NE(held, empty);
    }
  }
}

TEST(SandboxChrome, IslandMapDrawsTrailPartsAndOwnMark) {
  const RoundState state = fresh_round();
  Bytes segment = segment_image(state);
  ASSERT_EQ(segment.size(), 0x10000u);
  // A trail with two horizontal and two vertical links: cells are map row x 24 + column offset.
  const std::uint16_t trail = read_u16(segment, 0x3313).value_or(0);
  const std::uint16_t cells[] = {0, 2, 26, 50, 52};
  for (std::size_t n = 0; n < 5; ++n) ASSERT_TRUE(write_u16(segment, trail + 2 * n, cells[n]));
  // Four parts lying on the map, one per row.
  for (std::size_t m = 1; m <= 4; ++m) {
    ASSERT_TRUE(write_u16(segment, 0x3219 + 2 * m, static_cast<std::uint16_t>(2 * (m - 1))));
    ASSERT_TRUE(write_u8(segment, 0x320F + 2 * m, static_cast<std::uint8_t>(26 * m)));
  }
  Strip strip{};
  const IslandMapCounts counts = draw_island_map(strip, segment, 0);
  EXPECT_EQ(counts, (IslandMapCounts{8, 4, true}));
}

}  // namespace
}  // namespace nivolt
