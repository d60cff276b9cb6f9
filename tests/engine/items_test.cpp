/*
 * Checks how a vantor takes, stores, drops, hides and charges items, either through whole frames
 * with fire pressed or by calling one rule directly. Each scenario begins from a new start(),
 * writes bytes into the object map and sets the hands and kit, then compares hands, kit, ground
 * and counters. An object byte carries, beside the item code, 0x80 for hidden and 0x20 or 0x40 for
 * a charge laid by vantor 0 or 1. Parts and the briefcase are also tracked in locations and
 * holders, at the item code minus 8, so a move has to keep those in step with the ground and the
 * kit.
 */
#include "engine/items.hpp"

#include <gtest/gtest.h>

#include "engine/vantor_fixture.hpp"

namespace nivolt {
namespace {

using test::VantorTest;

// Vantor 0 stands at x 100, y 44 on screen 0: object row 2, entry 50.
class Items : public VantorTest {
 protected:
  // Returns a reference into the object map, so assigning to it places an item. One entry spans
  // two x units: side -1 is x 98, entry 49, and side 1 is x 102, entry 51.
  static std::uint8_t& underfoot(RoundState& state, int side = 0) { return object(state, 0, 100 + 2 * side, 44); }
  // Writes hands and kit directly, with no pick-up rule run, so a case can start from pairs that
  // play might not produce, such as a carried part whose kit bit is clear.
  static void hold(RoundState& state, std::size_t vantor, std::uint16_t code, std::uint16_t kit) {
    state.vantors[vantor].carried = code;
    state.vantors[vantor].kit = kit;
  }
};

// The same item lies in the open (3) or hidden (0x83). Either way the hand gets plain code 3, but
// the take is counted under a different counter.
TEST_F(Items, FireTakesTheItemUnderfootWithThePickUpPose) {
  for (const std::uint8_t byte : {3, 0x83}) {
    SCOPED_TRACE(int{byte});
    RoundState state = start();
    // Stands for an earlier press on empty ground; a successful take must reset it, or the next
    // search would count as the second press.
    state.vantors[0].fire_once = 1;
    underfoot(state) = byte;
    frame(state, 0, "fire");
    // A reference, not a copy: the checks after the three idle frames below rely on it showing the
    // state as it is then.
    const VantorState& v = state.vantors[0];
    EXPECT_EQ(v.carried, 3);
    EXPECT_EQ(underfoot(state), 0);
    EXPECT_EQ(state.item_counts[count_picked_up], byte == 3 ? 1u : 0u);
    EXPECT_EQ(state.item_counts[count_hidden_picked_up], byte == 3 ? 0u : 1u);
    EXPECT_EQ(v.fire_once, 0);
    EXPECT_EQ(v.anim, (Anim{0, 0, std::nullopt}));
    EXPECT_EQ(v.pose_set, test::action_pose_base);
    for (int n = 0; n < 3; ++n) frame(state, 0, "-");
    EXPECT_FALSE(v.anim);
    EXPECT_EQ(v.pose_set, 103);  // the carrying pose, saved when the pick-up began
  }
}

// The reach is one entry, to the right when not mirrored and to the left when mirrored. An item
// behind the vantor or two entries ahead stays out of reach.
TEST_F(Items, OnEmptyGroundTheVantorReachesInTheWayItFaces) {
  const struct {
    bool mirror;
    int side;
    bool taken;
  } cases[] = {{false, 1, true}, {true, -1, true}, {false, -1, false}, {true, 1, false}, {false, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mirror " << c.mirror << " side " << c.side);
    RoundState state = start();
    state.vantors[0].mirror = c.mirror;
    underfoot(state, c.side) = 6;
    frame(state, 0, "fire");
    EXPECT_EQ(state.vantors[0].carried, c.taken ? 6 : empty_hand);
  }
}

TEST_F(Items, SearchingEmptyGroundOpensTheTrapPanelOnTheSecondPress) {
  RoundState state = start();
  frame(state, 0, "fire");
  EXPECT_EQ(state.vantors[0].fire_once, 1);
  EXPECT_FALSE(state.vantors[0].trap_open);
  frame(state, 0, "-");
  // Both fields get values that opening the panel must overwrite, so the checks below can't pass
  // on what start() left there.
  state.vantors[0].panel_blink = -1;
  state.vantors[0].cursor_push = 1;
  frame(state, 0, "fire");
  EXPECT_TRUE(state.vantors[0].trap_open);
  EXPECT_EQ(state.vantors[0].panel_blink, 1);
  EXPECT_EQ(state.vantors[0].cursor_push, 0);

  // Scenery is no item; indoors there is nothing to find; full hands search nothing.
  state = start();
  underfoot(state) = 15;
  frame(state, 0, "fire");
  EXPECT_EQ(state.vantors[0].fire_once, 1);
  EXPECT_EQ(underfoot(state), 15);
  state = start();
  // Screen 10 is an indoor screen. The press still counts as a first search, as fire_once shows.
  put(state, 0, 10, 100, 44, 80);
  frame(state, 0, "fire");
  EXPECT_EQ(state.vantors[0].fire_once, 1);
  state = start();
  hold(state, 0, 14, 0);
  frame(state, 0, "fire");
  EXPECT_EQ(state.vantors[0].fire_once, 0);
}

// Fire only marks the item; the stash happens in the first frame without fire. Item 3 owns kit bit
// 0x2, so 0x1 becomes 0x3, and the trap cursor goes to twice the bit number: bit 1 gives 2.
TEST_F(Items, FireWithAnItemInHandPutsItAwayOnceFireIsLetGo) {
  RoundState state = start();
  hold(state, 0, 3, 0x1);
  frame(state, 0, "fire");
  EXPECT_TRUE(state.vantors[0].stash_pending);
  frame(state, 0, "fire");  // still held
  EXPECT_EQ(state.vantors[0].carried, 3);
  frame(state, 0, "-");
  const VantorState& v = state.vantors[0];
  EXPECT_EQ(v.carried, empty_hand);
  EXPECT_EQ(v.kit, 0x3);
  EXPECT_EQ(v.trap_cursor, 2);
  EXPECT_EQ(v.pose_set, 36);
  EXPECT_FALSE(v.stash_pending);
  EXPECT_EQ(state.item_counts[count_put_in_kit], 1u);

  // The briefcase on empty ground: marked to go, and, not fitting in the kit, dropped.
  state = start();
  // 0x6C1 is the briefcase bit 0x400, the part bits 0x200, 0x080 and 0x040, and 0x001 for an
  // ordinary item. Only the last survives the drop, because the parts leave with the briefcase.
  hold(state, 0, 12, 0x6C1);
  frame(state, 0, "fire");
  EXPECT_TRUE(state.vantors[0].stash_pending);
  frame(state, 0, "-");
  EXPECT_EQ(underfoot(state), 12);
  EXPECT_EQ(state.vantors[0].kit, 0x1);
  // Read as screen 0, row 2, entry 50, present: the spot where the vantor stands. Index 4 is the
  // briefcase, code 12 minus 8.
  EXPECT_EQ(state.locations[4], (Location{0, 2, 50, true}));
}

TEST_F(Items, FireClosesAnOpenMapAndTakesNothing) {
  RoundState state = start();
  state.vantors[0].map_open = true;
  state.vantors[0].stash_pending = true;
  underfoot(state) = 6;
  // Called directly rather than through a frame, so the pending stash can only be cleared by this
  // rule and not by a later step of the frame.
  pick_up_or_search(state, 0);
  EXPECT_FALSE(state.vantors[0].map_open);
  EXPECT_FALSE(state.vantors[0].stash_pending);
  EXPECT_EQ(underfoot(state), 6);
  EXPECT_EQ(state.vantors[0].carried, empty_hand);
}

// An item is refused by the kit when its bit is already set, and dynamite when 15 sticks are held:
// 14 becomes 15, but a further stick is dropped. Item 2 fits only in vantor 1's kit. A refused
// item goes to the ground and the cursor moves to 12. In the last row the drop of item 14 also
// strips the bits above the low six, taking 0x7FF to 0x03F.
TEST_F(Items, StashingFillsTheKitOrDropsWhatDoesNotFit) {
  const struct {
    std::size_t vantor;
    std::uint16_t carried;
    std::uint16_t kit;
    std::uint16_t sticks;
    bool stashed;
    std::uint16_t kit_after;
    std::uint16_t sticks_after;
    std::uint16_t cursor_after;
  } cases[] = {
      {0, 3, 0x401, 0, true, 0x003, 0, 2},    {0, 3, 0x002, 0, false, 0x002, 0, 12},
      {0, 8, 0x000, 14, true, 0x020, 15, 10}, {0, 8, 0x020, 15, false, 0x020, 15, 12},
      {0, 2, 0x000, 0, false, 0x000, 0, 12},  {1, 2, 0x000, 0, true, 0x001, 0, 0},
      {0, 14, 0x7FF, 0, false, 0x03F, 0, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "vantor " << c.vantor << " item " << c.carried);
    RoundState state = start();
    put(state, c.vantor, 0, 100, 44, 80);
    hold(state, c.vantor, c.carried, c.kit);
    state.vantors[c.vantor].dynamite = c.sticks;
    state.vantors[c.vantor].stash_pending = true;
    stash_or_drop(state, c.vantor);
    const VantorState& v = state.vantors[c.vantor];
    EXPECT_EQ(v.carried, empty_hand);
    EXPECT_FALSE(v.stash_pending);
    EXPECT_EQ(v.kit, c.kit_after);
    EXPECT_EQ(v.dynamite, c.sticks_after);
    EXPECT_EQ(v.trap_cursor, c.cursor_after);
    EXPECT_EQ(underfoot(state), c.stashed ? 0 : c.carried);
    EXPECT_EQ(state.item_counts[count_put_in_kit], c.stashed ? 1u : 0u);
    EXPECT_EQ(state.item_counts[count_dropped], c.stashed ? 0u : 1u);
  }
}

// The entry underfoot is tried first, then the left, then the right; with all three full the item
// stays in hand. Depth has a limit too: y 36 still allows a drop and y 35 does not.
TEST_F(Items, ADropNeedsFreeGroundOutdoorsAndNotAtTheBack) {
  const struct {
    std::uint16_t screen;
    std::int32_t y;
    std::array<std::uint8_t, 3> left_here_right;
    int dropped_at;  // -1, 0, 1, or 9 for nowhere
  } cases[] = {
      {0, 44, {0, 0, 0}, 0}, {0, 44, {0, 5, 0}, -1}, {0, 44, {5, 5, 0}, 1},  {0, 44, {5, 5, 5}, 9},
      {0, 36, {0, 0, 0}, 0}, {0, 35, {0, 0, 0}, 9},  {10, 44, {0, 0, 0}, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "screen " << c.screen << " y " << c.y);
    RoundState state = start();
    put(state, 0, c.screen, 100, c.y, 80);
    for (int side = -1; side <= 1; ++side) object(state, 0, 100 + side * 2, c.y) = c.left_here_right[side + 1];
    // Kit bit 0x2 already stands for item 3, so stashing is impossible and the drop rule has to
    // decide.
    hold(state, 0, 3, 0x2);
    stash_or_drop(state, 0);
    EXPECT_EQ(state.vantors[0].carried, c.dropped_at == 9 ? 3 : empty_hand);
    if (c.dropped_at != 9) {
      EXPECT_EQ(object(state, 0, 100 + 2 * c.dropped_at, c.y), 3);
    }
  }
}

// The bit is flipped, not cleared: 0x041 with part 9 (0x040) gives 0x001, while 0x001 with part 10
// (0x080) gives 0x081. The briefcase instead clears its own bit and those of the parts, so 0x6C3
// becomes 0x003.
TEST_F(Items, DroppingAPartTogglesItsBitAndTheBriefcaseTakesTheParts) {
  RoundState state = start();
  hold(state, 0, 9, 0x041);
  stash_or_drop(state, 0);
  EXPECT_EQ(state.vantors[0].kit, 0x001);
  EXPECT_EQ(state.locations[1], (Location{0, 2, 50, true}));
  EXPECT_EQ(underfoot(state), 9);

  state = start();
  hold(state, 0, 10, 0x001);  // a part whose bit was never set gains it when dropped
  stash_or_drop(state, 0);
  EXPECT_EQ(state.vantors[0].kit, 0x081);

  state = start();
  hold(state, 0, 12, 0x6C3);
  stash_or_drop(state, 0);
  EXPECT_EQ(state.vantors[0].kit, 0x003);
  EXPECT_EQ(state.locations[4], (Location{0, 2, 50, true}));
  EXPECT_EQ(state.item_counts[count_dropped], 1u);
}

// What lies underfoot decides the outcome. An ordinary item changes places with the briefcase,
// whereas a part goes inside it and the briefcase stays in hand.
TEST_F(Items, TheBriefcaseSwapsForAnItemAndSwallowsAPart) {
  RoundState state = start();
  hold(state, 0, 12, 0x401);
  underfoot(state) = 3;
  frame(state, 0, "fire");
  EXPECT_EQ(state.vantors[0].carried, 3);
  EXPECT_EQ(underfoot(state), 12);
  EXPECT_EQ(state.locations[4], (Location{0, 2, 50, true}));
  EXPECT_EQ(state.vantors[0].kit & 0x400, 0);

  for (const std::size_t vantor : {0, 1}) {
    SCOPED_TRACE(vantor);
    state = start();
    put(state, vantor, 0, 100, 44, 80);
    hold(state, vantor, 12, 0x400);
    // Entry 2 is part 10, recorded at the vantor's own spot so that the take has a present mark to
    // clear.
    state.locations[2] = {0, 2, 50, true};
    underfoot(state) = 0x8A;  // the fuel canister, hidden
    frame(state, vantor, "fire");
    const VantorState& v = state.vantors[vantor];
    EXPECT_EQ(v.carried, 12);
    EXPECT_EQ(underfoot(state), 0);
    // 0x480 is the briefcase bit 0x400 plus 0x080 for part 10. The mask and the carrier's kit must
    // agree on the contents.
    EXPECT_EQ(state.mask, 0x480);
    EXPECT_EQ(v.kit, 0x480);
    EXPECT_TRUE(v.briefcase_owned);
    // Holders store twice the vantor's number, so 0 or 2, and -1 where nobody holds the thing.
    EXPECT_EQ(state.holders[2], static_cast<std::int16_t>(2 * vantor));
    EXPECT_FALSE(state.locations[2].present);
    EXPECT_EQ(state.item_counts[count_parts_in_briefcase], 1u);
    EXPECT_EQ(state.item_counts[count_hidden_picked_up], 1u);
    EXPECT_EQ(v.pose_state, 0);
  }
}

TEST_F(Items, TakingTheBriefcaseTakesThePartsInsideIt) {
  RoundState state = start();
  // 0x640 puts parts 9 (0x040) and 11 (0x200) in the briefcase (0x400) lying on the ground. Taking
  // it adds these bits to the kit's starting 0x001, giving 0x641, and sets holders 1, 3 and 4 to
  // vantor 0; part 10 was not inside and stays at -1.
  state.mask = 0x640;
  state.locations[4] = {0, 2, 50, true};
  underfoot(state) = 12;
  frame(state, 0, "fire");
  const VantorState& v = state.vantors[0];
  EXPECT_EQ(v.carried, 12);
  EXPECT_EQ(v.kit, 0x641);
  EXPECT_TRUE(v.briefcase_owned);
  EXPECT_EQ(state.holders, (std::array<std::int16_t, 5>{-1, 0, -1, 0, 0}));
  EXPECT_FALSE(state.locations[4].present);
  // The pose set kept for after the pick-up animation; the briefcase has its own, unlike the 103
  // of item 3 above.
  EXPECT_EQ(v.saved_pose_set, 112);
}

// An ordinary item needs an empty entry and gains 0x80: 7 becomes 0x87, placed to the left if
// something lies underfoot. Dynamite can join an object, hidden or not: 3 becomes 0xA3 for vantor
// 0 and 0xC3 for vantor 1. On bare ground it is buried as 0xA8. An object already bearing an owner
// bit, such as 0x43, takes no second charge, so the stick goes to the left.
TEST_F(Items, HidingPutsTheItemInAMoundAndDynamiteChargesAnObject) {
  const struct {
    std::size_t vantor;
    std::uint16_t carried;
    std::array<std::uint8_t, 3> left_here_right;
    std::array<std::uint8_t, 3> after;
  } cases[] = {
      {0, 7, {0, 0, 0}, {0, 0x87, 0}},    {0, 7, {0, 3, 0}, {0x87, 3, 0}},       {0, 8, {0, 3, 0}, {0, 0xA3, 0}},
      {1, 8, {0, 3, 0}, {0, 0xC3, 0}},    {0, 8, {0, 0x43, 0}, {0xA8, 0x43, 0}}, {0, 8, {0, 0, 0}, {0, 0xA8, 0}},
      {0, 8, {5, 0x83, 5}, {5, 0xA3, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "vantor " << c.vantor << " item " << c.carried << " on "
                                    << int{c.left_here_right[1]});
    RoundState state = start();
    put(state, c.vantor, 0, 100, 44, 80);
    for (int side = -1; side <= 1; ++side) underfoot(state, side) = c.left_here_right[side + 1];
    hold(state, c.vantor, c.carried, 0x400);
    hide_or_plant(state, c.vantor);
    for (int side = -1; side <= 1; ++side) EXPECT_EQ(underfoot(state, side), c.after[side + 1]) << side;
    EXPECT_EQ(state.vantors[c.vantor].carried, empty_hand);
    EXPECT_EQ(state.vantors[c.vantor].kit, 0);
    EXPECT_EQ(state.item_counts[count_hidden], 1u);
  }
  RoundState state = start();
  // Nothing can be hidden indoors, so the item must remain in hand.
  put(state, 0, 10, 100, 44, 80);
  hold(state, 0, 7, 0);
  hide_or_plant(state, 0);
  EXPECT_EQ(state.vantors[0].carried, 7);
}

// Lifting a charge from 0xA3 leaves the plain object 3, with the hidden bit gone as well; 0xA8 was
// the stick alone and leaves 0. Kit bit 0x20 joins the starting 0x01, and no pick-up animation
// starts.
TEST_F(Items, AVantorTakesItsOwnDynamiteBack) {
  for (const std::uint8_t byte : {0xA3, 0xA8}) {
    SCOPED_TRACE(int{byte});
    RoundState state = start();
    underfoot(state) = byte;
    frame(state, 0, "fire");
    EXPECT_EQ(state.vantors[0].carried, 8);
    EXPECT_EQ(state.vantors[0].kit, 0x21);
    EXPECT_EQ(underfoot(state), byte == 0xA8 ? 0 : 3);
    EXPECT_EQ(state.item_counts[count_picked_up], 1u);
    EXPECT_FALSE(state.vantors[0].anim);
  }
  // The briefcase in hand goes down first, beside the charge.
  RoundState state = start();
  hold(state, 0, 12, 0x401);
  underfoot(state) = 0xA3;
  frame(state, 0, "fire");
  EXPECT_EQ(state.vantors[0].carried, 8);
  // The charged object still fills the entry underfoot, so the briefcase lands in the next one
  // tried, the left.
  EXPECT_EQ(underfoot(state, -1), 12);
  EXPECT_EQ(underfoot(state), 3);
  // With no room for the briefcase nothing is taken.
  state = start();
  hold(state, 0, 12, 0x401);
  underfoot(state, -1) = 5;
  underfoot(state) = 0xA3;
  underfoot(state, 1) = 5;
  frame(state, 0, "fire");
  EXPECT_EQ(state.vantors[0].carried, 12);
  EXPECT_EQ(underfoot(state), 0xA3);
}

// 0xC3 bears vantor 1's bit 0x40, so for vantor 0 it is no pick-up: the hand stays empty and
// nothing is counted.
TEST_F(Items, TheOtherVantorsChargeIsNeverTakenInHand) {
  RoundState state = start();
  underfoot(state) = 0xC3;
  frame(state, 0, "fire");
  EXPECT_EQ(state.vantors[0].carried, empty_hand);
  EXPECT_EQ(state.item_counts[count_picked_up], 0u);
}

// Empty hands and item 14 pass even indoors on full ground. Item 3 passes there too while its kit
// bit is clear; once the bit is set, the answer depends on being outdoors, far enough forward and
// having a free entry. Dynamite at 15 sticks and the briefcase likewise need ground.
TEST_F(Items, CanPutAwaySaysWhetherTheHandsCanBeFreed) {
  const struct {
    std::uint16_t carried;
    std::uint16_t kit;
    std::uint16_t sticks;
    std::uint16_t screen;
    std::int32_t y;
    bool ground_full;
    bool can;
  } cases[] = {
      {empty_hand, 0, 0, 10, 44, true, true}, {14, 0, 0, 10, 44, true, true},  {3, 0, 0, 10, 44, true, true},
      {3, 2, 0, 0, 44, false, true},          {3, 2, 0, 10, 44, false, false}, {3, 2, 0, 0, 35, false, false},
      {3, 2, 0, 0, 44, true, false},          {8, 0, 15, 0, 44, false, true},  {8, 0, 15, 0, 44, true, false},
      {12, 0, 0, 0, 44, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.carried << " kit " << c.kit << " screen " << c.screen << " y " << c.y);
    RoundState state = start();
    put(state, 0, c.screen, 100, c.y, 80);
    hold(state, 0, c.carried, c.kit);
    state.vantors[0].dynamite = c.sticks;
    if (c.ground_full) {
      // Fills the three entries a drop would try, in the row of the case's own y.
      for (int side = -1; side <= 1; ++side) object(state, 0, 100 + 2 * side, c.y) = 5;
    }
    EXPECT_EQ(can_put_away(state, 0), c.can);
  }
}

// A part whose kit bit is set shows only while kit_blink is 1, and only with the briefcase or that
// part in hand. A part with no kit bit shows steadily, whatever the blink, if vantor 0 is its
// holder; a holder of 2 means vantor 1, so nothing shows.
TEST_F(Items, KitCellsShowThePartsInTheBriefcaseOrOwnedOutsideIt) {
  const struct {
    std::uint16_t carried;
    std::int16_t blink;
    std::uint16_t kit;
    std::array<std::int16_t, 3> holders;  // parts 9, 10, 11
    std::array<bool, 3> cells;            // parts 11, 10, 9
  } cases[] = {
      {12, 1, 0x240, {-1, -1, -1}, {true, false, true}},
      {12, 1, 0x000, {-1, 0, -1}, {false, true, false}},
      {12, -1, 0x240, {-1, -1, -1}, {false, false, false}},
      {12, -1, 0x000, {0, -1, 0}, {true, false, true}},
      {empty_hand, 1, 0x000, {0, -1, -1}, {false, false, true}},
      {empty_hand, 1, 0x040, {0, -1, -1}, {false, false, false}},
      {3, 1, 0x000, {2, 2, 2}, {false, false, false}},
      {9, 1, 0x040, {-1, -1, -1}, {false, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.carried << " blink " << c.blink << " kit " << c.kit);
    RoundState state = start();
    hold(state, 0, c.carried, c.kit);
    state.vantors[0].kit_blink = c.blink;
    // Holders run from part 9 at index 1 upward, while the cells come back in the opposite order,
    // part 11 first.
    for (std::size_t p = 0; p < 3; ++p) state.holders[p + 1] = c.holders[p];
    EXPECT_EQ(kit_cells(state, 0), c.cells);
  }
}

// Zero and empty_hand share one name. Codes 18 and 19 form a gap below 20, and 21 lies past the
// last name, so a lookup must handle unnamed codes in both places.
TEST(ItemNames, EveryCodeHasAName) {
  EXPECT_STREQ(item_name(0), "nothing");
  EXPECT_STREQ(item_name(empty_hand), "nothing");
  EXPECT_STREQ(item_name(1), "white plunger");
  EXPECT_STREQ(item_name(9), "gyroscope (part 9)");
  EXPECT_STREQ(item_name(12), "Launch Briefcase");
  EXPECT_STREQ(item_name(13), "spilled water (ice patch)");
  EXPECT_STREQ(item_name(18), "unknown code");
  EXPECT_STREQ(item_name(19), "unknown code");
  EXPECT_STREQ(item_name(20), "icicle");
  EXPECT_STREQ(item_name(21), "unknown code");
}

}  // namespace
}  // namespace nivolt
