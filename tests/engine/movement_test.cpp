/*
 * Checks how a vantor's held keys turn, frame by frame, into steps, changes of screen, view
 * scrolling and timed actions. A typical case takes a round state from start(), adjusts it with
 * the ground helpers and put(), whose last four arguments are screen, x, y and the view's left
 * edge map_x, then runs one vantor's turn through frame() and reads the fields it left behind.
 * Rules, ground and the other vantor must be in place before that turn, because the outcome is
 * settled within it. Both vantors live in the same state, so a turn of vantor 0 can also change
 * the view or position of vantor 1.
 */
#include "engine/movement.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/vantor_fixture.hpp"

namespace nivolt {
namespace {

using test::keys_named;
using test::VantorTest;

class Movement : public VantorTest {};

// The rows with two keys fix the precedence: left beats right, up beats down, and a sideways key
// beats a vertical one. A step is 1 unit sideways but 2 units up or down. Left shares dir 0 with
// right and differs only by the mirror flag.
TEST_F(Movement, HeldKeysChooseTheStep) {
  const struct {
    const char* keys;
    int dx, dy;
    std::uint16_t dir;
    bool mirror;
  } cases[] = {
      {"right", 1, 0, 0, false},      {"left", -1, 0, 0, true},       {"up", 0, -2, 2, false},
      {"down", 0, 2, 4, false},       {"left+right", -1, 0, 0, true}, {"up+down", 0, -2, 2, false},
      {"down+right", 1, 0, 0, false}, {"-", 0, 0, 4, false},          {"sixth", 0, 0, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    RoundState state = start();
    frame(state, 0, c.keys);
    const VantorState& v = state.vantors[0];
    EXPECT_EQ(x_of(state, 0), 100 + c.dx);
    EXPECT_EQ(y_of(state, 0), 44 + c.dy);
    EXPECT_EQ(v.dir, c.dir);
    EXPECT_EQ(v.mirror, c.mirror);
    EXPECT_EQ(v.stopped, c.dx == 0 && c.dy == 0);
    // The whole held set is remembered, not just the winning direction, so left+right must leave
    // both flags set.
    EXPECT_EQ(v.previous_keys, (std::array<bool, 4>{keys_named(c.keys)[0], keys_named(c.keys)[1], keys_named(c.keys)[2],
                                                    keys_named(c.keys)[3]}));
  }
}

TEST_F(Movement, AKeyTappedForOneTickWalksAtTheNextFrame) {
  RoundState state = start();
  // The key is down in the third tick alone and up again well before the frame is due, so the step
  // shows that presses are gathered over the ticks instead of being sampled at the frame.
  for (int n = 1; n <= 26; ++n) {
    TickKeys keys{};
    keys[key_right] = n == 3;
    tick(state, keys);
  }
  EXPECT_EQ(state.game_frame, 1u);
  EXPECT_EQ(x_of(state, 0), 101);
  // The tap is used up by the frame that walked it; a further frame without keys must not step
  // again.
  test::play_frames(state, "-");
  EXPECT_EQ(x_of(state, 0), 101);
}

TEST_F(Movement, WalkFramesSwingBetweenZeroAndFour) {
  RoundState state = start();
  // Starting at the front edge leaves room for six steps up: 58 - 6 * 2 = 46, still short of the
  // back edge at 34, so no step is refused and the legs keep swinging.
  put(state, 0, 0, 100, 58, 80);
  std::vector<int> up;
  for (int n = 0; n < 6; ++n) {
    frame(state, 0, "up");
    up.push_back(state.vantors[0].walk_frame);
  }
  EXPECT_EQ(up, (std::vector<int>{2, 4, 2, 0, 2, 4}));

  frame(state, 0, "-");  // standing resets the legs
  EXPECT_EQ(state.vantors[0].walk_frame, 2);
  EXPECT_EQ(state.vantors[0].walk_step, 0);
  // After standing, the swing starts from frame 2 going up, so the first step shows 4. Direction
  // does not matter to the swing, only the number of steps taken.
  std::vector<int> right;
  for (int n = 0; n < 5; ++n) {
    frame(state, 0, "right");
    right.push_back(state.vantors[0].walk_frame);
  }
  EXPECT_EQ(right, (std::vector<int>{4, 2, 0, 2, 4}));
}

// Each row stands on one limit of the walkable area, x 0 to 304 and y 34 to 58, and presses
// outwards. The refused step must also be cleared from step_dx and step_dy, not merely left out of
// the position.
TEST_F(Movement, TheWalkStaysOnTheIsland) {
  const struct {
    std::int32_t x, y;
    const char* keys;
  } cases[] = {{304, 44, "right"}, {0, 44, "left"}, {100, 34, "up"}, {100, 58, "down"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    RoundState state = start();
    put(state, 0, 0, c.x, c.y, 0);
    frame(state, 0, c.keys);
    EXPECT_EQ(x_of(state, 0), c.x);
    EXPECT_EQ(y_of(state, 0), c.y);
    EXPECT_EQ(state.vantors[0].screen, 0);
    EXPECT_EQ(state.vantors[0].step_dx, 0);
    EXPECT_EQ(state.vantors[0].step_dy, 0);
  }
}

// Ground values 5 and 6 stop a walker under either rule setting tried here or not at all by rule,
// while 1 and 23 stop one only with void_solid set. Value 12 stays walkable even then.
TEST_F(Movement, RocksAndFireStopAWalkerAndOpenWaterOnlyWhenSolid) {
  const struct {
    std::uint8_t ground;
    bool void_solid;
    bool moves;
  } cases[] = {{0, false, true}, {5, false, false}, {6, false, false}, {1, false, true},
               {1, true, false}, {23, false, true}, {23, true, false}, {12, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.ground} << " solid " << c.void_solid);
    RoundState state = start();
    state.rules.void_solid = c.void_solid;
    set_level(state, 0, 4, 4);  // column 4 starts at x 104
    fill_mask(state, 4, c.ground);
    // x 103 is the last unit of column 3, so a single step right lands on 104, the first unit
    // whose ground comes from the mask filled above.
    put(state, 0, 0, 103, 44, 80);
    frame(state, 0, "right");
    EXPECT_EQ(x_of(state, 0), c.moves ? 104 : 103);
    EXPECT_EQ(state.vantors[0].stopped, !c.moves);
    if (!c.moves) {
      EXPECT_EQ(state.vantors[0].walk_frame, 2);
      EXPECT_EQ(state.vantors[0].walk_step, 0);
    }
  }
}

// A passage takes a walker only from 10 to 13 units into its column; 9 and 14 are the nearest
// misses. Levels 2 and 24 lead up and level 10 leads down, never the other way in these rows. The
// screen number changes by 2, and the arrival lies one step in from the opposite edge: 58 - 2 = 56
// going up, 34 + 2 = 36 going down. Going down from screen 0 leads nowhere.
TEST_F(Movement, PassagesLeadToTheNextScreenFromTheMiddleOfTheirColumn) {
  const struct {
    std::uint16_t screen;
    std::int32_t along;  // x from the start of column 4 (x 104)
    std::uint16_t level;
    std::int32_t y;
    const char* keys;
    std::uint16_t new_screen;
    std::int32_t new_y;
  } cases[] = {
      {2, 9, 2, 34, "up", 2, 34},     {2, 10, 2, 34, "up", 4, 56},    {2, 13, 24, 34, "up", 4, 56},
      {2, 14, 2, 34, "up", 2, 34},    {2, 11, 10, 34, "up", 2, 34},   {2, 11, 10, 58, "down", 0, 36},
      {2, 13, 10, 58, "down", 0, 36}, {0, 11, 10, 58, "down", 0, 58}, {2, 11, 2, 58, "down", 2, 58},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "screen " << c.screen << " at " << c.along << " over " << c.level << " "
                                    << c.keys);
    RoundState state = start();
    set_level(state, c.screen, 4, c.level);
    put(state, 0, c.screen, 104 + c.along, c.y, 80);
    frame(state, 0, c.keys);
    EXPECT_EQ(state.vantors[0].screen, c.new_screen);
    EXPECT_EQ(y_of(state, 0), c.new_y);
    EXPECT_EQ(x_of(state, 0), 104 + c.along);
    // When the passage refuses, the walker is simply at the edge of the screen, so the vertical
    // step must be cancelled as well.
    if (c.new_screen == c.screen) {
      EXPECT_EQ(state.vantors[0].step_dy, 0);
    }
  }
}

TEST_F(Movement, APassageSettlesWhoIsWhoseVisitor) {
  // Arriving inside the other vantor's view: a visitor, looking in from beside its view.
  for (const std::int32_t other_x : {120, 100}) {
    RoundState state = start();
    set_level(state, 2, 4, 2);
    put(state, 0, 2, 114, 34, 80);
    put(state, 1, 4, other_x, 50, 90);
    frame(state, 0, "up");
    EXPECT_EQ(state.vantors[0].screen, 4);
    EXPECT_TRUE(state.vantors[0].blank);
    // The new visitor's view sits 44 units from the host's edge at 90, on the side away from the
    // host: 90 - 44 = 46 when the host is to the right, 90 + 44 = 134 when it is to the left.
    EXPECT_EQ(state.vantors[0].map_x, other_x > 114 ? 46 : 134);
  }
  // A visitor that leaves gets a view of its own around it.
  RoundState state = start();
  set_level(state, 2, 4, 2);
  put(state, 0, 2, 114, 34, 80);
  put(state, 1, 2, 120, 50, 90);
  state.vantors[0].blank = true;
  frame(state, 0, "up");
  EXPECT_FALSE(state.vantors[0].blank);
  // The new view puts the vantor 22 units from its left edge: 114 - 22 = 92.
  EXPECT_EQ(state.vantors[0].map_x, 92);
  // A host that leaves hands its view to its visitor.
  state = start();
  set_level(state, 2, 4, 2);
  put(state, 0, 2, 114, 34, 80);
  put(state, 1, 2, 120, 50, 90);
  state.vantors[1].blank = true;
  frame(state, 0, "up");
  EXPECT_FALSE(state.vantors[1].blank);
  // The visitor takes the host's old edge, 80, in place of its own 90, so the picture it was
  // sharing does not jump.
  EXPECT_EQ(state.vantors[1].map_x, 80);
}

// Builds a door on screen 0 and the matching interior on screen 10, so cases differ only in the
// entry rule and in where the vantors stand.
class Igloo : public VantorTest {
 protected:
  // An igloo in column 5 (x 130..155) of screen 0: its door is mask columns 19..22 at
  // y 40..41; inside, the exit runs along the front.
  RoundState start_at_igloo(std::uint8_t entry = igloo_entry_walk) {
    RoundState state = start();
    state.rules.igloo_entry = entry;
    set_level(state, 0, 5, 16);
    // Mask row 3 is y 34 + 3 * 2 = 40, and columns 19 to 22 are x 149 to 152. Ground value 7 marks
    // the door.
    set_mask_rows(state, 16, 3, 1, 19, 4, 7);
    set_level(state, 10, 5, 20);
    // Mask row 12 is y 34 + 12 * 2 = 58, the front edge, across all 26 units of the column. Ground
    // value 8 marks the exit.
    set_mask_rows(state, 20, 12, 1, 0, 26, 8);
    return state;
  }
};

TEST_F(Igloo, WalkingThroughTheDoorLandsInside) {
  RoundState state = start_at_igloo();
  // From y 42 one step up reaches y 40, the door's row, and x 150 lies within its columns.
  put(state, 0, 0, 150, 42, 120);
  put(state, 1, 0, 170, 44, 140);
  state.vantors[1].blank = true;
  frame(state, 0, "up");
  const VantorState& v = state.vantors[0];
  EXPECT_EQ(v.screen, 10);
  // The landing spot depends on the igloo's column, not on where the door was crossed: x is 130 +
  // 15 = 145 and the view edge is 130 - 8 = 122.
  EXPECT_EQ(x_of(state, 0), 145);
  EXPECT_EQ(y_of(state, 0), 46);  // the arrival at y 48, plus the step
  EXPECT_EQ(v.map_x, 122);
  EXPECT_FALSE(v.blank);
  EXPECT_EQ(v.walk_frame, 2);
  EXPECT_EQ(v.walk_step, 0);
  // The visitor left outside takes over the view the vantor had.
  EXPECT_FALSE(state.vantors[1].blank);
  EXPECT_EQ(state.vantors[1].map_x, 120);
}

// An occupied igloo makes the door act as a wall, so the walker stays at y 42 and counts as
// stopped. When entry is not by walking, the door is ordinary ground: the step to y 40 succeeds
// without a change of screen.
TEST_F(Igloo, TheDoorIsShutWhileTheOtherIsInsideOrEntryIsByKey) {
  const struct {
    std::uint8_t entry;
    std::uint16_t other_screen;
    std::int32_t y;
    bool stopped;
  } cases[] = {{igloo_entry_walk, 10, 42, true}, {igloo_entry_key, 8, 40, false}, {igloo_entry_off, 8, 40, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.entry});
    RoundState state = start_at_igloo(c.entry);
    put(state, 0, 0, 150, 42, 120);
    state.vantors[1].screen = c.other_screen;
    frame(state, 0, "up");
    EXPECT_EQ(state.vantors[0].screen, 0);
    EXPECT_EQ(y_of(state, 0), c.y);
    EXPECT_EQ(state.vantors[0].stopped, c.stopped);
  }
}

// Entry by key needs the vantor 21 or 22 units into the column and y from 40 to 44. The refused
// rows each miss one of these limits by a single unit.
TEST_F(Igloo, AFirePressInFrontOfTheDoorEntersWhenEntryIsByKey) {
  const struct {
    std::int32_t along;
    std::int32_t y;
    bool enters;
  } cases[] = {{21, 42, true},  {22, 40, true},  {22, 44, true}, {20, 42, false},
               {23, 42, false}, {21, 39, false}, {21, 45, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.along << "," << c.y);
    RoundState state = start_at_igloo(igloo_entry_key);
    put(state, 0, 0, 130 + c.along, c.y, 120);
    frame(state, 0, "fire");
    EXPECT_EQ(state.vantors[0].screen, c.enters ? 10 : 0);
    if (c.enters) {
      EXPECT_EQ(x_of(state, 0), 145);
      // Arrival is at y 48 itself, not 46 as when walking in, because no step follows a fire
      // press.
      EXPECT_EQ(y_of(state, 0), 48);
      EXPECT_EQ(state.vantors[0].map_x, 122);
    } else {
      EXPECT_EQ(state.vantors[0].fire_once, 1);  // an ordinary search of empty ground
    }
  }
}

// The three refusals break one condition at a time, from a spot where the press would otherwise
// enter: the entry rule, then the other vantor already on screen 10, then the door's level
// replaced by plain level 0.
TEST_F(Igloo, AKeyEntryNeedsTheKeyRuleAFreeIglooAndADoor) {
  RoundState state = start_at_igloo(igloo_entry_walk);
  put(state, 0, 0, 151, 42, 120);
  frame(state, 0, "fire");
  EXPECT_EQ(state.vantors[0].screen, 0);

  state = start_at_igloo(igloo_entry_key);
  put(state, 0, 0, 151, 42, 120);
  state.vantors[1].screen = 10;
  frame(state, 0, "fire");
  EXPECT_EQ(state.vantors[0].screen, 0);

  state = start_at_igloo(igloo_entry_key);
  set_level(state, 0, 5, 0);
  put(state, 0, 0, 151, 42, 120);
  frame(state, 0, "fire");
  EXPECT_EQ(state.vantors[0].screen, 0);

  // A visitor entering by key gets a view of its own, one unit further right.
  state = start_at_igloo(igloo_entry_key);
  put(state, 0, 0, 151, 42, 120);
  put(state, 1, 0, 160, 44, 110);
  state.vantors[0].blank = true;
  frame(state, 0, "fire");
  EXPECT_EQ(state.vantors[0].screen, 10);
  EXPECT_FALSE(state.vantors[0].blank);
  EXPECT_EQ(state.vantors[0].map_x, 123);
}

// One step down from y 56 reaches the exit row at 58. The vantor comes out at x 130 + 22 = 152.
// With the other's edge at 120 that lies between 116 and 161, so it becomes a visitor; with the
// edge at 111 the upper bound is 152 itself, which is already outside.
TEST_F(Igloo, TheExitLeadsOutInFrontOfTheDoor) {
  for (const std::int32_t other_map_x : {120, 111}) {
    SCOPED_TRACE(other_map_x);
    RoundState state = start_at_igloo();
    put(state, 0, 10, 140, 56, 122);
    put(state, 1, 0, 200, 50, other_map_x);
    frame(state, 0, "down");
    EXPECT_EQ(state.vantors[0].screen, 0);
    EXPECT_EQ(x_of(state, 0), 152);
    EXPECT_EQ(y_of(state, 0), 44);  // 42, plus the step
    EXPECT_EQ(state.vantors[0].map_x, 122);
    // Inside the other vantor's view (strictly between its edge - 4 and edge + 41) it is a visitor.
    EXPECT_EQ(state.vantors[0].blank, other_map_x == 120);
  }
}

// The host's edge is 100, so a vantor is a visitor from x 97 to 140. A visitor keeps its own map_x
// unused at 80. One that drops out gets a new edge that depends on the side it left by: 96 - 29 =
// 67 on the left, 141 - 8 = 133 on the right, which keeps it near the border it just crossed.
TEST_F(Movement, VisitorsComeAndGoWithTheHostsView) {
  const struct {
    std::int32_t x;
    bool was_visitor;
    bool visitor;
    std::int32_t map_x;
  } cases[] = {
      {120, false, true, 80},  {96, false, false, 80}, {97, false, true, 80},   {140, false, true, 80},
      {141, false, false, 80}, {96, true, false, 67},  {141, true, false, 133}, {120, true, true, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " visitor " << c.was_visitor);
    RoundState state = start();
    put(state, 0, 0, c.x, 44, 80);
    put(state, 1, 0, 120, 50, 100);
    state.vantors[0].blank = c.was_visitor;
    frame(state, 0, "-");
    EXPECT_EQ(state.vantors[0].blank, c.visitor);
    EXPECT_EQ(state.vantors[0].map_x, c.map_x);
  }
}

TEST_F(Movement, NoVisitorOfAVisitorAndNoCheckForStandingWhenOnlyMoversAreChecked) {
  RoundState state = start();
  put(state, 0, 0, 120, 44, 80);
  put(state, 1, 0, 120, 50, 100);
  // Vantor 1 is itself a visitor, so it has no view to share, although the two stand close enough.
  state.vantors[1].blank = true;
  frame(state, 0, "-");
  EXPECT_FALSE(state.vantors[0].blank);

  state = start();
  // Under this rule a standing frame leaves the visitor state alone; the first step that moves
  // brings the check back.
  state.rules.visitor_eval_mover_only = true;
  put(state, 0, 0, 120, 44, 80);
  put(state, 1, 0, 120, 50, 100);
  frame(state, 0, "-");
  EXPECT_FALSE(state.vantors[0].blank);
  frame(state, 0, "right");
  EXPECT_TRUE(state.vantors[0].blank);

  // With one player the absent vantor is nobody's host.
  RoundSetup one = test::plain_setup();
  one.players = 1;
  state = start(one);
  put(state, 0, 0, 120, 44, 80);
  put(state, 1, 0, 120, 50, 100);
  state.vantors[1].blank = false;
  frame(state, 0, "-");
  EXPECT_FALSE(state.vantors[0].blank);
}

// A scrolling step moves the vantor 1 unit and the view 2, and the frame repeats it until the
// vantor is well placed, then adds a plain step. From 104 with edge 100 going left, three scrolls
// widen the gap from 4 to 7, giving x 101 and edge 94, and the plain step ends at x 100. The 17
// step limit stops the frame before that last step.
TEST_F(Movement, TheViewFollowsAWalkerTwoUnitsAStep) {
  const struct {
    std::int32_t x, map_x;
    const char* keys;
    std::int32_t new_x, new_map_x;
  } cases[] = {
      {130, 100, "right", 132, 102},  // one scroll, then a plain step
      {200, 100, "right", 217, 134},  // 17 scrolling steps, no more
      {300, 268, "right", 301, 268},  // the right end of the screen
      {104, 100, "left", 100, 94},   {4, 0, "left", 3, 0},
      {100, 100, "up", 100, 100},  // the view moves only with the key that leads it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.map_x << " " << c.keys);
    RoundState state = start();
    put(state, 0, 0, c.x, 50, c.map_x);
    frame(state, 0, c.keys);
    EXPECT_EQ(x_of(state, 0), c.new_x);
    EXPECT_EQ(state.vantors[0].map_x, c.new_map_x);
  }
}

TEST_F(Movement, ScrollingStepsKeepTheLegsStill) {
  RoundState state = start();
  put(state, 0, 0, 200, 50, 100);
  frame(state, 0, "right");
  EXPECT_EQ(state.vantors[0].walk_frame, 2);  // sixteen steps undone, the 17th taken back too
  // A scroll undoes the swing of the legs at the end too: 4 -> 2 (turning) -> 4, then 4 -> 2.
  put(state, 0, 0, 130, 50, 100);
  state.vantors[0].walk_frame = 4;
  frame(state, 0, "right");
  EXPECT_EQ(state.vantors[0].walk_frame, 2);
  EXPECT_EQ(state.vantors[0].walk_step, -2);
}

// The visitor's walk scrolls the host's view, not its own, by 2 units a step. With the host at
// 110, two scrolls end at edge 104 and leave the host 6 units inside. At 107 even one scroll would
// leave it only 5, so the view stays at 100.
TEST_F(Movement, AVisitorPushesItsHostsViewOnlyWhileTheHostStaysInIt) {
  for (const std::int32_t host_x : {110, 107}) {
    SCOPED_TRACE(host_x);
    RoundState state = start();
    put(state, 1, 0, host_x, 50, 100);
    put(state, 0, 0, 131, 44, 80);
    state.vantors[0].blank = true;
    frame(state, 0, "right");
    EXPECT_EQ(state.vantors[1].map_x, host_x == 110 ? 104 : 100);
    EXPECT_EQ(state.vantors[0].map_x, 80);
    EXPECT_TRUE(state.vantors[0].blank);
  }
}

// The step would bring the walker to 101. Another vantor 3 units ahead blocks it, 4 units ahead
// does not; a difference of 1 in y still blocks, 2 does not. Blocking also needs the rule and a
// shared view, so it does not apply when neither vantor is a visitor.
TEST_F(Movement, VantorsSharingAViewBlockEachOther) {
  const struct {
    std::int32_t other_x, other_y;
    bool other_visitor;
    bool block;
    bool blocked;
  } cases[] = {
      {104, 44, true, true, true},  {104, 45, true, true, true},   {105, 44, true, true, false},
      {104, 46, true, true, false}, {104, 44, true, false, false}, {104, 44, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.other_x << "," << c.other_y << " visitor " << c.other_visitor << " block "
                                    << c.block);
    RoundState state = start();
    state.rules.vantor_block = c.block;
    put(state, 0, 0, 100, 44, 80);
    put(state, 1, 0, c.other_x, c.other_y, 60);
    state.vantors[1].blank = c.other_visitor;
    // Set beforehand so that the rows without a block also prove the flag is cleared.
    state.vantors[0].blocked = true;
    frame(state, 0, "right");
    EXPECT_EQ(x_of(state, 0), c.blocked ? 100 : 101);
    EXPECT_EQ(state.vantors[0].blocked, c.blocked);
  }
}

// The host scrolls 17 times in this frame, yet the visitor is moved by just 1 unit. It must hold
// right and nothing else that counts, since the added sixth key prevents the drag, and the limit
// at x 304 still holds.
TEST_F(Movement, AScrollingHostDragsAVisitorWalkingTheSameWay) {
  const struct {
    const char* other_keys;
    std::int32_t other_x;
    std::int32_t dragged_to;
  } cases[] = {{"right", 180, 181}, {"right+sixth", 180, 180}, {"left", 180, 180}, {"right", 304, 304}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.other_keys);
    RoundState state = start();
    put(state, 0, 0, 200, 50, 100);
    put(state, 1, 0, c.other_x, 44, 60);
    state.vantors[1].blank = true;
    // The drag happens during the host's turn, so the visitor's keys have to be in frame_keys
    // already.
    state.frame_keys[1] = keys_named(c.other_keys);
    frame(state, 0, "right");
    EXPECT_EQ(state.vantors[0].map_x, 134);
    EXPECT_EQ(x_of(state, 1), c.dragged_to);
  }
}

