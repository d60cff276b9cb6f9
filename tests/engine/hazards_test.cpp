// Cold, freezing, terrain effects, floor traps, tools, dynamite and snowballs, each shown
// on the hand-built vantor.exe with the vantors put where the rule acts.

#include <gtest/gtest.h>

#include "engine/hazards.hpp"
#include "engine/movement.hpp"
#include "engine/snowball.hpp"
#include "engine/tool_use.hpp"
#include "engine/vantor_fixture.hpp"

namespace nivolt {
namespace {

// In an object byte the item code takes the low five bits and the flags below sit above it: a
// hidden stick of code 8 with mark0 is 0xA8.
constexpr std::uint16_t saw = 3;
constexpr std::uint16_t white_bucket = 4;  // vantor 1's own bucket
constexpr std::uint16_t black_bucket = 5;  // vantor 2's
constexpr std::uint16_t ice_pick = 6;
constexpr std::uint16_t snowshoes = 7;
constexpr std::uint16_t white_plunger = 1;
constexpr std::uint8_t mark0 = 0x20;  // vantor 1's dynamite mark in the fixture
constexpr std::uint8_t mark1 = 0x40;
constexpr std::uint8_t hidden = 0x80;

// Set-up and helpers shared by the tests below. gtest builds a new object for each test, so words
// patched into game by one test do not reach the next.
class Hazards : public test::VantorTest {
 protected:
  Hazards() {
    // The word for an action lies at 0x2CE6 plus its state. Frames run from -2 in steps of two, so
    // 10 is enough to reach frame 8.
    game.word(0x2CE6 + action_throw, 10);  // a throw long enough to let go of the ball
    game.word(0x32D3, 2);                  // each vantor's dynamite is aimed at the other
    game.word(0x32D5, 0);
  }

  // Vantor 0 at (0, 100, 44), vantor 1 beside it at x = 120 as a visitor in its view.
  RoundState together() {
    RoundState state = start();
    put(state, 1, 0, 120, 44, 80);
    // One vantor has to be the other's visitor for the two to share a view, and throwing depends
    // on that.
    state.vantors[1].blank = true;
    return state;
  }

