/*
 * Checks the panel from which a vantor picks a tool: moving the cursor, closing the panel, taking
 * a tool with fire, and finding the picture for a slot. The play tests open the panel directly in
 * the state and then run vantor frames with scripted keys, so they see the panel as it behaves
 * within a whole frame. Cursor values are even, from 0 to 12, and each slot gives something only
 * while its bit is set in the vantor's kit. The picture test builds its own tables in a game image
 * and needs no round.
 */
#include "engine/trap_panel.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/vantor_fixture.hpp"

namespace nivolt {
namespace {

using test::VantorTest;

class TrapPanel : public VantorTest {
 protected:
  // The default kit 0x13F sets bits 0 to 5 for the six tools and bit 8 for the map, so no slot is
  // empty unless a test asks for it.
  RoundState open_panel(std::uint16_t cursor, std::uint16_t kit = 0x13F) {
    RoundState state = start();
    VantorState& v = state.vantors[0];
    v.trap_open = true;
    v.trap_cursor = cursor;
    v.kit = kit;
    return state;
  }
  // Runs one frame for each entry of the script and notes the cursor after it. The state is
  // changed in place, so a test can look at its other fields afterwards.
  static std::vector<int> cursors_after(RoundState& state, std::string_view script) {
    std::vector<int> seen;
    for (const VantorKeys& keys : test::key_script(script)) {
      state.frame_keys[0] = keys;
      vantor_frame(state, 0, keys);
      seen.push_back(state.vantors[0].trap_cursor);
    }
    return seen;
  }
};

TEST_F(TrapPanel, AHeldKeyMovesTheCursorEveryThirdFrameAndWrapsAround) {
  RoundState state = open_panel(12);
  // The first press moves at once, from 12 round to 0, and the held key then moves again on frames
  // 4 and 7.
  EXPECT_EQ(cursors_after(state, "right*7"), (std::vector<int>{0, 0, 0, 2, 2, 2, 4}));
  state = open_panel(0);
  EXPECT_EQ(cursors_after(state, "left*4"), (std::vector<int>{12, 12, 12, 10}));
  EXPECT_TRUE(state.vantors[0].trap_open);
  EXPECT_EQ(x_of(state, 0), 100);  // the vantor stands while the panel is open
}

TEST_F(TrapPanel, ATapDuringTheRestIsKeptUntilTheCursorMayMove) {
  RoundState state = open_panel(4);
  // The second tap falls on frame 3, while the cursor rests, and takes effect on frame 5 although
  // no key is down by then. The push must be back at 0 afterwards, or the cursor would move once
  // more.
  EXPECT_EQ(cursors_after(state, "right, -, right, -, -, -"), (std::vector<int>{6, 6, 6, 6, 8, 8}));
  EXPECT_EQ(state.vantors[0].cursor_push, 0);
  state = open_panel(4);
  // The kept tap has its own direction, so a right after a left goes back from 2 to 4.
  EXPECT_EQ(cursors_after(state, "left, -, right, -, -"), (std::vector<int>{2, 2, 2, 2, 4}));
}

TEST_F(TrapPanel, ThePanelBlinksEveryFrameItIsOpen) {
  RoundState state = open_panel(4);
  state.vantors[0].panel_blink = 1;
  cursors_after(state, "-*3");
  // The sign flips on each frame, so three frames take 1 to -1.
  EXPECT_EQ(state.vantors[0].panel_blink, -1);
  EXPECT_TRUE(state.vantors[0].stopped);
}

TEST_F(TrapPanel, UpOrDownClosesIt) {
  // With down and right together the closing wins: the cursor stays on 4. The key is used up by
  // the panel, so the vantor does not walk and y stays 44.
  for (const char* keys : {"up", "down", "down+right"}) {
    SCOPED_TRACE(keys);
    RoundState state = open_panel(4);
    state.vantors[0].fire_once = 1;
    state.vantors[0].cursor_push = 1;
    frame(state, 0, keys);
    EXPECT_FALSE(state.vantors[0].trap_open);
    EXPECT_EQ(state.vantors[0].fire_once, 0);
    EXPECT_EQ(state.vantors[0].cursor_push, 0);
    EXPECT_EQ(state.vantors[0].trap_cursor, 4);
    EXPECT_EQ(y_of(state, 0), 44);
  }
}

TEST_F(TrapPanel, FireTakesTheSlotsToolOutOfTheKit) {
  // The saw's row shows the kit arithmetic: 0x403 loses the saw's bit 0x002 and the briefcase's
  // 0x400, leaving 0x001. For dynamite the count goes down first and the bit goes only when the
  // result is 0, so a count of 0 wraps to 0xFFFF and keeps the bit.
  const struct {
    std::size_t vantor;
    std::uint16_t cursor;
    std::uint16_t kit;
    std::uint16_t sticks;
    std::uint16_t carried;
    std::uint16_t kit_after;
    std::uint16_t sticks_after;
  } cases[] = {
      {0, 2, 0x403, 0, 3, 0x001, 0},  // the saw; the briefcase bit goes with any other item
      {0, 0, 0x001, 0, 1, 0x000, 0},  // each vantor's own plunger and bucket
      {1, 0, 0x001, 0, 2, 0x000, 0},  {0, 4, 0x004, 0, 4, 0x000, 0},
      {1, 4, 0x004, 0, 5, 0x000, 0},  {0, 10, 0x021, 2, 8, 0x021, 1},  // sticks remain
      {0, 10, 0x021, 1, 8, 0x001, 0},                                  // the last stick takes the bit
      {0, 10, 0x020, 0, 8, 0x020, 0xFFFF},                             // no stick counted: the count wraps round
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "vantor " << c.vantor << " cursor " << c.cursor);
    RoundState state = start();
    put(state, c.vantor, 0, 100, 44, 80);
    VantorState& v = state.vantors[c.vantor];
    v.trap_open = true;
    v.trap_cursor = c.cursor;
    v.kit = c.kit;
    v.dynamite = c.sticks;
    frame(state, c.vantor, "fire");
    EXPECT_FALSE(v.trap_open);
    EXPECT_EQ(v.carried, c.carried);
    EXPECT_EQ(v.kit, c.kit_after);
    EXPECT_EQ(v.dynamite, c.sticks_after);
    // The pose set follows the tool in hand, so the saw, code 3, gives 103.
    EXPECT_EQ(v.pose_set, 100 + c.carried);
    EXPECT_EQ(state.item_counts[count_taken_from_panel], 1u);
  }
}

TEST_F(TrapPanel, ASlotWhoseBitIsNotInTheKitGivesNothing) {
  // Cursor 2 needs bit 0x002 and cursor 12 needs 0x100, and this kit has neither. The panel stays
  // open so that another slot can be chosen.
  for (const std::uint16_t cursor : {2, 12}) {
    RoundState state = open_panel(cursor, 0x001);
    frame(state, 0, "fire");
    EXPECT_TRUE(state.vantors[0].trap_open);
    EXPECT_EQ(state.vantors[0].carried, empty_hand);
    EXPECT_FALSE(state.vantors[0].map_open);
    EXPECT_EQ(state.item_counts[count_taken_from_panel], 0u);
  }
}

TEST_F(TrapPanel, TheLastSlotOpensTheMap) {
  RoundState state = open_panel(12, 0x101);
  state.vantors[0].map_sign = -1;
  frame(state, 0, "fire");
  EXPECT_FALSE(state.vantors[0].trap_open);
  EXPECT_TRUE(state.vantors[0].map_open);
  EXPECT_EQ(state.vantors[0].map_sign, 1);
  // The map is opened and not taken, so its bit stays in the kit and the hand stays empty.
  EXPECT_EQ(state.vantors[0].kit, 0x101);
  EXPECT_EQ(state.vantors[0].carried, empty_hand);
}

TEST(TrapPanelPicture, TheSlotsPictureAtItsPlaceOnThePanel) {
  test::EngineFixture game;
  // Two tables of picture pointers are indexed by the cursor, the second one for the blinking
  // panel. A picture is a height byte, a width byte and then height times width bytes.
  game.word(0x15BC + 4, 0xC000);
  game.word(0x15CA + 4, 0xC010);
  for (std::uint8_t n = 0; n < 6; ++n) {
    game.byte(0xC002 + n, static_cast<std::uint8_t>(n + 1));
    game.byte(0xC012 + n, static_cast<std::uint8_t>(n + 11));
  }
  game.byte(0xC000, 2);
  game.byte(0xC001, 3);
  game.byte(0xC010, 3);
  game.byte(0xC011, 2);
  game.byte(0x2E0E + 4, 5);
  game.byte(0x2E0F + 4, 1);
  game.word(0x2E0A + 2, 0x70);
  const ByteView segment = game.segment();

  const auto held = trap_panel_picture(segment, 4, 1, false);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->bytes, (Bytes{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(held->height, 2);
  EXPECT_EQ(held->width, 3);
  // The two bytes at the cursor's place form the word 0x0105, which is 261, and four times that is
  // 1044. The y comes from a table with one word per vantor.
  EXPECT_EQ(held->x, 1024u + 20u);
  EXPECT_EQ(held->y, 0x70);

  const auto blinking = trap_panel_picture(segment, 4, 0, true);
  ASSERT_TRUE(blinking);
  EXPECT_EQ(blinking->bytes, (Bytes{11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(blinking->height, 3);
  EXPECT_EQ(blinking->width, 2);
  EXPECT_EQ(blinking->y, 0);

  // An odd cursor falls between two slots and 14 lies past the last one, so neither has a picture.
  EXPECT_FALSE(trap_panel_picture(segment, 5, 0, false));
  EXPECT_FALSE(trap_panel_picture(segment, 14, 0, false));
  game.word(0x15BC + 4, 0xFFFA);  // 2 + 6 bytes from here run past the segment
  game.byte(0xFFFA, 2);
  game.byte(0xFFFB, 3);
  EXPECT_FALSE(trap_panel_picture(game.segment(), 4, 0, false));
  // Here even the width byte lies outside the segment, so the size has to be checked before it is
  // read.
  game.word(0x15BC + 4, 0xFFFF);
  EXPECT_FALSE(trap_panel_picture(game.segment(), 4, 0, false));
}

TEST(TrapSlotNames, CursorsNameTheirSlots) {
  EXPECT_STREQ(trap_slot_name(0), "detonator");
  EXPECT_STREQ(trap_slot_name(4), "water bucket");
  EXPECT_STREQ(trap_slot_name(12), "map");
  // A cursor far out of range still gets the last slot's name, so the caller always has text to
  // print.
  EXPECT_STREQ(trap_slot_name(0xFFFE), "map");
}

}  // namespace
}  // namespace nivolt