TEST_F(Movement, AFrozenVantorStandsStill) {
  RoundState state = start();
  state.vantors[0].frozen = 2;
  // Starting from 4 makes the reset of the legs to 2 visible.
  state.vantors[0].walk_frame = 4;
  frame(state, 0, "right");
  EXPECT_EQ(x_of(state, 0), 100);
  EXPECT_TRUE(state.vantors[0].stopped);
  EXPECT_EQ(state.vantors[0].walk_frame, 2);
  EXPECT_EQ(state.vantors[0].kit_blink, 1);  // it never got as far as its keys
}

// The kit blink flips on every frame, whether the vantor walks or stands. The map sign flips only
// while the map is open, so it is still 1 after the first frame.
TEST_F(Movement, EachFrameFlipsTheKitBlinkAndAnOpenMapsSign) {
  RoundState state = start();
  frame(state, 0, "-");
  EXPECT_EQ(state.vantors[0].kit_blink, -1);
  EXPECT_EQ(state.vantors[0].map_sign, 1);
  state.vantors[0].map_open = true;
  frame(state, 0, "right");
  EXPECT_EQ(state.vantors[0].kit_blink, 1);
  EXPECT_EQ(state.vantors[0].map_sign, -1);
  EXPECT_EQ(x_of(state, 0), 101);  // a direction still walks with the map open
  frame(state, 0, "-");
  EXPECT_EQ(state.vantors[0].map_sign, 1);
  EXPECT_TRUE(state.vantors[0].stopped);
}