  // The state holds a single effect, so when two sounds start together this tells which one was
  // kept.
  static bool heard(const RoundState& state, std::uint16_t effect) {
    return state.sound.level == 3 && state.sound.effect == effect;
  }
  // Gives no value when no action runs, so a test can compare directly with either an action or
  // std::nullopt.
  static std::optional<std::uint16_t> anim_of(const RoundState& state, std::size_t vantor) {
    const auto& anim = state.vantors[vantor].anim;
    return anim ? std::optional<std::uint16_t>(anim->state) : std::nullopt;
  }
  // Runs the action to its end. The limit of 100 steps keeps an action that never ends from
  // hanging the test; the caller's own checks then fail instead.
  static void finish(RoundState& state, std::size_t vantor) {
    for (int n = 0; n < 100 && state.vantors[vantor].anim; ++n) advance_action(state, vantor);
  }
  // Fills the whole mask of level word 0, so the exact spot a vantor stands on does not matter.
  static void set_terrain(RoundState& state, std::uint8_t value) { fill_mask(state, 0, value); }
};

TEST_F(Hazards, HeatRisesLessAndLessNearTheTopOfTheGauge) {
  // The rows fit a strength that shrinks by two until the sum is no more than 63. From 54, adding
  // 10 would give 64, so 8 is added and heat ends at 62. From 62 even 2 is too much and heat
  // stays.
  const struct {
    std::uint16_t strength, before, after;
  } cases[] = {
      {10, 3, 13},  {10, 53, 63}, {10, 54, 62}, {10, 55, 63}, {10, 57, 63}, {10, 59, 63},
      {10, 61, 63}, {10, 62, 62}, {6, 57, 63},  {6, 58, 62},  {6, 60, 62},  {6, 61, 63},
      {4, 59, 63},  {4, 60, 62},  {4, 61, 63},  {2, 61, 63},  {2, 62, 62},  {2, 63, 63},
  };
  for (const auto& c : cases) {
    VantorState v;
    v.heat = c.before;
    // Any nonzero count will do: it must be cleared even in the rows where the heat does not move.
    v.base_t = 99;
    raise_heat(v, c.strength);
    EXPECT_EQ(v.heat, c.after) << c.strength << " from " << c.before;
    EXPECT_EQ(v.base_t, 0);
  }
}

TEST_F(Hazards, XorshiftStepsAs13_17_5) {
  std::uint32_t x = 1;
  // 1 becomes 0x2001 after the shift left by 13, the shift right by 17 adds nothing, and the shift
  // left by 5 brings in 0x40020, giving 0x42021. The new state is both returned and stored.
  EXPECT_EQ(step_xorshift(x), 0x42021u);
  EXPECT_EQ(x, 0x42021u);
}

TEST_F(Hazards, TheColdTimerBitesAfter137IdleFrames) {
  RoundState state = start();
  VantorState& v = state.vantors[0];
  // One below the limit: the first call only reaches 137, and the second starts the count again at
  // 0 and adds 2 to the heat.
  v.base_t = 136;
  count_cold(state, 0);
  EXPECT_EQ(v.base_t, 137);
  EXPECT_EQ(v.heat, 3);
  count_cold(state, 0);
  EXPECT_EQ(v.base_t, 0);
  EXPECT_EQ(v.heat, 5);
  // While an action runs the count stands still, so base_t stays at the 0 left by the call before.
  v.anim = Anim{action_pick_up, 0, std::nullopt};
  count_cold(state, 0);
  EXPECT_EQ(v.base_t, 0);
}

TEST_F(Hazards, AVantorFreezesAtHeat62NotAt61) {
  RoundState state = together();
  state.vantors[0].heat = 61;
  frame(state, 0);
  EXPECT_EQ(state.vantors[0].frozen, 0);

  state.vantors[0].heat = 62;
  // An open trap panel has to be closed by the freeze.
  state.vantors[0].trap_open = true;
  frame(state, 0);
  // A reference, so the checks after finish see the state as it is by then.
  const VantorState& v = state.vantors[0];
  EXPECT_EQ(v.frozen, 1);
  EXPECT_EQ(anim_of(state, 0), action_freeze);
  EXPECT_EQ(v.saved_pose_set, 114);
  EXPECT_FALSE(v.trap_open);
  EXPECT_EQ(anim_of(state, 1), action_laugh);

  // The visitor in its view gets a view of its own back when the freeze is complete.
  finish(state, 0);
  // Frozen has two stages: 1 while the freeze action runs and 2 once it has ended. Leaving the
  // round and handing over the view wait for the second.
  EXPECT_EQ(v.frozen, 2);
  EXPECT_TRUE(v.out_of_round);
  EXPECT_TRUE(v.blank);
  EXPECT_FALSE(state.vantors[1].blank);
  EXPECT_EQ(state.vantors[1].map_x, v.map_x);
}

TEST_F(Hazards, AFreezingVisitorStaysAVisitorWhenItsHostIsOut) {
  RoundState state = together();
  // The visitor, vantor 1, is already out here. When vantor 0's freeze completes it is not given a
  // view of its own, unlike in the test above.
  state.vantors[1].out_of_round = true;
  state.vantors[0].heat = 63;
  frame(state, 0);
  finish(state, 0);
  EXPECT_TRUE(state.vantors[1].blank);
}

TEST_F(Hazards, AFreezingVantorLosesTheFirstKitItemOntoTheGround) {
  // In these rows kit bit 0x20 stands for code 8, 0x40 for 9, 0x80 for 10 and 0x400 for 12, and
  // the lowest code goes first. The spot at x = 100 is tried first, then 98, then 102. If all
  // three are occupied the item still leaves the kit but lands nowhere.
  const struct {
    std::uint16_t kit;
    std::vector<std::int32_t> taken;  // x of occupied spots around x = 100
    std::optional<std::int32_t> lands_at;
    std::uint8_t code;
    std::uint16_t kit_after;
  } cases[] = {
      {0x40 | 0x80, {}, 100, 9, 0x80},
      {0x20 | 0x200, {}, 100, 8, 0x200},  // dynamite comes first
      {0x400, {100}, 98, 12, 0},
      {0x80, {100, 98}, 102, 10, 0},
      {0x80, {100, 98, 102}, std::nullopt, 0, 0},  // lost
      {0x01, {}, std::nullopt, 0, 0x01},           // nothing of 8..12 in the kit
  };
  for (const auto& c : cases) {
    RoundState state = start();
    state.vantors[0].kit = c.kit;
    state.vantors[0].heat = 62;
    for (const std::int32_t x : c.taken) object(state, 0, x, 44) = saw;
    frame(state, 0);
    EXPECT_EQ(state.vantors[0].kit, c.kit_after) << c.kit;
    if (c.lands_at) {
      EXPECT_EQ(object(state, 0, *c.lands_at, 44), c.code) << c.kit;
      // Codes from 9 up also have a location record, at index code - 8, while the dynamite, code
      // 8, has none. The record holds screen, band row and column, and a column is two units wide:
      // x = 98 gives 49.
      if (c.code >= 9) {
        const Location& where = state.locations[c.code - 8];
        EXPECT_EQ(where, (Location{0, 2, static_cast<std::uint8_t>(*c.lands_at / 2), true}));
      }
    }
  }
}

TEST_F(Hazards, AFreezingVantorKeepsItsKitWhileItCannotLetGoOfASmallItem) {
  RoundState state = start();
  state.vantors[0].screen = 10;  // indoors: nowhere to drop
  state.vantors[0].carried = saw;
  state.vantors[0].kit = 0x02 | 0x40;  // the saw's place in the kit is taken
  state.vantors[0].heat = 62;
  frame(state, 0);
  // The freeze itself goes ahead; what is held back is the loss. The saw can go neither into the
  // kit nor onto the ground, and 0x40 stays although it would otherwise be dropped.
  EXPECT_EQ(state.vantors[0].frozen, 1);
  EXPECT_EQ(state.vantors[0].carried, saw);
  EXPECT_EQ(state.vantors[0].kit, 0x02 | 0x40);
}

TEST_F(Hazards, TerrainEffects) {
  // Void adds 2 to clip each frame while it is below 20, so 19 ends at 21 and 20 stays. Slush also
  // adds 2 but holds clip at 6. The timers act when the count lands exactly on the limit: 12 in
  // void and 9 in slush add 2 heat, 2 on hot rock and 21 on warm ground take 2 away, and the count
  // restarts at 0. A count already past the limit on rock or warm ground just goes on, and on hot
  // rock 0xFFFF wraps to 0 without warming.
  const struct {
    const char* what;
    std::optional<std::uint8_t> value;  // none: no terrain
    std::uint16_t clip, terrain_t, heat, carried;
    // Replaces the random draw that decides whether slush stops the vantor: 1 stops it, 0 lets it
    // pass. Snowshoes get through even with 1.
    std::optional<std::uint8_t> water;
    std::uint16_t clip_after, terrain_t_after, heat_after;
    bool stops;
  } cases[] = {
      {"no terrain", std::nullopt, 5, 4, 10, empty_hand, {}, 0, 4, 10, false},
      {"void sinks", 1, 5, 0, 10, empty_hand, {}, 7, 1, 10, false},
      {"void sinks to 21", 23, 19, 0, 10, empty_hand, {}, 21, 1, 10, false},
      {"void bottoms out at 20", 23, 20, 0, 10, empty_hand, {}, 20, 1, 10, false},
      {"void chills after 12 frames", 1, 0, 11, 10, empty_hand, {}, 2, 0, 12, false},
      {"slush stops", 2, 0, 0, 10, empty_hand, 1, 2, 1, 10, true},
      {"slush lets pass", 2, 0, 0, 10, empty_hand, 0, 2, 1, 10, false},
      {"slush sinks to 6 at most", 2, 7, 0, 10, empty_hand, 0, 6, 1, 10, false},
      {"slush chills after 9 frames", 2, 0, 8, 10, empty_hand, 0, 2, 0, 12, false},
      {"snowshoes in slush", 2, 0, 8, 10, snowshoes, 1, 0, 8, 10, false},
      {"ice while standing", 3, 5, 0, 10, empty_hand, {}, 5, 0, 10, false},
      {"rock", 5, 5, 0, 10, empty_hand, {}, 5, 0, 10, true},
      {"hot rock warms at 2", 6, 5, 1, 10, empty_hand, {}, 5, 0, 8, true},
      {"hot rock counts", 6, 5, 0, 10, empty_hand, {}, 5, 1, 10, true},
      {"hot rock never below 3", 6, 5, 1, 3, empty_hand, {}, 5, 0, 3, true},
      {"hot rock after slush counts past 2", 6, 5, 7, 10, empty_hand, {}, 5, 8, 10, true},
      {"hot rock counts round through 16 bits", 6, 5, 0xFFFF, 10, empty_hand, {}, 5, 0, 10, true},
      {"door", 7, 5, 3, 10, empty_hand, {}, 5, 3, 10, false},
      {"exit", 8, 5, 3, 10, empty_hand, {}, 5, 3, 10, false},
      {"lit fire floor", 22, 5, 3, 10, empty_hand, {}, 5, 3, 10, false},
      {"warm ground warms at 21", 12, 5, 20, 10, empty_hand, {}, 5, 0, 8, false},
      {"warm ground counts", 29, 5, 19, 10, empty_hand, {}, 5, 20, 10, false},
      {"warm ground past 21 counts on", 12, 5, 30, 10, empty_hand, {}, 5, 31, 10, false},
      {"plain ground", 0, 5, 3, 10, empty_hand, {}, 0, 3, 10, false},
      {"any other value", 16, 5, 3, 10, empty_hand, {}, 0, 3, 10, false},
  };
  for (const auto& c : cases) {
    RoundState state = start();
    if (c.value) {
      set_terrain(state, *c.value);
    } else {
      // Level word 25 is what makes the column count as having no terrain.
      set_level(state, 0, 3, 25);  // x = 100 lies in column 3
    }
    state.water_override = c.water;
    VantorState& v = state.vantors[0];
    v.clip = c.clip;
    v.terrain_t = c.terrain_t;
    v.heat = c.heat;
    v.carried = c.carried;
    const bool stopped = apply_terrain_effect(state, 0, 0, 100, 44);
    EXPECT_EQ(v.clip, c.clip_after) << c.what;
    EXPECT_EQ(v.terrain_t, c.terrain_t_after) << c.what;
    EXPECT_EQ(v.heat, c.heat_after) << c.what;
    EXPECT_EQ(stopped, c.stops) << c.what;
    // The result is also kept in the vantor, so the returned value and the flag have to agree.
    EXPECT_EQ(v.stopped, c.stops) << c.what;
  }
}

TEST_F(Hazards, SlushStopsOnTheLowBitOfXorshiftB) {
  RoundState state = start();
  set_terrain(state, 2);
  // A copy is stepped to predict the draw. Comparing it with the state afterwards shows that the
  // generator moved on by that one step.
  std::uint32_t b = state.xorshift_b;
  const bool stops = (step_xorshift(b) & 1) != 0;
  EXPECT_EQ(apply_terrain_effect(state, 0, 0, 100, 44), stops);
  EXPECT_EQ(state.xorshift_b, b);
}

TEST_F(Hazards, TerrainLeavesAFrozenOrLaunchedVantorAlone) {
  // The unary plus turns each lambda into a plain function pointer. Without it the three would
  // have different types and could not share one braced list.
  for (const auto freeze : {+[](VantorState& v) { v.frozen = 2; }, +[](VantorState& v) { v.launched = true; },
                            +[](VantorState& v) { v.out_of_round = true; }}) {
    RoundState state = start();
    // Rock stops a vantor in the table above, so a false result here means that the terrain was
    // not applied.
    set_terrain(state, 5);
    state.vantors[0].clip = 5;
    freeze(state.vantors[0]);
    EXPECT_FALSE(apply_terrain_effect(state, 0, 0, 100, 44));
    EXPECT_EQ(state.vantors[0].clip, 5);
  }
}

// A state of xorshift A whose next step has a low byte above 230, or at most 230.
std::uint32_t xorshift_giving(bool slip) {
  // Starts at 1 because a zero state stays zero under xorshift. The step is made on a copy and the
  // state before it is returned, and repeated calls give the same answer, which the next test
  // relies on.
  for (std::uint32_t x = 1;; ++x) {
    std::uint32_t next = x;
    if (((step_xorshift(next) & 0xFF) > 230) == slip) return x;
  }
}

TEST_F(Hazards, SlippingOnIceNeedsMovement) {
  RoundState state = together();
  set_terrain(state, 3);
  state.xorshift_a = xorshift_giving(true);
  apply_terrain_effect(state, 0, 0, 100, 44);  // standing still
  // An unchanged generator shows that no draw is made at all for a vantor standing still.
  EXPECT_EQ(state.xorshift_a, xorshift_giving(true));
  EXPECT_FALSE(state.vantors[0].anim);

  state.xorshift_a = xorshift_giving(false);
  state.vantors[0].step_dx = 1;
  apply_terrain_effect(state, 0, 0, 101, 44);
  // Moving does cost a draw, but its low byte is 230 or less, so the vantor keeps its feet.
  EXPECT_NE(state.xorshift_a, xorshift_giving(false));
  EXPECT_FALSE(state.vantors[0].anim);

  state.xorshift_a = xorshift_giving(true);
  state.vantors[0].carried = 9;  // cannot go into the kit: dropped
  apply_terrain_effect(state, 0, 0, 101, 44);
  EXPECT_EQ(anim_of(state, 0), action_fall);
  // The fall adds 6 to the starting heat of 3.
  EXPECT_EQ(state.vantors[0].heat, 9);
  EXPECT_EQ(state.vantors[0].carried, empty_hand);
  EXPECT_EQ(object(state, 0, 100, 44), 9);
  EXPECT_EQ(anim_of(state, 1), action_laugh);
}

TEST_F(Hazards, FloorTraps) {
  // Slipping on 13 costs no heat, falling into 14 adds 6 and the icicles of 20 add 10 to the
  // starting 3. The hidden flag makes no difference to whether a trap springs.
  const struct {
    std::uint8_t object;
    std::optional<std::uint16_t> action;
    std::uint16_t heat;
    std::uint16_t effect;
  } cases[] = {
      {13, action_slip, 3, 0xA594},        {14, action_fall, 9, 0xA5E6}, {14 | hidden, action_fall, 9, 0xA5E6},
      {20, action_icicle_hit, 13, 0xA3E2}, {saw, std::nullopt, 3, 0},    {15, std::nullopt, 3, 0},
  };
  for (const auto& c : cases) {
    RoundState state = together();
    // Icicles on both sides of the tested spot show two things: neighbours do not set off a trap,
    // and they are cleared only when the vantor stands on icicles itself.
    object(state, 0, 98, 44) = 20;
    object(state, 0, 100, 44) = c.object;
    object(state, 0, 102, 44) = 20;
    spring_floor_trap(state, 0);
    const VantorState& v = state.vantors[0];
    EXPECT_EQ(anim_of(state, 0), c.action) << int{c.object};
    EXPECT_EQ(v.heat, c.heat) << int{c.object};
    // Without a trap neither the object nor the counter may change.
    if (!c.action) {
      EXPECT_EQ(object(state, 0, 100, 44), c.object);
      EXPECT_EQ(state.item_counts[count_floor_traps_sprung], 0u);
      continue;
    }
    EXPECT_TRUE(heard(state, c.effect)) << int{c.object};
    EXPECT_EQ(state.item_counts[count_floor_traps_sprung], 1u);
    EXPECT_EQ(anim_of(state, 1), action_laugh);
    const bool icicles = c.object == 20;
    EXPECT_EQ(object(state, 0, 98, 44), icicles ? 0 : 20);
    EXPECT_EQ(object(state, 0, 102, 44), icicles ? 0 : 20);
    // An icicle hit also moves the vantor, from y = 44 to 38; the other traps leave it in place.
    EXPECT_EQ(y_of(state, 0), icicles ? 38 : 44);
    EXPECT_EQ(object(state, 0, 100, 44), 0);
  }
}

TEST_F(Hazards, FallingIntoAHoleLetsGoOfTheItemBeforeTheFallIsHeard) {
  RoundState state = start();
  state.vantors[0].carried = 9;
  object(state, 0, 100, 44) = 14;
  // The order matters: the hole is cleared first so that its spot is free, then the item is
  // dropped there, and only then does the fall ask for its sound. That is why the effect is not
  // the 0xA5E6 seen in the table above.
  spring_floor_trap(state, 0);
  EXPECT_EQ(state.vantors[0].carried, empty_hand);
  EXPECT_EQ(object(state, 0, 100, 44), 9);  // onto the spot the hole left
  EXPECT_TRUE(heard(state, 0x9F94));        // the drop was heard first
  EXPECT_EQ(state.vantors[0].saved_pose_set, 36);
}

TEST_F(Hazards, AnIcicleHitMarksTheViewOwnerUntilTheHitEnds) {
  for (const bool visitor : {false, true}) {
    RoundState state = together();
    state.vantors[1].blank = !visitor;
    state.vantors[0].blank = visitor;
    object(state, 0, 100, 44) = 20;
    spring_floor_trap(state, 0);
    const std::size_t owner = visitor ? 1 : 0;
    EXPECT_TRUE(state.vantors[owner].icicle_hit);
    EXPECT_FALSE(state.vantors[1 - owner].icicle_hit);
    // The flag must go from the vantor that got it. Working out the view's owner afresh at the end
    // of the hit would now pick the other one.
    state.vantors[0].blank = !visitor;  // who is whose visitor changes meanwhile
    finish(state, 0);
    EXPECT_FALSE(state.vantors[owner].icicle_hit);
  }
}

TEST_F(Hazards, AVantorStandsOnItsOwnIciclesUntilItHasStoodOnEmptyGround) {
  RoundState state = start();
  set_terrain(state, 10);
  put(state, 0, 0, 100, 34, 80);  // the back row is band row 0
  state.vantors[0].carried = ice_pick;
  // The pick leaves a run of three spots centred on the vantor, with 96 outside it.
  use_item(state, 0, {.right = true});
  for (const std::int32_t x : {98, 100, 102}) EXPECT_EQ(object(state, 0, x, 34), 20);
  EXPECT_EQ(object(state, 0, 96, 34), 0);
  EXPECT_EQ(anim_of(state, 0), action_ice_pick);
  EXPECT_TRUE(heard(state, 0xA164));
  finish(state, 0);

  // The latch set by making the icicles shields the vantor while it stands on them. One call on
  // the empty spot at x = 110 releases it, and from then on the same icicles hurt their maker.
  spring_floor_trap(state, 0);
  EXPECT_FALSE(state.vantors[0].anim);
  put(state, 0, 0, 110, 34, 80);
  spring_floor_trap(state, 0);
  EXPECT_FALSE(state.vantors[0].icicle_latch);
  put(state, 0, 0, 100, 34, 80);
  spring_floor_trap(state, 0);
  EXPECT_EQ(anim_of(state, 0), action_icicle_hit);
}

TEST_F(Hazards, TheIcePickNeedsIcicleGroundOutdoors) {
  RoundState state = start();
  state.vantors[0].carried = ice_pick;
  // No test line sets icicle ground here, as value 10 did above. The pick stays in the hand rather
  // than being hidden on the spot, which is what happens to items without a use.
  use_item(state, 0, {.left = true});
  EXPECT_FALSE(state.vantors[0].anim);
  EXPECT_EQ(state.vantors[0].carried, ice_pick);
  EXPECT_EQ(object(state, 0, 100, 28), 0);
}

TEST_F(Hazards, SawAndBucketMakeTheirTrapInTheFacedSpotWhenTheActionEnds) {
  // The saw works on ground 0 and 17 and leaves a hole, 14; the vantor's own bucket works on 5 and
  // 16 and leaves 13. Other ground or an occupied spot ahead means that no action starts.
  const struct {
    std::uint16_t carried;
    std::uint8_t ground;
    bool mirror;
    bool ahead_taken;
    std::optional<std::uint16_t> action;
    std::uint8_t trap;
  } cases[] = {
      {saw, 0, false, false, action_saw, 14},           {saw, 17, true, false, action_saw, 14},
      {white_bucket, 5, false, false, action_pour, 13}, {white_bucket, 16, true, false, action_pour, 13},
      {saw, 3, false, false, std::nullopt, 0},          {saw, 0, false, true, std::nullopt, 0},
      {white_bucket, 2, false, false, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    RoundState state = start();
    set_terrain(state, c.ground);
    state.vantors[0].carried = c.carried;
    state.vantors[0].mirror = c.mirror;
    // The faced spot is one column away, two units left when mirrored and two right otherwise.
    const std::int32_t ahead = c.mirror ? 98 : 102;
    if (c.ahead_taken) object(state, 0, ahead, 44) = 9;
    use_item(state, 0, {.up = true});
    EXPECT_EQ(anim_of(state, 0), c.action) << c.carried << " on " << int{c.ground};
    if (!c.action) continue;
    EXPECT_TRUE(heard(state, c.carried == saw ? 0xA188 : 0xA330));
    // Still empty while the action runs; the trap appears only at its end, and the tool stays in
    // the hand.
    EXPECT_EQ(object(state, 0, ahead, 44), 0);
    finish(state, 0);
    EXPECT_EQ(object(state, 0, ahead, 44), c.trap);
    EXPECT_EQ(state.item_counts[count_holes_and_water], 1u);
    EXPECT_EQ(state.vantors[0].carried, c.carried);
  }
}

TEST_F(Hazards, OtherItemsAreHiddenAndNothingIsUsedInAVoid) {
  RoundState state = start();
  state.vantors[0].carried = black_bucket;  // the other vantor's bucket has no use here
  use_item(state, 0, {.right = true});
  EXPECT_EQ(object(state, 0, 100, 44), black_bucket | hidden);
  EXPECT_EQ(state.vantors[0].carried, empty_hand);

  // Both void values block use altogether: the saw is neither used nor hidden.
  for (const std::uint8_t void_value : {1, 23}) {
    state = start();
    set_terrain(state, void_value);
    state.vantors[0].carried = saw;
    use_item(state, 0, {.right = true});
    EXPECT_FALSE(state.vantors[0].anim);
    EXPECT_EQ(state.vantors[0].carried, saw);
  }
}

TEST_F(Hazards, ThePlungerFiresDynamiteMarkedByItsOwner) {
  const struct {
    std::uint8_t under_target;
    bool blows;
    bool stick_gone;
    std::uint8_t left;  // what lies under the target afterwards
  } cases[] = {
      // The stick is gone, and the target lets go of its part onto the spot it freed.
      {8 | hidden | mark0, true, true, 11},
      // A booby-trapped item keeps its charge; the part lands beside it.
      {saw | hidden | mark0, true, false, saw | hidden | mark0},
      {8 | hidden | mark1, false, false, 8 | hidden | mark1},  // the other vantor's stick
      {0, false, false, 0},
  };
  for (const auto& c : cases) {
    RoundState state = together();
    state.vantors[0].carried = white_plunger;
    // Gives the target something to let go of, so the rows can show where it lands after a blast.
    state.vantors[1].carried = 11;
    object(state, 0, 120, 44) = c.under_target;
    use_item(state, 0, {.right = true});
    // The plunger's action and the detonation count come whether or not anything explodes. Only a
    // charge carrying vantor 0's own mark under the target blows up.
    EXPECT_EQ(anim_of(state, 0), action_plunger) << int{c.under_target};
    EXPECT_EQ(state.item_counts[count_detonations], 1u);
    EXPECT_EQ(object(state, 0, 120, 44), c.left) << int{c.under_target};
    EXPECT_EQ(state.item_counts[count_dynamite_destroyed], c.stick_gone ? 1u : 0u);
    EXPECT_EQ(anim_of(state, 1), c.blows ? std::optional<std::uint16_t>(action_blown_up) : std::nullopt);
    EXPECT_EQ(state.vantors[1].heat, c.blows ? 13 : 3);
    EXPECT_EQ(state.vantors[1].carried, c.blows ? empty_hand : 11);
    EXPECT_TRUE(heard(state, c.blows ? 0xA3E2 : 0xA330));
  }
}

TEST_F(Hazards, ABoobyTrapBlowsUpInThePickersHandsAndThePlanterLaughs) {
  for (const std::uint8_t planted : {std::uint8_t{saw | hidden | mark0}, std::uint8_t{8 | hidden | mark0}}) {
    RoundState state = together();
    object(state, 0, 120, 44) = planted;
    // The address of the object byte for x = 120 and y = 44: band row 2 of 156 bytes each, and
    // column 120 / 2 = 60. From 0x53BC that gives 0x5530.
    explode_booby_trap(state, 1, static_cast<std::uint32_t>(test::EngineFixture::band_address(0) + 2 * 156 + 60));
    const bool stick = (planted & 0x1F) == 8;
    // A stick is used up, while a booby-trapped item stays as a plain saw with its mark and hidden
    // flag removed.
    EXPECT_EQ(object(state, 0, 120, 44), stick ? 0 : saw);
    EXPECT_EQ(state.item_counts[count_dynamite_destroyed], stick ? 1u : 0u);
    EXPECT_EQ(anim_of(state, 1), action_blown_up);
    EXPECT_EQ(state.vantors[1].heat, 13);
    EXPECT_TRUE(heard(state, 0xA3E2));
    EXPECT_EQ(anim_of(state, 0), action_laugh);
  }
}

TEST_F(Hazards, PickingUpTheOthersBoobyTrapSetsItOff) {
  RoundState state = together();
  object(state, 0, 120, 44) = saw | hidden | mark0;
  // The same blast reached through a whole frame: fire makes vantor 1 pick up the item, and the
  // mark is vantor 0's.
  frame(state, 1, "fire");
  EXPECT_EQ(anim_of(state, 1), action_blown_up);
  EXPECT_EQ(object(state, 0, 120, 44), saw);
}

TEST_F(Hazards, AThrowStartsTheBallAtTheVantorsShoulder) {
  for (const bool right : {true, false}) {
    RoundState state = together();
    state.vantors[0].fire_once = 1;
    // Left is held in both passes, so the first one also shows that right wins when both are
    // pressed.
    use_item(state, 0, {.left = true, .right = right});
    const VantorState& v = state.vantors[0];
    ASSERT_TRUE(v.ball);
    // The ball exists from the start of the throw but is not flying yet. It begins 6 units further
    // right for a throw to the right and at the vantor's own x for one to the left.
    EXPECT_EQ(*v.ball, (Ball{false, 26, right ? 106 : 100, right ? 3 : -3}));
    EXPECT_EQ(v.mirror, !right);
    EXPECT_EQ(anim_of(state, 0), action_throw);
    EXPECT_EQ(v.fire_once, 0);
    EXPECT_TRUE(heard(state, 0x9F60));
  }
}

TEST_F(Hazards, NoThrowWithoutATargetInTheSameView) {
  // together() allows a throw, and each row then breaks one of its conditions.
  const struct {
    const char* what;
    void (*change)(RoundState&);
  } cases[] = {
      {"one player", [](RoundState& s) { s.players = 1; }},
      {"neither is a visitor", [](RoundState& s) { s.vantors[1].blank = false; }},
      {"another screen", [](RoundState& s) { s.vantors[1].screen = 2; }},
      {"target freezing", [](RoundState& s) { s.vantors[1].frozen = 1; }},
      {"target out", [](RoundState& s) { s.vantors[1].out_of_round = true; }},
      {"a ball in flight",
       [](RoundState& s) {
         s.vantors[0].ball = Ball{true, 20, 150, 3};
       }},
      {"standing in slush", [](RoundState& s) { fill_mask(s, 0, 2); }},
      {"standing on ice", [](RoundState& s) { fill_mask(s, 0, 3); }},
      {"aimed up", [](RoundState& s) { s.vantors[0].mirror = true; }},
  };
  for (const auto& c : cases) {
    RoundState state = together();
    c.change(state);
    // Copied after the change, so the row with a ball in flight checks that this ball is left as
    // it was.
    const auto ball = state.vantors[0].ball;
    // The row is recognised by its text, so rewording it would also change the direction that is
    // sent.
    const bool aimed_up = std::string_view(c.what) == "aimed up";
    use_item(state, 0, {.up = aimed_up, .right = !aimed_up});
    EXPECT_FALSE(state.vantors[0].anim) << c.what;
    EXPECT_EQ(state.vantors[0].ball, ball) << c.what;
  }
}

TEST_F(Hazards, TheBallLeavesTheHandAtFrame8OfTheThrow) {
  RoundState state = together();
  put(state, 1, 0, 200, 44, 80);  // out of the ball's way
  use_item(state, 0, {.right = true});
  int frames = 0;
  // Action first, then ball, in each frame. The limit of 20 ends the loop if the ball is never let
  // go.
  while (!state.vantors[0].ball->flying && frames < 20) {
    advance_action(state, 0);
    move_snowball(state, 0);
    ++frames;
  }
  EXPECT_EQ(frames, 5);  // -2 -> 0, 2, 4, 6, 8
  // The ball already moves in the frame that releases it: 106 + 3.
  EXPECT_EQ(state.vantors[0].ball->col, 109);
}

TEST_F(Hazards, ASnowballHitsInFrontOrFromBehind) {
  // The ball hits the front when it flies against the way the target faces, and a mirrored target
  // faces left.
  const struct {
    std::int32_t vx;
    bool target_mirror;
    std::uint16_t action;
  } cases[] = {
      {3, true, action_hit_front},
      {3, false, action_hit_behind},
      {-3, false, action_hit_front},
      {-3, true, action_hit_behind},
  };
  for (const auto& c : cases) {
    RoundState state = together();
    state.vantors[1].mirror = c.target_mirror;
    // The next step puts the ball at col 122, inside x 120 .. 124 of the target.
    state.vantors[0].ball = Ball{true, 24, c.vx > 0 ? 119 : 125, c.vx};
    move_snowball(state, 0);
    // The ball stops where it hit, keeping its speed but no longer flying. The hit adds 4 to the
    // heat of 3.
    EXPECT_EQ(*state.vantors[0].ball, (Ball{false, 24, 122, c.vx}));
    EXPECT_EQ(anim_of(state, 1), c.action);
    EXPECT_EQ(state.vantors[1].heat, 7);
  }
}

TEST_F(Hazards, ASnowballPassesATargetItCannotHit) {
  const struct {
    const char* what;
    void (*change)(RoundState&);
  } cases[] = {
      {"too high", [](RoundState& s) { s.vantors[0].ball->row = 19; }},
      {"too low", [](RoundState& s) { s.vantors[0].ball->row = 31; }},
      {"sunk in", [](RoundState& s) { s.vantors[1].clip = 2; }},
      {"indoors", [](RoundState& s) { s.vantors[1].screen = 10; }},
      {"busy falling",
       [](RoundState& s) {
         s.vantors[1].raised = true;
         s.vantors[1].pose_state = action_fall;
       }},
  };
  for (const auto& c : cases) {
    RoundState state = together();
    state.vantors[0].ball = Ball{true, 24, 119, 3};
    // Has to come after the ball is set, because the first two rows change its row through the
    // optional.
    c.change(state);
    const std::uint16_t heat = state.vantors[1].heat;
    move_snowball(state, 0);
    EXPECT_TRUE(state.vantors[0].ball->flying) << c.what;
    // 122 is the column that hits in the test above, so it is the changed condition that lets the
    // ball through.
    EXPECT_EQ(state.vantors[0].ball->col, 122) << c.what;
    EXPECT_EQ(state.vantors[1].heat, heat) << c.what;
  }
}

TEST_F(Hazards, ASnowballLeavingTheThrowersViewStopsWithoutHitting) {
  RoundState state = together();
  state.vantors[0].map_x = 80;
  state.vantors[0].ball = Ball{true, 10, 118, 3};  // above the target; the view ends before 124
  move_snowball(state, 0);
  EXPECT_EQ(*state.vantors[0].ball, (Ball{true, 10, 121, 3}));
  move_snowball(state, 0);
  EXPECT_EQ(*state.vantors[0].ball, (Ball{false, 10, 124, 3}));
  EXPECT_FALSE(state.vantors[1].anim);

  // A visitor's ball flies in its host's view (78 .. 123), not in its own (58 .. 103).
  state = together();
  state.vantors[1].map_x = 60;
  state.vantors[1].ball = Ball{true, 24, 81, -3};
  move_snowball(state, 1);
  EXPECT_TRUE(state.vantors[1].ball->flying);
  move_snowball(state, 1);
  EXPECT_EQ(*state.vantors[1].ball, (Ball{false, 24, 75, -3}));

  // Low in the picture a ball is out of every view.
  state = together();
  state.vantors[0].ball = Ball{true, 54, 90, 3};
  move_snowball(state, 0);
  // The step takes it to column 93, well inside the view from 78 to 123, so it is the row that
  // ends the flight.
  EXPECT_FALSE(state.vantors[0].ball->flying);
}

}  // namespace
}  // namespace nivolt
