/*
 * Drives finished rounds through tick and checks what happens on each tick and what happens only
 * on a game frame. A tick latches key presses, hands out due gifts and checks for the end of the
 * round; when enough ticks have passed it also runs a frame, which uses the latched keys, a demo
 * word or a computer's decision, and moves the clock. Tests start from set_up_round, often change
 * the state directly before ticking, and use run_frame to reach the next frame. Since tick returns
 * true just on frame ticks, that return value is how the tests keep count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine_fixture.hpp"
#include "engine/round.hpp"

namespace nivolt {
namespace {

using test::EngineFixture;
using test::plain_setup;

constexpr TickKeys no_keys{};

// Gives the keyboard state of one tick with a single key down. Keys lie vantor by vantor, so a key
// of the second vantor is found at keys_per_vantor + key.
TickKeys press(std::size_t vantor, std::size_t key) {
  TickKeys keys{};
  keys[vantor * keys_per_vantor + key] = true;
  return keys;
}

// The matching value for one vantor's frame_keys, used to compare what a frame received with what
// press sent.
VantorKeys only(std::size_t key) {
  VantorKeys keys{};
  keys[key] = true;
  return keys;
}

// Every round is built from the fixture's image, so changes to game must come before start;
// changes to the returned state affect that round alone.
class RoundTick : public ::testing::Test {
 protected:
  RoundState start(RoundSetup setup) {
    auto state = set_up_round(game.image, setup);
    EXPECT_TRUE(state) << state.error();
    return std::move(*state);
  }
  RoundState start() { return start(plain_setup()); }

  // Runs ticks until the next game frame has run.
  static void run_frame(RoundState& state, const TickKeys& keys = no_keys) {
    // The same keys are passed on every tick, so they count as held until the frame. Once a round
    // is over tick no longer returns true, and without the assertion this loop would never end. A
    // frame that itself ends the round still returns true and passes.
    while (!tick(state, keys)) {
      ASSERT_EQ(state.phase, Phase::playing) << "the round ended between frames";
    }
  }

  EngineFixture game;
};

TEST_F(RoundTick, AGameFrameRunsEveryTicksPerFrameTicks) {
  RoundState state = start();
  // With the default of 26, ticks 1 to 25 only count up; the 26th runs the frame and sets the
  // counter back to zero.
  for (int n = 1; n < 26; ++n) EXPECT_FALSE(tick(state, no_keys)) << n;
  EXPECT_TRUE(tick(state, no_keys));
  EXPECT_EQ(state.tick, 26u);
  EXPECT_EQ(state.game_frame, 1u);
  EXPECT_EQ(state.tick_counter, 0u);

  RoundSetup fast = plain_setup();
  fast.ticks_given = true;
  fast.ticks_per_frame = 1;
  state = start(fast);
  EXPECT_TRUE(tick(state, no_keys));
  EXPECT_TRUE(tick(state, no_keys));
  EXPECT_EQ(state.game_frame, 2u);
}

TEST_F(RoundTick, TheClockLosesASecondEveryNineFramesAt26Ticks) {
  RoundState state = start();
  for (int frame = 1; frame <= 8; ++frame) run_frame(state);
  EXPECT_EQ(state.clock_secs, 300);
  // Each frame adds its ticks: 8 * 26 = 208, still within 220. The ninth makes 234, which is past
  // 220, so a second is taken off and the counter restarts at 0; the 14 left over are dropped.
  EXPECT_EQ(state.clock_sub, 208);
  run_frame(state);
  EXPECT_EQ(state.clock_secs, 299);
  EXPECT_EQ(state.clock_sub, 0);
  // 81 frames are nine more rounds of nine, so the clock goes from 299 to 290.
  for (int frame = 0; frame < 81; ++frame) run_frame(state);
  EXPECT_EQ(state.clock_secs, 290);
}

TEST_F(RoundTick, TheClockFollowsTheTicksPerFrame) {
  RoundSetup setup = plain_setup();
  setup.ticks_given = true;
  setup.ticks_per_frame = 240;  // a frame a second: 240 > 220 at once
  RoundState state = start(setup);
  run_frame(state);
  EXPECT_EQ(state.clock_secs, 299);
  setup.ticks_per_frame = 110;  // 110, 220, then past 220
  state = start(setup);
  run_frame(state);
  run_frame(state);
  // Exactly 220 is not enough; the sum has to exceed it, which takes the third frame with 330.
  EXPECT_EQ(state.clock_secs, 300);
  run_frame(state);
  EXPECT_EQ(state.clock_secs, 299);
}

TEST_F(RoundTick, AKeyPressedBetweenFramesCountsAtTheNextFrame) {
  RoundSetup setup = plain_setup();
  setup.players = 2;
  RoundState state = start(setup);
  // Each key is down for one tick only, the first on tick 3 and the second on tick 20. Both must
  // survive in the latch until the frame on tick 26.
  for (int n = 1; n < 26; ++n) tick(state, n == 3 ? press(0, key_fire) : n == 20 ? press(1, key_left) : no_keys);
  EXPECT_TRUE(tick(state, no_keys));
  EXPECT_EQ(state.frame_keys[0], only(key_fire));
  EXPECT_EQ(state.frame_keys[1], only(key_left));
  EXPECT_EQ(state.forced_keys, (std::array<VantorKeys, 2>{}));

  run_frame(state);  // the latch is used up by the frame
  EXPECT_EQ(state.frame_keys[0], VantorKeys{});
  EXPECT_EQ(state.frame_keys[1], VantorKeys{});
}

TEST_F(RoundTick, ADemoStreamDrivesBothVantors) {
  RoundSetup setup = plain_setup();
  // One word serves one frame, the low byte for the first vantor and the high byte for the second.
  // 0x1011 splits into 0x11, bits 0 and 4, and 0x10, which is bit 4 alone: fire.
  setup.demo = DemoStream{0x1011, 0x2A0E};
  RoundState state = start(setup);
  run_frame(state, press(0, key_down));  // the keyboard is not consulted
  EXPECT_EQ(state.frame_keys[0], (VantorKeys{true, false, false, false, true, false}));
  EXPECT_EQ(state.frame_keys[1], only(key_fire));
  run_frame(state);
  // 0x0E: right, down, left; 0x2A: right, left, sixth.
  EXPECT_EQ(state.frame_keys[0], (VantorKeys{false, true, true, true, false, false}));
  EXPECT_EQ(state.frame_keys[1], (VantorKeys{false, false, true, true, false, true}));
  run_frame(state, press(1, key_up));  // past the end: no keys
  EXPECT_EQ(state.frame_keys[0], VantorKeys{});
  EXPECT_EQ(state.frame_keys[1], VantorKeys{});
}

TEST_F(RoundTick, TheComputerPlayerDecidesWithItsOwnCopyOfXorshiftA) {
  RoundSetup setup = plain_setup();
  setup.cpu1 = true;
  RoundState state = start(setup);
  // Kept out of the vantor pass, so only the orders themselves change the vantor.
  state.vantors[0].out_of_round = true;
  state.xorshift_a = 0xABCDEF01;
  // Set beforehand so that the checks at the end can show that the orders clear all three fields.
  state.vantors[0].previous_fire = true;
  state.vantors[0].cursor_push = 1;
  state.vantors[0].panel_delay = 2;
  std::vector<std::uint32_t> seen_random;
  std::vector<std::uint32_t> seen_round;
  state.computer_players[0] = [&](const RoundState& round, std::size_t vantor, std::uint32_t& random) {
    EXPECT_EQ(vantor, 0u);
    seen_random.push_back(random);
    seen_round.push_back(round.xorshift_a);
    // Any change to the referenced value will do here; the test only needs to recognise it when it
    // is stored back.
    random = random * 5 + 1;
    ComputerDecision decision;
    decision.keys = only(key_right);
    decision.trap_open = 1;
    decision.set_cursor = 1;
    decision.cursor = 4;
    decision.stash_pending = 1;
    return decision;
  };
  run_frame(state, press(0, key_fire));  // a keyboard press on a computer's vantor is ignored
  ASSERT_EQ(seen_random.size(), 1u);
  EXPECT_EQ(seen_random[0], 0xABCDEF01u);
  // While the decision is being made, the round it sees shows 1 in xorshift_a. The real value is
  // reachable through the reference alone, and what the decision leaves there becomes the round's
  // generator afterwards.
  EXPECT_EQ(seen_round[0], 1u);
  EXPECT_EQ(state.xorshift_a, 0xABCDEF01u * 5 + 1);
  EXPECT_EQ(state.frame_keys[0], only(key_right));
  EXPECT_EQ(state.computer_keys[0], only(key_right));
  const VantorState& v = state.vantors[0];
  EXPECT_TRUE(v.trap_open);
  EXPECT_EQ(v.trap_cursor, 4);
  EXPECT_EQ(v.cursor_push, 0);
  EXPECT_EQ(v.panel_delay, 0);
  EXPECT_TRUE(v.stash_pending);
  EXPECT_FALSE(v.previous_fire);
}

TEST_F(RoundTick, DefaultComputerOrdersLeaveThePanelAndStashAlone) {
  RoundSetup setup = plain_setup();
  setup.cpu2 = true;
  RoundState state = start(setup);
  // Both flags start out true, so the test tells "no order" apart from an order to close the panel
  // or drop the pending stash.
  state.vantors[1].trap_open = true;
  state.vantors[1].stash_pending = true;
  state.vantors[1].trap_cursor = 6;
  const std::uint32_t before = state.xorshift_a;
  int calls = 0;
  state.computer_players[1] = [&](const RoundState&, std::size_t vantor, std::uint32_t&) {
    EXPECT_EQ(vantor, 1u);
    ++calls;
    return ComputerDecision{};
  };
  run_frame(state);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(state.xorshift_a, before);  // a decision that draws nothing leaves it
  EXPECT_TRUE(state.vantors[1].trap_open);
  EXPECT_TRUE(state.vantors[1].stash_pending);
  EXPECT_EQ(state.vantors[1].trap_cursor, 6);
}

TEST_F(RoundTick, NoComputerIsAskedForAnAbsentVantorOrInADemo) {
  RoundSetup setup = plain_setup();
  // The second vantor is absent with one player, so its computer player must not be asked even
  // though cpu2 is set.
  setup.players = 1;
  setup.cpu2 = true;
  RoundState state = start(setup);
  int calls = 0;
  auto count = [&](const RoundState&, std::size_t, std::uint32_t&) {
    ++calls;
    return ComputerDecision{};
  };
  state.computer_players[1] = count;
  run_frame(state);
  EXPECT_EQ(calls, 0);

  setup.players = 2;
  setup.cpu1 = true;
  // An empty stream still makes the round a demo: the vantors get no keys and neither computer
  // player is called.
  setup.demo = DemoStream{};
  state = start(setup);
  state.computer_players = {count, count};
  run_frame(state);
  EXPECT_EQ(calls, 0);
}

TEST_F(RoundTick, ScheduledGiftsAreHandedOverWhenDue) {
  RoundSetup setup = plain_setup();
  setup.ticks_given = true;
  setup.ticks_per_frame = 2;
  // Each gift names the vantor (true for the second), the frame count at which it is due and the
  // item. The list is not sorted by frame, so due gifts have to be picked out from anywhere in it.
  setup.gifts = {{false, 2, 12}, {true, 0, 5}, {false, 2, 3}, {true, 9, 14}};
  RoundState state = start(setup);
  tick(state, no_keys);  // frame count 0: the gift of frame 0 is due
  EXPECT_EQ(state.vantors[1].carried, 5);
  EXPECT_EQ(state.vantors[1].pose_set, 105);
  EXPECT_EQ(state.gifts.size(), 3u);
  // With two ticks per frame, tick 2 runs frame 1 and tick 4 runs frame 2. Gifts are looked at
  // before the count moves, so tick 4 still sees 1 and the gifts of frame 2 wait for tick 5.
  run_frame(state);
  run_frame(state);
  EXPECT_EQ(state.game_frame, 2u);
  EXPECT_EQ(state.vantors[0].carried, empty_hand);  // gifts are handed out before the frame count moves
  tick(state, no_keys);
  // Both gifts of frame 2, in list order: the item 3 replaces the briefcase.
  EXPECT_EQ(state.vantors[0].carried, 3);
  // Taking item 3 in place of 12 must also clear the kit bit that came with 12.
  EXPECT_EQ(state.vantors[0].kit & 0x400, 0);
  EXPECT_EQ(state.vantors[0].pose_set, 103);
  EXPECT_EQ(state.gifts.size(), 1u);

  state.phase = Phase::over;  // gifts still fall due after the end
  // Set by hand, because frames no longer run once the round is over and the count could not reach
  // 9 by itself.
  state.game_frame = 9;
  tick(state, no_keys);
  EXPECT_EQ(state.vantors[1].carried, 14);
  // Item 14 has no pose set of its own in the 100 range; the vantor goes from 105 back to 36, the
  // set used with an empty hand.
  EXPECT_EQ(state.vantors[1].pose_set, 36);
  EXPECT_TRUE(state.gifts.empty());
}

TEST_F(RoundTick, TheBriefcaseGiftSetsItsKitBit) {
  RoundSetup setup = plain_setup();
  setup.gifts = {{false, 0, 12}};
  RoundState state = start(setup);
  tick(state, no_keys);
  EXPECT_EQ(state.vantors[0].kit & 0x400, 0x400);
  EXPECT_EQ(state.vantors[0].pose_set, 112);
}

TEST_F(RoundTick, TheRoundEndsOnTheClock) {
  RoundSetup setup = plain_setup();
  setup.clock = 1;
  setup.ticks_given = true;
  // The clock of one second runs out in the third frame: 100, 200, then 300 ticks.
  setup.ticks_per_frame = 100;
  RoundState state = start(setup);
  run_frame(state);
  run_frame(state);
  EXPECT_EQ(state.phase, Phase::playing);
  run_frame(state);  // 300 > 220
  EXPECT_EQ(state.clock_secs, 0);
  EXPECT_EQ(state.phase, Phase::over);
  EXPECT_EQ(state.end_reason, EndReason::clock);
  EXPECT_EQ(state.end_tick, 300u);

  const RoundState ended = state;
  // After the end only the tick counter goes on, from 300 to 550. Key presses are not latched, no
  // frame runs and the end tick stays as recorded.
  for (int n = 0; n < 250; ++n) EXPECT_FALSE(tick(state, press(0, key_fire)));
  EXPECT_EQ(state.tick, 550u);
  EXPECT_EQ(state.end_tick, 300u);
  EXPECT_EQ(state.game_frame, ended.game_frame);
  EXPECT_EQ(state.vantors, ended.vantors);
  EXPECT_EQ(state.forced_keys, ended.forced_keys);
  EXPECT_STREQ(end_reason_name(state.end_reason), "clock");
  EXPECT_STREQ(phase_name(state.phase), "over");
}

TEST_F(RoundTick, TheClockEndWaitsForActionPosesAndTheRocket) {
  RoundSetup setup = plain_setup();
  setup.clock = 1;
  setup.ticks_given = true;
  setup.ticks_per_frame = 240;
  RoundState state = start(setup);
  // The clock reaches 0 on tick 240, but a raised vantor holds the round open. The rocket does the
  // same on tick 241, and with both gone the round ends on tick 242.
  state.vantors[1].raised = true;
  run_frame(state);
  EXPECT_EQ(state.clock_secs, 0);
  EXPECT_EQ(state.phase, Phase::playing);
  state.vantors[1].raised = false;
  state.rocket = true;
  tick(state, no_keys);
  EXPECT_EQ(state.phase, Phase::playing);
  state.rocket = false;
  tick(state, no_keys);  // not a frame tick, yet the end check runs
  EXPECT_EQ(state.phase, Phase::over);
  EXPECT_EQ(state.end_tick, 242u);
}

TEST_F(RoundTick, WithOnePlayerTheAbsentVantorNeitherBlocksTheClockNorEndsBothOut) {
  RoundSetup setup = plain_setup();
  setup.players = 1;
  setup.clock = 1;
  setup.ticks_given = true;
  setup.ticks_per_frame = 240;
  RoundState state = start(setup);
  // With two players this would be both out, since a frozen value of 2 counts as out. The absent
  // vantor must not count, so play goes on.
  state.vantors[0].out_of_round = true;
  state.vantors[1].frozen = 2;
  // Likewise, an action pose of the absent vantor must not hold back the end on the clock.
  state.vantors[1].raised = true;
  tick(state, no_keys);
  EXPECT_EQ(state.phase, Phase::playing);
  run_frame(state);
  EXPECT_EQ(state.end_reason, EndReason::clock);
}

TEST_F(RoundTick, EndReasonsInOrder) {
  const struct {
    bool frozen0, out1, launch_done;
    EndReason reason;
  } cases[] = {
      {true, true, true, EndReason::both_out},
      {true, false, true, EndReason::launch},
      {false, true, false, EndReason::none},
  };
  for (const auto& c : cases) {
    RoundState state = start();
    state.vantors[0].frozen = c.frozen0 ? 2 : 1;
    state.vantors[1].out_of_round = c.out1;
    state.launch_done = c.launch_done;
    // A single tick is enough, as the end check does not wait for a frame; the end tick is
    // therefore 1.
    tick(state, no_keys);
    EXPECT_EQ(state.end_reason, c.reason);
    EXPECT_EQ(state.phase, c.reason == EndReason::none ? Phase::playing : Phase::over);
    if (c.reason != EndReason::none) {
      EXPECT_EQ(state.end_tick, 1u);
    }
  }
  EXPECT_STREQ(end_reason_name(EndReason::both_out), "both-out");
  EXPECT_STREQ(end_reason_name(EndReason::launch), "launch");
  EXPECT_STREQ(end_reason_name(EndReason::none), "none");
  EXPECT_STREQ(phase_name(Phase::playing), "playing");
}

TEST_F(RoundTick, StormFlagsFlipTheStormPhaseOutdoors) {
  RoundSetup setup = plain_setup();
  // 120 seconds is the highest value at which the storm flag is raised; the last part of the test
  // shows that 121 is too early. The few frames run here, 26 ticks each, stay below the 220 needed
  // to move the clock.
  setup.clock = 120;
  setup.start_screen = 2;
  RoundState state = start(setup);
  // Screen 12 is not outdoors, so this vantor's flag stays off and its phase stays at 1
  // throughout.
  state.vantors[1].screen = 12;
  run_frame(state);
  EXPECT_EQ(state.storm, (std::array<bool, 2>{true, false}));
  EXPECT_EQ(state.vantors[0].storm_phase, 1);  // the flag was set after this frame's flip
  run_frame(state);
  EXPECT_EQ(state.vantors[0].storm_phase, -1);
  run_frame(state);
  EXPECT_EQ(state.vantors[0].storm_phase, 1);
  EXPECT_EQ(state.vantors[1].storm_phase, 1);

  // A blank vantor gets no storm flag, even on an outdoor screen.
  state.vantors[0].blank = true;
  run_frame(state);
  EXPECT_FALSE(state.storm[0]);

  setup.rules.no_storm = true;
  state = start(setup);
  run_frame(state);
  EXPECT_FALSE(state.storm[0]);
  setup.rules.no_storm = false;
  setup.clock = 121;
  state = start(setup);
  run_frame(state);
  EXPECT_FALSE(state.storm[0]);
}

TEST_F(RoundTick, TrailsRecordNewMapCellsNewestFirst) {
  RoundSetup setup = plain_setup();
  setup.start_screen = 4;
  setup.start_x = 10;
  RoundState state = start(setup);
  EXPECT_EQ(state.vantors[0].trail, (std::array<std::uint16_t, 5>{40, 40, 40, 40, 40}));
  state.vantors[0].x = from_units(60);  // column 2
  run_frame(state);
  // The second frame finds the vantor in the same cell, 42, and adds nothing. Moving to screen 6
  // then puts 62 in front of it, and two of the old 40s have dropped off the end.
  run_frame(state);
  state.vantors[0].screen = 6;
  run_frame(state);
  EXPECT_EQ(state.vantors[0].trail, (std::array<std::uint16_t, 5>{62, 42, 40, 40, 40}));
}

TEST_F(RoundTick, MapsCloseWhenViewsAreSharedOrTheVantorSinks) {
  const struct {
    bool blank1;
    std::uint16_t frozen1;
    std::uint16_t clip0;
    bool stays_open;
  } cases[] = {
      {false, 0, 0, true}, {true, 0, 0, false}, {true, 1, 0, true}, {false, 0, 7, false}, {false, 0, 6, true},
  };
  game.fill_mask(0, 12);  // warm ground keeps the sinking depth as it is
  for (const auto& c : cases) {
    RoundState state = start();
    state.vantors[0].map_open = true;
    state.vantors[1].blank = c.blank1;
    state.vantors[1].frozen = c.frozen1;
    state.vantors[0].clip = c.clip0;
    run_frame(state);
    EXPECT_EQ(state.vantors[0].map_open, c.stays_open) << c.blank1 << " " << c.frozen1 << " " << c.clip0;
  }
}

TEST_F(RoundTick, SlotsAreCachedAndKeptForTheNextFrame) {
  RoundSetup setup = plain_setup();
  setup.start_screen = 2;
  setup.start_x = 40;
  RoundState state = start(setup);
  run_frame(state);
  const ObjectSlot first = state.slots[0];
  ASSERT_TRUE(first.valid);
  // An entry covers two units, so x 40 adds 40 / 2 = 20 to the offset. Moving to x 50 adds 25
  // instead, which is the difference of 5 checked below.
  EXPECT_EQ(first.offset, EngineFixture::band_address(2) + 312 + 20);
  state.vantors[0].x = from_units(50);
  run_frame(state);
  // The slots of the last frame are kept before new ones are computed, so the old position is
  // still available.
  EXPECT_EQ(state.previous_slots[0], first);
  EXPECT_EQ(state.slots[0].offset, first.offset + 5);
}

TEST_F(RoundTick, TheSameInputsGiveTheSameRound) {
  RoundSetup setup = plain_setup();
  setup.gifts = {{true, 3, 9}};
  // 20 seconds take 20 * 9 = 180 frames, and the 200 frames of input leave some over, so the round
  // can reach its end on the clock even if an action pose delays it a little.
  setup.clock = 20;
  std::vector<TickKeys> inputs;
  // A fixed start value makes the input the same on every run. It must not be zero, because shifts
  // and XOR would then give zero for ever.
  std::uint32_t x = 12345;
  for (int n = 0; n < 26 * 200; ++n) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    TickKeys keys{};
    // A key is down when three neighbouring bits are all zero, about one tick in eight, which
    // mixes short presses with quiet stretches.
    for (std::size_t k = 0; k < keys.size(); ++k) keys[k] = ((x >> k) & 7) == 0;
    inputs.push_back(keys);
  }
  RoundState a = start(setup);
  RoundState b = start(setup);
  // Comparing the return values shows that both rounds run their frames on the same ticks, not
  // merely that they end alike.
  for (const TickKeys& keys : inputs) EXPECT_EQ(tick(a, keys), tick(b, keys));
  EXPECT_EQ(a.tick, b.tick);
  EXPECT_EQ(a.phase, b.phase);
  EXPECT_EQ(a.end_tick, b.end_tick);
  EXPECT_EQ(a.clock_secs, b.clock_secs);
  EXPECT_EQ(a.vantors, b.vantors);
  EXPECT_EQ(a.objects, b.objects);
  EXPECT_EQ(a.xorshift_a, b.xorshift_a);
  EXPECT_EQ(a.end_reason, EndReason::clock);
}

}  // namespace
}  // namespace nivolt