class Actions : public VantorTest {};

// Starting an action stores the current pose set and steps the animation from -2, so the first
// advance shows frame 0. Frames 0, 2 and 4 are shown, and the fourth advance ends the action and
// restores pose and legs.
TEST_F(Actions, AnActionRunsItsFramesAndPutsThePoseBack) {
  RoundState state = start();
  VantorState& v = state.vantors[0];
  v.pose_set = 105;
  start_action(state, 0, 6, std::optional<std::uint32_t>(77));
  EXPECT_TRUE(v.raised);
  EXPECT_EQ(v.pose_state, 6);
  EXPECT_EQ(v.action_state, 6);
  EXPECT_EQ(v.pose_set, test::action_pose_base + 6);
  EXPECT_EQ(v.saved_pose_set, 105);
  EXPECT_EQ(v.dir, 0);
  // The unsigned 16-bit form of -2, the same value the animation holds as a signed number.
  EXPECT_EQ(v.walk_frame, 0xFFFE);
  EXPECT_EQ(v.walk_step, 2);
  EXPECT_EQ(v.anim, (Anim{6, -2, 77}));

  std::vector<int> frames;
  for (int n = 0; n < 3; ++n) {
    advance_action(state, 0);
    frames.push_back(v.anim->frame);
    EXPECT_EQ(v.walk_frame, v.anim->frame);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 2, 4}));
  advance_action(state, 0);
  EXPECT_FALSE(v.anim);
  EXPECT_FALSE(v.raised);
  EXPECT_EQ(v.pose_set, 105);
  EXPECT_EQ(v.walk_frame, 2);
  EXPECT_EQ(v.walk_step, 0);
}

