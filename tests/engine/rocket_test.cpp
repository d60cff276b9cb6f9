// The launch hatch, its climb-down sequence with and without the parts, the rocket's
// ascent and the ends of a round: small hand-built rounds first, then the sandbox game.

#include <gtest/gtest.h>

#include "engine/hazards.hpp"
#include "engine/key_script.hpp"
#include "engine/movement.hpp"
#include "engine/rocket.hpp"
#include "engine/state_line.hpp"
#include "engine/vantor_fixture.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/sandbox_game.hpp"

namespace nivolt {
namespace {

constexpr std::uint8_t side = 21;
constexpr std::uint8_t closed = 15;
constexpr std::uint8_t open = 16;
constexpr std::uint8_t bear = 17;
constexpr std::uint16_t hatch_entry = 60;
constexpr std::size_t path_area = 0x8000;

class Hatch : public test::VantorTest {
 protected:
  Hatch() {
    game.word(0x2CE6 + 30, 4);   // climbing down: frames 0, 2, 4
    game.word(0x2CE6 + 32, 20);  // the bear: frames 0 .. 20
    game.word(0x2CE6 + 28, 2);   // closing: frames 0, 2
    // Down the ladder: y +0, +2, +2; x +1, 0, 0; clip 3, then -1 (none), then 9.
    game.word(0x2CA2 + 30, path_area);
    const std::int16_t path[] = {0, 2, 2, 1, 0, 0, 3, -1, 9};
    for (std::size_t n = 0; n < std::size(path); ++n) game.word(path_area + 2 * n, static_cast<std::uint16_t>(path[n]));
    // The bear sends the climber 6 units left at once, off the hatch.
    game.word(0x2CA2 + 32, path_area + 0x100);
    game.word(path_area + 0x100 + 2 * 11, static_cast<std::uint16_t>(-6));
  }

  // A hatch at entry 60 of screen 0, open to be found, with vantor 0 on its cover.
  RoundState on_hatch(RoundSetup setup = test::plain_setup()) {
    RoundState state = start(setup);
    const std::uint32_t addr = hatch_slot();
    state.hatch_location = {true, 3, hatch_entry, 0};
    state.hatch = HatchRecord{};
    state.hatch.addr = addr;
    state.hatch.armed = 2;
    state.objects[addr - 1] = side;
    state.objects[addr] = closed;
    state.objects[addr + 1] = side;
    put(state, 0, 0, 120, 54, 80);
    return state;
  }

