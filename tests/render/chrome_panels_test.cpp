#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/round_state.hpp"
#include "render/chrome.hpp"
#include "render/chrome_fixture.hpp"

namespace nivolt {
namespace {

using testing::ChromeSegment;
using testing::packed_at;

// Kit slot k (offset o = 2k) at byte column 40 + 4k with kit bit 1 << k; its held picture
// is 2 rows x 1 byte of 0x80 + k, its not-held picture 0x40 + k.
ChromeSegment kit_segment() {
  ChromeSegment s;
  s.word(0x2E0A, 30);   // player 0's panel row
  s.word(0x2E0C, 140);  // player 1's
  for (std::uint8_t k = 0; k < 7; ++k) {
    s.word(0x2E0E + 2 * k, static_cast<std::uint16_t>(40 + 4 * k));
    s.word(0x2D8C + 2 * k, static_cast<std::uint16_t>(1u << k));
    s.word(0x15BC + 2 * k, static_cast<std::uint16_t>(0x5000 + 0x10 * k));
    s.word(0x15CA + 2 * k, static_cast<std::uint16_t>(0x5100 + 0x10 * k));
    s.solid(0x5000 + 0x10 * k, 2, 1, static_cast<std::uint8_t>(0x80 + k));
    s.solid(0x5100 + 0x10 * k, 2, 1, static_cast<std::uint8_t>(0x40 + k));
  }
  return s;
}

TEST(ChromeKitPanel, EachSlotShowsWhetherTheKitHoldsIt) {
  PackedFrame packed{};
  EXPECT_EQ(paint_kit_panel(packed, kit_segment().bytes, 1, 0b1000101), 7);
  const std::uint8_t expected[7] = {0x80, 0x41, 0x82, 0x43, 0x44, 0x45, 0x86};
  for (std::size_t k = 0; k < 7; ++k) {
    EXPECT_EQ(packed_at(packed, 140, 40 + 4 * k), expected[k]) << "slot " << k;
    EXPECT_EQ(packed_at(packed, 141, 40 + 4 * k), expected[k]) << "slot " << k;
    EXPECT_EQ(packed_at(packed, 142, 40 + 4 * k), 0x00) << "slot " << k;
  }
  EXPECT_EQ(packed_at(packed, 30, 40), 0x00);  // player 0's row is not touched
}

TEST(ChromeKitPanel, AnEmptyOrMissingPictureSkipsOnlyItsSlot) {
  ChromeSegment zero_rows = kit_segment();
  zero_rows.solid(0x5100 + 0x30, 0, 1, 0);  // slot 3, not held
  ChromeSegment outside = kit_segment();
  outside.word(0x15CA + 2 * 3, 0xFFFF);
  for (const ChromeSegment* s : {&zero_rows, &outside}) {
    PackedFrame packed{};
    EXPECT_EQ(paint_kit_panel(packed, s->bytes, 0, 0), 6);
    EXPECT_EQ(packed_at(packed, 30, 52), 0x00);
    EXPECT_EQ(packed_at(packed, 30, 48), 0x42);
    EXPECT_EQ(packed_at(packed, 30, 56), 0x44);
  }
}

TEST(ChromeKitPanel, PicturesArePaintedFromTheRightEndAndCutAtColumn79) {
  ChromeSegment s = kit_segment();
  s.word(0x2E0E + 2, 40);  // slot 1 on top of slot 0: slot 0 comes last and shows
  s.word(0x2E0E + 12, 78);
  s.solid(0x5100 + 0x60, 1, 3, 0x46);  // slot 6, three bytes wide
  PackedFrame packed{};
  EXPECT_EQ(paint_kit_panel(packed, s.bytes, 0, 0), 7);
  EXPECT_EQ(packed_at(packed, 30, 40), 0x40);
  EXPECT_EQ(packed_at(packed, 30, 78), 0x46);
  EXPECT_EQ(packed_at(packed, 30, 79), 0x46);
  EXPECT_EQ(packed_at(packed, 31, 0), 0x00);  // nothing wraps onto the next row
}

// Part slot i (0..2) is a 2 x 1 masked picture of 0xC0 + i, with its bottom at row 4 + 2i,
// at panel column 1 + 4i, with kit bit 0x200 (slot 0), 0x80 (slot 1), 0x40 (slot 2).
ChromeSegment part_segment() {
  ChromeSegment s;
  for (std::size_t i = 0; i < 110; ++i) s.byte(0x1496 + i, 0x11);
  s.word(0x249E, 50);      // player 0's panel row
  s.word(0x24A0, 0xFFFE);  // player 1's, two rows above the frame
  const std::uint16_t masks[3] = {0x200, 0x80, 0x40};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t word = 2 * (2 - i);  // the tables list slots 2, 1, 0
    const auto at = static_cast<std::uint16_t>(0x5200 + 0x10 * i);
    s.word(0x248C + word, at);
    s.word(0x2492 + word, static_cast<std::uint16_t>(4 + 2 * i));
    s.word(0x2498 + word, static_cast<std::uint16_t>(1 + 4 * i));
    s.word(0x2D72 + word, masks[i]);
    s.stamp(at, 2, 1, static_cast<std::uint8_t>(0xC0 + i));
  }
  return s;
}

// Which of the three part slots show in player 0's painted panel.
std::vector<bool> shown_slots(const PackedFrame& packed, std::size_t top) {
  std::vector<bool> shown;
  for (std::size_t i = 0; i < 3; ++i) {
    shown.push_back(packed_at(packed, top + 3 + 2 * i, 10 + 1 + 4 * i) == 0xC0 + i);
  }
  return shown;
}

struct PartCase {
  const char* name;
  PartPanelRecord record;
  std::vector<bool> shown;  // slots 0, 1, 2
};

class ChromePartPanel : public ::testing::TestWithParam<PartCase> {};

TEST_P(ChromePartPanel, ShowsThePartsOfTheKitInHandAndThoseHeldElsewhere) {
  PackedFrame packed{};
  ASSERT_TRUE(paint_part_panel(packed, part_segment().bytes, 0, GetParam().record));
  EXPECT_EQ(shown_slots(packed, 50), GetParam().shown);
}

constexpr std::uint16_t none = 0xFFFF;

INSTANTIATE_TEST_SUITE_P(
    Tables, ChromePartPanel,
    ::testing::Values(PartCase{"part_in_hand_shows_kit", {0x240, 9, 0, {none, none, none}}, {true, false, true}},
                      PartCase{"briefcase_in_hand_shows_kit", {0x2C0, 12, 1, {none, none, none}}, {true, true, true}},
                      PartCase{"kit_blinking_off", {0x2C0, 9, -1, {none, none, none}}, {false, false, false}},
                      PartCase{"empty_hand", {0x2C0, empty_hand, 0, {none, none, none}}, {false, false, false}},
                      PartCase{"plain_item_in_hand", {0x2C0, 8, 0, {none, none, none}}, {false, false, false}},
                      // Slot 2 is the first part's, slot 0 the third's.
                      PartCase{"held_parts_outside_the_kit", {0, empty_hand, 0, {0, none, 0}}, {true, false, true}},
                      PartCase{
                          "held_parts_already_in_the_kit", {0x240, empty_hand, 0, {0, none, 0}}, {false, false, false}},
                      PartCase{"parts_held_by_the_other_player", {0, empty_hand, 0, {2, 2, 2}}, {false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChromePartPanelPaint, PanelGoesToColumns10To20AndItsPicturesAreClipped) {
  ChromeSegment s = part_segment();
  s.word(0x249C, 10);           // slot 0 at the panel's last column...
  s.stamp(0x5200, 2, 2, 0xC0);  // ...two bytes wide
  s.word(0x2496, 1);            // its bottom at row 1, so its top row is above the panel
  PackedFrame packed{};
  packed.fill(0x99);
  ASSERT_TRUE(paint_part_panel(packed, s.bytes, 0, {0x200, 9, 0, {none, none, none}}));
  EXPECT_EQ(packed_at(packed, 50, 20), 0xC0);
  EXPECT_EQ(packed_at(packed, 50, 21), 0x99);
  EXPECT_EQ(packed_at(packed, 51, 20), 0x11);
  EXPECT_EQ(packed_at(packed, 49, 20), 0x99);
  EXPECT_EQ(packed_at(packed, 50, 9), 0x99);
  EXPECT_EQ(packed_at(packed, 59, 10), 0x11);
  EXPECT_EQ(packed_at(packed, 60, 10), 0x99);
}

TEST(ChromePartPanelPaint, RowsAboveTheFrameAreHidden) {
  PackedFrame packed{};
  ASSERT_TRUE(paint_part_panel(packed, part_segment().bytes, 1, {0, empty_hand, 0, {2, none, none}}));
  EXPECT_EQ(packed_at(packed, 0, 10), 0x11);  // panel row 2
  EXPECT_EQ(packed_at(packed, 7, 20), 0x11);  // panel row 9
  EXPECT_EQ(packed_at(packed, 8, 10), 0x00);
  EXPECT_EQ(packed_at(packed, 5, 19), 0xC2);  // slot 2's lower row, panel row 7
}

TEST(ChromePartPanelPaint, FailsWithoutItsBackgroundOrRow) {
  const ChromeSegment s = part_segment();
  PackedFrame packed{};
  EXPECT_FALSE(paint_part_panel(packed, ByteView(s.bytes).first(0x1496 + 109), 0, {}));
  EXPECT_FALSE(paint_part_panel(packed, ByteView(s.bytes).first(0x249F), 0, {}));
  EXPECT_EQ(packed, PackedFrame{});
}

TEST(ChromePartPanelPaint, RecordTakesTheThreeRocketPartsHolders) {
  RoundState state;
  state.holders = {-1, 2, -1, 0, 0};
  state.vantors[1].kit = 0x80;
  state.vantors[1].carried = 10;
  state.vantors[1].kit_blink = -3;
  const PartPanelRecord record = part_panel_record(state, 1);
  EXPECT_EQ(record.kit, 0x80);
  EXPECT_EQ(record.carried, 10);
  EXPECT_EQ(record.kit_blink, -3);
  EXPECT_EQ(record.holders, (std::array<std::uint16_t, 3>{2, none, 0}));
}

TEST(ChromeMinimalKit, TwoByTwoBlocksLitForTheSlotsHeld) {
  ChromeSegment pristine;
  for (std::uint8_t k = 0; k < 7; ++k) pristine.word(0x2D8C + 2 * k, static_cast<std::uint16_t>(1u << k));
  Frame frame{};
  frame.fill(2);
  paint_minimal_kit(frame, pristine.bytes, 1, 0b0000011);
  const std::size_t columns[7] = {103, 126, 148, 169, 191, 213, 235};
  for (std::size_t k = 0; k < 7; ++k) {
    const std::uint8_t colour = k < 2 ? 1 : 0;
    for (std::size_t row : {183, 184}) {
      EXPECT_EQ(frame[row * 320 + columns[k]], colour) << "slot " << k;
      EXPECT_EQ(frame[row * 320 + columns[k] + 1], colour) << "slot " << k;
      EXPECT_EQ(frame[row * 320 + columns[k] + 2], 2) << "slot " << k;
    }
    EXPECT_EQ(frame[185 * 320 + columns[k]], 2);
    EXPECT_EQ(frame[75 * 320 + columns[k]], 2);
  }
}

// A pristine segment whose trap panel picture for cursor 4 is 2 rows x 2 bytes.
ChromeSegment trap_segment(std::uint8_t column_low, std::uint8_t column_high) {
  ChromeSegment s;
  s.word(0x15BC + 4, 0x5300);
  s.picture(0x5300, 2, 2, {{0x1B, 0xE4, 0xFF, 0x00}});
  s.byte(0x2E0E + 4, column_low);
  s.byte(0x2E0F + 4, column_high);
  s.word(0x2E0A + 2, 150);  // player 1's row
  return s;
}

TEST(ChromeTrapPanel, PictureIsUnpackedOpaquelyAtItsPosition) {
  Frame frame{};
  frame.fill(2);
  ASSERT_TRUE(paint_trap_panel(frame, trap_segment(10, 0).bytes, 1, 4, false));
  const std::uint8_t row0[8] = {0, 1, 2, 3, 3, 2, 1, 0};
  for (std::size_t c = 0; c < 8; ++c) {
    EXPECT_EQ(frame[150 * 320 + 40 + c], row0[c]) << c;
    EXPECT_EQ(frame[151 * 320 + 40 + c], c < 4 ? 3 : 0) << c;
  }
  EXPECT_EQ(frame[150 * 320 + 39], 2);
  EXPECT_EQ(frame[150 * 320 + 48], 2);
  EXPECT_EQ(frame[152 * 320 + 40], 2);
}

TEST(ChromeTrapPanel, PixelsPastTheRightEdgeAreDropped) {
  Frame frame{};
  ASSERT_TRUE(paint_trap_panel(frame, trap_segment(79, 0).bytes, 1, 4, false));
  EXPECT_EQ(frame[150 * 320 + 317], 1);  // the first byte just fits
  EXPECT_EQ(frame[150 * 320 + 319], 3);
  EXPECT_EQ(frame[151 * 320 + 0], 0);  // the rest does not wrap onto the next row
  Frame far{};
  ASSERT_TRUE(paint_trap_panel(far, trap_segment(0, 1).bytes, 1, 4, false));  // x = 1,024
  EXPECT_EQ(far, Frame{});
}

TEST(ChromeTrapPanel, NoPictureForAnOddCursor) {
  Frame frame{};
  EXPECT_FALSE(paint_trap_panel(frame, trap_segment(10, 0).bytes, 1, 5, false));
  EXPECT_EQ(frame, Frame{});
}

// A round whose live segment and executable hold the kit and part panels. The trap panel
// shows the held picture of the cursor's kit slot over that slot.
RoundState panel_round(std::uint32_t players) {
  ChromeSegment s = kit_segment();
  const ChromeSegment parts = part_segment();
  const std::pair<std::size_t, std::size_t> part_tables[] = {
      {0x1496, 110}, {0x248C, 0x16}, {0x2D72, 6}, {0x5200, 0x30}};
  for (const auto& [at, length] : part_tables) {
    std::copy_n(parts.bytes.begin() + at, length, s.bytes.begin() + at);
  }
  RoundState state;
  state.objects = s.bytes;
  state.image = Bytes(0x400, 0);
  state.image.insert(state.image.end(), s.bytes.begin(), s.bytes.end());
  state.players = players;
  for (VantorState& v : state.vantors) {
    v.trap_open = true;
    v.trap_cursor = 4;
  }
  state.holders = {-1, 0, 2, -1, -1};
  return state;
}

TEST(ChromePanels, KitPartAndTrapPanelsFollowTheNumberOfPlayers) {
  for (std::uint32_t players : {1u, 2u}) {
    Frame frame{};
    paint_panels(frame, panel_round(players));
    const PackedFrame packed = pack_frame(frame);
    EXPECT_EQ(packed_at(packed, 30, 40), 0x40) << players;  // player 0's kit
    EXPECT_EQ(packed_at(packed, 30, 48), 0x82) << players;  // player 0's trap panel over slot 2
    EXPECT_EQ(packed_at(packed, 31, 48), 0x82) << players;
    EXPECT_EQ(packed_at(packed, 57, 19), 0xC2) << players;  // player 0 holds the first part
    const bool second = players == 2;
    EXPECT_EQ(packed_at(packed, 140, 40), second ? 0x40 : 0x00) << players;
    EXPECT_EQ(packed_at(packed, 140, 48), second ? 0x82 : 0x00) << players;
    EXPECT_EQ(packed_at(packed, 3, 15), second ? 0xC1 : 0x00) << players;  // player 1's second part
  }
}

TEST(ChromePanels, TrapPanelOnlyWhenOpen) {
  RoundState state = panel_round(1);
  state.vantors[0].trap_open = false;
  Frame frame{};
  paint_panels(frame, state);
  EXPECT_EQ(pack_frame(frame)[30 * 80 + 48], 0x42);
}

TEST(ChromePanels, WithoutItemsUiOnlyTheClockAndHeatMetersAppear) {
  RoundState with_items = panel_round(2);
  RoundState without = with_items;
  without.rules.items_ui = false;
  for (RoundState* state : {&with_items, &without}) {
    ChromeSegment s;
    s.bytes = state->objects;
    s.stamp(0x15EE, 2, 3, 0xA0);
    s.stamp(0x15FC, 2, 3, 0xB0);
    s.solid(0x160A, 60, 3, 0x33);
    s.word(0x2F5C, 160);  // both meters below the other panels
    s.word(0x2F5E, 160);
    state->objects = s.bytes;
  }
  Frame frame{};
  paint_panels(frame, without);
  const PackedFrame packed = pack_frame(frame);
  EXPECT_EQ(packed_at(packed, 161, 14), 0xB0);  // heat meter
  for (std::size_t row : {30u, 57u, 140u}) {
    for (std::size_t col = 0; col < 80; ++col) ASSERT_EQ(packed_at(packed, row, col), 0x00) << row << " " << col;
  }
  Frame shown{};
  paint_panels(shown, with_items);
  EXPECT_NE(shown, frame);
}

TEST(ChromePanels, ShortLiveSegmentGetsTheMinimalKitInsteadOfThePanels) {
  RoundState state = panel_round(1);
  write_u16(MutableByteView(state.image), 0x400 + 0x2D8C, 0x1);  // slot 0's mask in the executable
  state.objects.resize(0x8000);
  state.vantors[0].kit = 1;
  state.vantors[0].heat = 30;
  Frame frame{};
  frame.fill(2);
  paint_panels(frame, state);
  EXPECT_EQ(frame[75 * 320 + 103], 1);
  EXPECT_EQ(frame[76 * 320 + 104], 1);
  EXPECT_EQ(frame[75 * 320 + 126], 0);
  EXPECT_EQ(frame[183 * 320 + 103], 2);  // one player only
  EXPECT_EQ(frame[30 * 320 + 160], 2);   // no kit panel
  EXPECT_EQ(frame[30 * 320 + 192], 2);   // no trap panel

  state.rules.items_ui = false;
  Frame bare{};
  bare.fill(2);
  paint_panels(bare, state);
  EXPECT_EQ(bare[75 * 320 + 103], 2);
}

}  // namespace
}  // namespace nivolt