// Actions 22 and 24 may replace a running 0 or 2, but 22 cannot replace 4, and neither 6 nor 12
// can replace what is running.
TEST_F(Actions, OnlyASnowballHitCutsIntoAPickUpOrAThrow) {
  const struct {
    std::uint16_t running;
    std::uint16_t next;
    bool starts;
  } cases[] = {{0, 22, true}, {2, 24, true}, {4, 22, false}, {0, 6, false}, {2, 12, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.running << " then " << c.next);
    RoundState state = start();
    state.vantors[0].pose_set = 105;
    start_action(state, 0, c.running, std::nullopt);
    start_action(state, 0, c.next, std::nullopt);
    EXPECT_EQ(state.vantors[0].pose_state, c.starts ? c.next : c.running);
    // An action that cuts in must not save the running action's pose as the one to restore;
    // otherwise the vantor would be left in an action pose at the end.
    EXPECT_EQ(state.vantors[0].saved_pose_set, 105);
  }
}

TEST_F(Actions, NoActionForAVantorOutOfTheRoundOrHeldByTheHatch) {
  RoundState state = start();
  state.vantors[0].out_of_round = true;
  start_action(state, 0, 6, std::nullopt);
  EXPECT_FALSE(state.vantors[0].raised);

  state = start();
  state.hatch.seq = HatchSeq::bear;
  state.hatch.vantor = 0;
  start_action(state, 0, 6, std::nullopt);
  EXPECT_FALSE(state.vantors[0].raised);
  // The hatch sequence can hold two vantors, one in vantor and one in other, and both must be
  // refused.
  state.hatch.other = 1;
  start_action(state, 1, 12, std::nullopt);
  EXPECT_FALSE(state.vantors[1].raised);
}