  static std::uint32_t hatch_slot() {
    return static_cast<std::uint32_t>(test::EngineFixture::band_address(0) + 468 + hatch_entry);
  }
  static bool heard(const RoundState& state, std::uint16_t effect) {
    return state.sound.level == 3 && state.sound.effect == effect;
  }
  static void frames(RoundState& state, int n) { test::play_frames(state, std::vector<VantorKeys>(n)); }
};

TEST_F(Hatch, AHiddenHatchOpensOnlyWhenTheBriefcaseHoldsAllThreeParts) {
  RoundState state = start();
  ASSERT_TRUE(state.hatch.addr);
  const std::uint32_t addr = *state.hatch.addr;
  EXPECT_EQ(state.hatch.armed, 0);
  state.mask = 0x400 | 0x40 | 0x80;
  arm_hatch(state);
  EXPECT_EQ(state.objects[addr], 0);
  EXPECT_EQ(state.hatch.armed, 0);

  state.mask = 0x6C0;
  frames(state, 1);
  EXPECT_EQ(state.objects[addr - 1], side);
  EXPECT_EQ(state.objects[addr], closed);
  EXPECT_EQ(state.objects[addr + 1], side);
  EXPECT_EQ(state.hatch.armed, 2);
  EXPECT_EQ(read_u16(state.objects, 0x31D5), 2);

  // Once armed it is never written again, even if it was taken apart meanwhile.
  state.objects[addr] = 0;
  arm_hatch(state);
  EXPECT_EQ(state.objects[addr], 0);
}

TEST_F(Hatch, StandingOnAnyHatchCellStartsTheClimbDown) {
  for (const std::int32_t x : {118, 120, 122}) {
    RoundState state = on_hatch();
    put(state, 0, 0, x, 54, 80);
    state.vantors[0].mirror = true;
    state.vantors[0].pose_set = 107;
    hatch_trigger_pass(state);
    const VantorState& v = state.vantors[0];
    EXPECT_EQ(state.hatch.seq, HatchSeq::descend) << x;
    EXPECT_EQ(state.hatch.vantor, 0u);
    EXPECT_EQ(state.objects[hatch_slot()], open);
    EXPECT_EQ(to_units(v.x), 122);
    EXPECT_EQ(to_units(v.y), 54);
    EXPECT_FALSE(v.mirror);
    EXPECT_TRUE(v.raised);
    EXPECT_EQ(v.pose_state, 30);
    EXPECT_EQ(v.saved_pose_set, 107);
    EXPECT_EQ(v.walk_frame, 0xFFFE);
    EXPECT_EQ(v.dir, 4);
  }
}

TEST_F(Hatch, TheOtherVantorDeepInAHatchActionHoldsTheTriggerOff) {
  const struct {
    bool raised;
    std::uint16_t pose_state;
    bool triggers;
  } cases[] = {{true, 30, false}, {true, 32, false}, {true, 28, true}, {false, 32, true}};
  for (const auto& c : cases) {
    RoundState state = on_hatch();
    state.vantors[1].raised = c.raised;
    state.vantors[1].pose_state = c.pose_state;
    hatch_trigger_pass(state);
    EXPECT_EQ(state.hatch.seq == HatchSeq::descend, c.triggers) << c.raised << " " << c.pose_state;
    EXPECT_EQ(state.objects[hatch_slot()], c.triggers ? open : closed);
  }
}

TEST_F(Hatch, AHatchCellOnAnotherScreenOnlyOpensTheCover) {
  RoundState state = on_hatch();
  state.hatch_location.screen = 2;
  hatch_trigger_pass(state);
  EXPECT_EQ(state.hatch.seq, HatchSeq::idle);
  EXPECT_EQ(state.objects[hatch_slot()], open);
}

TEST_F(Hatch, ClimbingDownFollowsTheActionsPath) {
  RoundState state = on_hatch();
  frames(state, 1);  // the trigger, then the first step at frame 0
  const VantorState& v = state.vantors[0];
  EXPECT_EQ(state.hatch.seq, HatchSeq::descend);
  EXPECT_EQ(to_units(v.x), 123);
  EXPECT_EQ(to_units(v.y), 54);
  EXPECT_EQ(v.clip, 3);
  EXPECT_EQ(state.hatch.frames, 1);
  frames(state, 1);
  EXPECT_EQ(to_units(v.y), 56);
  EXPECT_EQ(v.clip, 0);
  frames(state, 1);
  EXPECT_EQ(to_units(v.y), 58);
  EXPECT_EQ(v.clip, 9);
  EXPECT_EQ(v.walk_frame, 4);
  EXPECT_EQ(state.hatch.frames, 3);
}

TEST_F(Hatch, WithoutThePartsABearComesOutAndTheHatchClosesAgain) {
  RoundState state = on_hatch();
  put(state, 1, 0, 200, 44, 180);
  state.vantors[1].pose_set = 103;
  state.objects[hatch_slot() + 2] = 9;  // a part lies where the bear will stand
  frames(state, 4);                     // three steps down, then the bear state begins
  EXPECT_EQ(state.hatch.seq, HatchSeq::bear);
  EXPECT_EQ(state.vantors[0].pose_state, 32);
  EXPECT_EQ(state.hatch.bear_frames, 1);
  frames(state, 8);
  EXPECT_FALSE(state.hatch.bear);
  frames(state, 1);  // the tenth frame of the bear state
  EXPECT_TRUE(state.hatch.bear);
  EXPECT_EQ(state.objects[hatch_slot() + 2], bear);
  EXPECT_EQ(state.hatch.saved, 9);
  EXPECT_EQ(state.objects[0x31B8], 9);
  EXPECT_TRUE(heard(state, 0x9FBC));

  frames(state, 3);  // the bear's last frame is 20: the state ends at frame 16
  EXPECT_EQ(state.hatch.seq, HatchSeq::close);
  EXPECT_EQ(state.vantors[0].pose_state, 28);
  ASSERT_EQ(state.hatch.other, 1u);
  EXPECT_EQ(state.vantors[1].pose_state, 12);
  EXPECT_EQ(state.vantors[1].pose_set, test::action_pose_base + 12);
  EXPECT_EQ(state.vantors[1].saved_pose_set, 103);

  frames(state, 3);
  EXPECT_EQ(state.hatch.seq, HatchSeq::idle);
  EXPECT_EQ(state.objects[hatch_slot()], closed);
  EXPECT_EQ(state.objects[hatch_slot() + 2], 9);
  EXPECT_FALSE(state.vantors[0].raised);
  EXPECT_EQ(state.vantors[0].pose_state, 0);
  EXPECT_EQ(state.vantors[0].clip, 0);
  EXPECT_EQ(state.hatch, (HatchRecord{2, hatch_slot(), HatchSeq::idle, 0, 0, 0, false, 0, 1}));

  frames(state, 1);  // the laugh's last frame is 4
  EXPECT_FALSE(state.hatch.other);
  EXPECT_FALSE(state.vantors[1].raised);
  EXPECT_EQ(state.vantors[1].pose_set, 103);
  EXPECT_EQ(state.vantors[1].walk_frame, 2);
}

TEST_F(Hatch, ClosingWithoutABearStillWritesTheSavedByteBeside) {
  game.word(0x2CE6 + 32, 4);  // the bear state is over before the bear comes out
  game.word(path_area + 0x100 + 2 * 3, static_cast<std::uint16_t>(-6));
  RoundState state = on_hatch();
  state.objects[hatch_slot() + 2] = 9;
  frames(state, 12);
  EXPECT_EQ(state.hatch.seq, HatchSeq::idle);
  EXPECT_FALSE(state.hatch.bear);
  EXPECT_EQ(state.objects[hatch_slot()], closed);
  EXPECT_EQ(state.objects[hatch_slot() + 2], 0);  // nothing was saved: the part is gone
}

TEST_F(Hatch, AClimbersViewFollowsItsPathAndItsKeys) {
  RoundState state = on_hatch();
  frames(state, 1);
  EXPECT_EQ(state.vantors[0].map_x, 82);  // the path moved it right, to x = 123
  state.vantors[0].map_x = 121;           // the left edge may move while above x - 6
  test::play_frames(state, "left*2");
  EXPECT_EQ(state.vantors[0].map_x, 117);
}

TEST_F(Hatch, AClimberVisitingTheOthersViewPushesThatView) {
  for (const std::int32_t host_x : {110, 99}) {
    SCOPED_TRACE(host_x);
    RoundState state = on_hatch();
    state.vantors[0].blank = true;
    put(state, 1, 0, host_x, 44, 92);
    frames(state, 1);  // the path moves the climber right, to x = 123
    EXPECT_EQ(state.vantors[1].map_x, host_x == 110 ? 94 : 92);  // only while the host stays in it
    EXPECT_EQ(state.vantors[0].map_x, 80);
  }
}

TEST_F(Hatch, TheLaughingVantorScrollsTheViewItIsSeenIn) {
  const struct {
    const char* what;
    bool visitor;
    std::int32_t x;
    std::int32_t host_x;
    const char* keys;
    std::int32_t own_map_x_after;
    std::int32_t host_map_x_after;
  } cases[] = {
      {"its own view, right", false, 71, 200, "right", 42, 100},
      {"its own view, left", false, 45, 200, "left", 38, 100},
      {"its own view, not near the edge", false, 60, 200, "right", 40, 100},
      {"a visitor pushes the host's view right", true, 131, 110, "right", 40, 102},
      {"but not past the host", true, 131, 107, "right", 40, 100},
      {"a visitor pushes the host's view left", true, 104, 128, "left", 40, 98},
      {"but not past the host", true, 104, 129, "left", 40, 100},
      {"nor from too far inside", true, 103, 120, "left", 40, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RoundState state = start();
    // Vantor 1 laughs at vantor 0, in its own view at 40 or as a visitor of vantor 0's at 100.
    put(state, 0, 0, c.host_x, 44, 100);
    put(state, 1, 0, c.x, 50, 40);
    state.vantors[1].blank = c.visitor;
    state.vantors[1].raised = true;
    state.vantors[1].pose_state = action_laugh;
    state.vantors[1].walk_frame = 0xFFFE;
    state.hatch.other = 1;
    state.held_keys[1] = test::keys_named(c.keys);
    hatch_sequence_step(state);
    EXPECT_EQ(state.vantors[1].map_x, c.own_map_x_after);
    EXPECT_EQ(state.vantors[0].map_x, c.host_map_x_after);
    EXPECT_EQ(state.hatch.other, 1u);
  }
}

TEST_F(Hatch, WithAllThePartsTheClimberRidesTheRocketOut) {
  for (const std::uint32_t players : {2u, 1u}) {
    RoundSetup setup = test::plain_setup();
    setup.players = players;
    RoundState state = on_hatch(setup);
    state.vantors[0].kit |= rocket_part_bits;
    state.vantors[0].blank = true;
    state.vantors[1].map_x = 150;
    frames(state, 4);
    const VantorState& v = state.vantors[0];
    EXPECT_EQ(state.hatch.seq, HatchSeq::launched);
    EXPECT_TRUE(state.rocket);
    EXPECT_EQ(state.rocket_ascent, 2);
    EXPECT_EQ(state.rocket_x, to_units(v.x) - 2);
    EXPECT_TRUE(v.launched);
    EXPECT_FALSE(v.raised);
    EXPECT_FALSE(v.blank);
    EXPECT_EQ(v.map_x, 150);
    EXPECT_TRUE(state.vantors[1].out_of_round);
    EXPECT_TRUE(state.vantors[1].blank);
    EXPECT_TRUE(heard(state, 0xA676));
    EXPECT_EQ(state.phase, Phase::playing);
  }
}

TEST_F(Hatch, ASnowballStillInFlightHitsTheClimberDuringTheAscent) {
  RoundState state = on_hatch();
  state.vantors[0].kit |= rocket_part_bits;
  put(state, 1, 0, 100, 58, 80);
  frames(state, 4);
  ASSERT_TRUE(state.vantors[0].launched);
  ASSERT_TRUE(state.vantors[1].out_of_round);
  VantorState& climber = state.vantors[0];
  climber.clip = 0;  // the fixture's path leaves the climber sunk in; a ball only hits one standing clear
  // Vantor 1 threw before it was put out; the ball reaches x 123 .. 127 next frame.
  state.vantors[1].ball = Ball{true, to_units(climber.y) - 20, 121, 3};
  const std::uint16_t heat = climber.heat;
  frames(state, 1);
  EXPECT_FALSE(state.vantors[1].ball->flying);
  ASSERT_TRUE(climber.anim);
  EXPECT_EQ(climber.anim->state, action_hit_behind);
  EXPECT_EQ(climber.pose_state, action_hit_behind);
  EXPECT_TRUE(climber.raised);
  EXPECT_EQ(climber.heat, heat + 4);
  EXPECT_TRUE(state.rocket);
}

TEST_F(Hatch, TheRocketNeeds119FramesFromLaunchToTheEndOfTheRound) {
  RoundState state = on_hatch();
  state.vantors[0].kit |= rocket_part_bits;
  frames(state, 3);
  int flying = 0;
  while (state.phase == Phase::playing && flying < 500) {
    frames(state, 1);
    if (state.rocket) ++flying;
  }
  EXPECT_EQ(flying, 119);
  EXPECT_EQ(state.rocket_ascent, 238);
  EXPECT_TRUE(state.launch_done);
  EXPECT_EQ(state.end_reason, EndReason::launch);
}

TEST_F(Hatch, TheRidersPictureIsCopiedIntoTheRocket) {
  Bytes live(segment_size, 0);
  live[0x61FA] = 10;  // rocket: 10 rows of 6 bytes
  live[0x61FB] = 6;
  write_u16(live, 0x2E08, 0x7000);  // vantor 1's picture: 2 rows of 3 bytes
  const std::uint8_t rider[] = {2, 3, 1, 2, 3, 4, 5, 6};
  std::copy(std::begin(rider), std::end(rider), live.begin() + 0x7000);
  copy_rocket_picture(live, 1);
  const std::size_t first_row = 0x61FE + (10 - 2 + 50) * 6;
  EXPECT_EQ(live[first_row], 1);
  EXPECT_EQ(live[first_row + 2], 3);
  EXPECT_EQ(live[first_row + 3], 0);  // past the rider's width
  EXPECT_EQ(live[first_row + 6], 4);
  EXPECT_EQ(live[first_row + 8], 6);

  // Pictures that do not fit the rocket are not copied; nothing outside is touched.
  const struct {
    std::uint8_t height, width, rows, columns;
  } refused[] = {{0, 6, 2, 3}, {10, 0, 2, 3}, {10, 6, 0, 3}, {10, 6, 51, 3}, {10, 6, 2, 0}, {10, 6, 2, 7}};
  for (const auto& c : refused) {
    Bytes copy = live;
    copy[0x61FA] = c.height;
    copy[0x61FB] = c.width;
    copy[0x7000] = c.rows;
    copy[0x7001] = c.columns;
    const Bytes before = copy;
    copy_rocket_picture(copy, 1);
    EXPECT_EQ(copy, before) << int{c.rows} << "x" << int{c.columns};
  }
  live[0x61FA] = 255;
  live[0x61FB] = 255;
  live[0x7000] = 50;
  live[0x7001] = 200;
  copy_rocket_picture(live, 1);  // rows past the segment's end are left out
  write_u16(live, 0x2E08, 0xFFFF);
  copy_rocket_picture(live, 1);
}

// A sanitizer test at heart: with the hatch's tables pointing at the segment's last bytes,
// every read and write must stay inside the 64 KB segments, which the sanitizer build checks.
// In any build a read past the end would be a read of whatever lies there; the run must
// instead come out the same every time, with the segments whole.
TEST_F(Hatch, HatchTablesPointingAnywhereStayInsideTheSegment) {
  const auto wild_run = [this](std::uint16_t wild) {
    for (const std::size_t action : {28, 30, 32}) {
      game.word(0x2CE6 + action, wild);
      game.word(0x2CA2 + action, wild);
    }
    game.word(0x2CF2, wild);
    RoundState state = on_hatch();
    state.hatch.addr = 0xFFFF;
    state.objects[0xFFFF] = side;
    put(state, 0, 0, 120, 54, 80);
    for (int n = 0; n < 40; ++n) {
      hatch_trigger_pass(state);
      hatch_sequence_step(state);
      if (state.hatch.seq == HatchSeq::descend && n == 20) state.hatch.seq = HatchSeq::bear;
    }
    state.hatch.seq = HatchSeq::close;
    state.vantors[0].walk_frame = 0xFFF0;
    hatch_sequence_step(state);
    return state;
  };
  for (const std::uint16_t wild : {std::uint16_t{0xFFFF}, std::uint16_t{0xFFF0}, std::uint16_t{0x8001}}) {
    SCOPED_TRACE(wild);
    const RoundState first = wild_run(wild);
    const RoundState second = wild_run(wild);
    EXPECT_EQ(first.objects.size(), 0x10000u);
    EXPECT_EQ(first.terrain.size(), 0x10000u);
    EXPECT_EQ(first.objects, second.objects);
    EXPECT_EQ(state_line(first, false), state_line(second, false));
  }
}

TEST_F(Hatch, BothVantorsFrozenEndTheRound) {
  RoundState state = start();
  state.vantors[0].heat = 62;
  state.vantors[1].heat = 62;
  frames(state, 40);
  EXPECT_EQ(state.vantors[0].frozen, 2);
  EXPECT_EQ(state.vantors[1].frozen, 2);
  EXPECT_EQ(state.end_reason, EndReason::both_out);

  // Alone on the island, a frozen vantor waits for the clock.
  RoundSetup setup = test::plain_setup();
  setup.players = 1;
  state = start(setup);
  state.vantors[0].heat = 62;
  frames(state, 10);
  EXPECT_EQ(state.vantors[0].frozen, 2);
  EXPECT_EQ(state.phase, Phase::playing);
}

TEST_F(Hatch, TheClockEndIsHeldOffByAnActionPose) {
  RoundSetup setup = test::plain_setup();
  setup.clock = 0;
  RoundState state = start(setup);
  start_action(state, 1, action_laugh, std::nullopt);  // frames 0, 2, 4, then over
  frames(state, 3);
  EXPECT_EQ(state.phase, Phase::playing);
  const std::uint64_t tick_before = state.tick;
  frames(state, 1);
  EXPECT_EQ(state.end_reason, EndReason::clock);
  EXPECT_EQ(state.end_tick, tick_before + 26);

  // So it is by a climber in the hatch.
  state = on_hatch(setup);
  hatch_trigger_pass(state);
  frames(state, 12);
  EXPECT_EQ(state.phase, Phase::playing);
  EXPECT_EQ(state.hatch.seq, HatchSeq::bear);
}

// --- the sandbox game --------------------------------------------------------------------

RoundState sandbox_round(RoundSetup setup) {
  setup.players = 2;
  setup.seed = 11;
  setup.start_hatch = true;
  auto state = set_up_round(sandbox_exe(), setup);
  EXPECT_TRUE(state) << state.error();
  return state ? std::move(*state) : RoundState{};
}

TEST(SandboxLaunch, PartsArmTheHatchAndTheRocketLeavesWithTheClimber) {
  RoundSetup setup;
  setup.parts = true;
  setup.carry = 12;
  RoundState state = sandbox_round(setup);
  ASSERT_TRUE(state.hatch.addr);
  const std::uint32_t addr = *state.hatch.addr;
  EXPECT_EQ(state.objects[addr], 0);  // hidden until the briefcase is full
  state.mask = 0x6C0;                 // as if the three parts had gone into the briefcase
  const Bytes rocket_before(state.objects.begin() + 0x61FA, state.objects.begin() + 0x6460);

  test::play_frames(state, "-");
  EXPECT_EQ(state.objects[addr], open);
  EXPECT_EQ(state.objects[addr - 1], side);
  EXPECT_EQ(state.hatch.seq, HatchSeq::descend);

  std::uint64_t launch_frame = 0;
  for (int n = 0; n < 400 && state.phase == Phase::playing; ++n) {
    test::play_frames(state, "-");
    if (state.rocket && launch_frame == 0) launch_frame = state.game_frame;
  }
  ASSERT_NE(launch_frame, 0u);
  EXPECT_EQ(state.game_frame - launch_frame + 1, 119u);
  EXPECT_EQ(state.end_reason, EndReason::launch);
  EXPECT_TRUE(state.vantors[0].launched);
  EXPECT_TRUE(state.vantors[1].out_of_round);
  const Bytes rocket_after(state.objects.begin() + 0x61FA, state.objects.begin() + 0x6460);
  EXPECT_NE(rocket_after, rocket_before);  // the rider is in the picture
}

TEST(SandboxLaunch, WithoutThePartsTheBearSendsTheClimberAway) {
  RoundSetup setup;
  setup.launch_show = true;
  RoundState state = sandbox_round(setup);
  ASSERT_TRUE(state.hatch.addr);
  const std::uint32_t addr = *state.hatch.addr;
  const std::uint8_t beside = state.objects[addr + 2];
  bool bear_seen = false;
  bool laughed = false;
  for (int n = 0; n < 60 && !(bear_seen && state.hatch.seq == HatchSeq::idle); ++n) {
    test::play_frames(state, "-");
    bear_seen = bear_seen || state.objects[addr + 2] == bear;
    laughed = laughed || state.hatch.other == 1u;
  }
  EXPECT_TRUE(bear_seen);
  EXPECT_TRUE(laughed);
  EXPECT_EQ(state.hatch.seq, HatchSeq::idle);
  EXPECT_EQ(state.objects[addr], closed);
  EXPECT_EQ(state.objects[addr + 2], beside);
  EXPECT_FALSE(state.vantors[0].launched);
  EXPECT_FALSE(state.vantors[0].raised);
  EXPECT_FALSE(state.vantors[1].raised);
}

}  // namespace
}  // namespace nivolt