// Only the vantor already marked as processed gets the late mark; the one whose turn is still to
// come does not.
TEST_F(Actions, AnActionStartedAfterTheVantorsTurnIsALateStart) {
  RoundState state = start();
  state.processed = {true, false};
  start_action(state, 0, 12, std::nullopt);
  start_action(state, 1, 12, std::nullopt);
  EXPECT_EQ(state.late_start, (std::array<bool, 2>{true, false}));
}

// During an action the keys steer the view alone, 2 units a move, while x stays put. With both
// keys held the gap decides: at edge 100 the vantor is 100 units in, so the view moves right; at
// edge 196 it is only 4 in, so the view moves left to 194.
TEST_F(Actions, WhileActingTheViewCatchesUpWithTheHeldKeys) {
  const struct {
    const char* keys;
    std::int32_t map_x;
    std::int32_t caught_up;
  } cases[] = {
      {"left", 268, 236},        // 16 moves at most
      {"left", 198, 194},        // until the edge is 6 left of the vantor
      {"right", 100, 132},       //
      {"right", 168, 170},       // until the vantor is 30 right of the edge
      {"left+right", 100, 132},  // both keys: whichever way brings it in
      {"left+right", 196, 194},  //
      {"-", 100, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keys << " from " << c.map_x);
    RoundState state = start();
    put(state, 0, 0, 200, 50, c.map_x);
    start_action(state, 0, 6, std::nullopt);
    frame(state, 0, c.keys);
    EXPECT_EQ(state.vantors[0].map_x, c.caught_up);
    EXPECT_EQ(state.vantors[0].anim->frame, 0);
    EXPECT_EQ(x_of(state, 0), 200);
  }
}

// Runs random keys over random ground and checks after every turn that x and the view edge are in
// range. Screens that no other case here uses, up to 0xFFFF, are included to catch lookups that
// trust the screen number.
TEST_F(Movement, AnyKeysOnAnyScreenStayInsideTheTables) {
  // A fixed start value makes every run repeat the same keys and ground. It must not be zero,
  // because this shift and xor generator would then return zero forever.
  std::uint32_t random = 12345;
  auto next = [&random] {
    random ^= random << 13;
    random ^= random >> 17;
    random ^= random << 5;
    return random;
  };
  for (const std::uint16_t screen : {0, 8, 9, 10, 18, 19, 20, 0xFFFF}) {
    SCOPED_TRACE(screen);
    RoundState state = start();
    // The screens in the list give all three remainders, for example 0 for screen 0, 1 for screen
    // 10 and 2 for screen 8, so the entry rule varies too.
    state.rules.igloo_entry = static_cast<std::uint8_t>(screen % 3);
    for (std::uint16_t level = 0; level <= 24; level += 2) fill_mask(state, level, static_cast<std::uint8_t>(level));
    // Level words are even, from 0 to 24, which matches the pieces whose masks were just filled,
    // each with its own number as ground value.
    for (std::uint16_t& word : state.levels) word = static_cast<std::uint16_t>(2 * (next() % 13));
    put(state, 0, screen, 0, 34, 0);
    put(state, 1, screen, 304, 58, 268);
    for (int n = 0; n < 400; ++n) {
      // Vantor 1 goes first, so during its turn frame_keys still holds vantor 0's keys from the
      // previous round of the loop.
      for (const std::size_t vantor : {1, 0}) {
        VantorKeys keys{};
        // Each key is down about one time in four, so combinations and idle frames both turn up.
        for (bool& key : keys) key = (next() & 3) == 0;
        state.frame_keys[vantor] = keys;
        vantor_frame(state, vantor, keys);
        const VantorState& v = state.vantors[vantor];
        ASSERT_GE(v.map_x, 0);
        ASSERT_LE(v.map_x, max_map_x);
        ASSERT_GE(x_of(state, vantor), 0);
        ASSERT_LE(x_of(state, vantor), max_walk_x);
      }
    }
  }
}

}  // namespace
}  // namespace nivolt
