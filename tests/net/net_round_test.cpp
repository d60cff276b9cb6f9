// Two peers of one round over a fake network: whatever the network does to the datagrams,
// both end in the state of a local round fed the same keys, and the confirmed ticks are the
// local round's ticks, each once and in order.

#include <gtest/gtest.h>

#include "engine/round_digest.hpp"
#include "engine/state_line.hpp"
#include "net/net_sim.hpp"

namespace nivolt::net {
namespace {

using namespace test;

RoundSetup duel_setup(std::uint32_t seed = 7) {
  RoundSetup setup;
  setup.island = 1;
  setup.players = 2;
  setup.seed = seed;
  return setup;
}

struct Case {
  const char* name;
  Conditions conditions;
};

class NetRoundOverNetwork : public ::testing::TestWithParam<Case> {};

TEST_P(NetRoundOverNetwork, BothSidesEndInTheLocalRoundsStateWithEveryTickConfirmedOnce) {
  constexpr std::size_t ticks = 26 * 120 + 11;  // stops inside a frame
  const auto p1 = wandering_keys(ticks, 1);
  const auto p2 = wandering_keys(ticks, 2);
  std::vector<SpeakerRequest> local_speaker;
  const RoundState local = local_run(duel_setup(), p1, p2, &local_speaker);

  Duel duel{FakeNet(GetParam().conditions, 99), make_side(true, duel_setup(), p1, {}), make_side(false, duel_setup(), p2, {})};
  ASSERT_TRUE(duel.run(120s)) << "the peers did not finish";
  // Inside a frame the local round has latched the keys of its first ticks, which a frame's
  // word only brings on its last tick; everything else, and all that is shown, is the same.
  EXPECT_EQ(round_digest(duel.a.round.state), round_digest(duel.b.round.state));
  for (Side* side : {&duel.a, &duel.b}) {
    confirm_tail(side->round);
    duel.deliver();
    EXPECT_EQ(state_line(side->round.state, false), state_line(local, false));
    RoundState latched = side->round.state;
    latched.forced_keys = local.forced_keys;
    EXPECT_EQ(round_digest(latched), round_digest(local));
    ASSERT_EQ(side->confirmed.size(), ticks);
    for (std::size_t n = 0; n < ticks; ++n) {
      ASSERT_EQ(side->confirmed[n].tick, n + 1);
      ASSERT_EQ(side->confirmed[n].speaker, local_speaker[n]) << "tick " << n + 1;
    }
    EXPECT_FALSE(side->session.disagreed_frame);
  }
  EXPECT_GT(duel.a.session.agreed_frame, 100u);
}

INSTANTIATE_TEST_SUITE_P(
    Net, NetRoundOverNetwork,
    ::testing::Values(Case{"clean", {}}, Case{"lan", {500us, 200us, 0, 0}},
                      Case{"far_and_jittery", {150ms, 60ms, 0, 0}},
                      Case{"lossy_duplicating_reordering", {30ms, 40ms, 0.2, 0.2}},
                      Case{"very_lossy", {80ms, 20ms, 0.5, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NetRound, ConfirmedKeysAreTheMergedScriptFedOnEachFramesLastTick) {
  constexpr std::size_t ticks = 26 * 40;
  const auto p1 = wandering_keys(ticks, 5);
  const auto p2 = wandering_keys(ticks, 6);
  Duel duel{FakeNet({20ms, 10ms, 0.1, 0.1}, 3), make_side(true, duel_setup(), p1, {}), make_side(false, duel_setup(), p2, {})};
  ASSERT_TRUE(duel.run(60s));
  // Feeding those keys tick by tick gives the state both sides reached.
  RoundState replay = set_up(duel_setup());
  for (const ConfirmedTick& t : duel.b.confirmed) tick(replay, t.keys);
  EXPECT_EQ(round_digest(replay), round_digest(duel.a.round.state));
  // Only a frame's last tick carries keys, and vantor 2's are the joiner's.
  for (const ConfirmedTick& t : duel.a.confirmed) {
    if (t.tick % 26 != 0) {
      EXPECT_EQ(t.keys, TickKeys{}) << t.tick;
    }
  }
}

TEST(NetRound, ASilentPeerStallsTheRoundWhichGoesOnWhereItStoppedWhenItIsBack) {
  constexpr std::size_t ticks = 26 * 80;
  const auto p1 = wandering_keys(ticks, 11);
  const auto p2 = wandering_keys(ticks, 12);
  Duel duel{FakeNet({10ms, 0us, 0, 0}), make_side(true, duel_setup(), p1, {}), make_side(false, duel_setup(), p2, {})};
  duel.pace = true;
  ASSERT_FALSE(duel.run(2s));
  duel.net.cut = true;
  ASSERT_FALSE(duel.run(5s));
  EXPECT_GE(silent_for(duel.a.session, duel.now), 4900ms);
  // Neither ran more than the frames it may run ahead of the other's keys.
  const std::uint64_t frames_a = duel.a.round.state.tick / 26;
  EXPECT_LE(frames_a, duel.a.session.remote_confirmed + max_prediction_frames);
  EXPECT_GT(duel.a.round.stalled_frames, 0u);
  duel.net.cut = false;
  ASSERT_TRUE(duel.run(60s));
  EXPECT_EQ(round_digest(duel.a.round.state), round_digest(local_run(duel_setup(), p1, p2)));
  EXPECT_EQ(round_digest(duel.b.round.state), round_digest(duel.a.round.state));
}

TEST(NetRound, GamesThatDisagreeAreCaughtWithinASecondOfPlay) {
  constexpr std::size_t ticks = 26 * 40;
  const auto p1 = wandering_keys(ticks, 21);
  const auto p2 = wandering_keys(ticks, 22);
  // Another seed on one side: the same keys give another round.
  Duel duel{FakeNet({20ms, 5ms, 0, 0}), make_side(true, duel_setup(7), p1, {}), make_side(false, duel_setup(8), p2, {})};
  duel.pace = true;
  duel.run(2s);
  for (const Side* side : {&duel.a, &duel.b}) {
    ASSERT_TRUE(side->session.disagreed_frame);
    EXPECT_LE(*side->session.disagreed_frame, 10u);
    EXPECT_FALSE(side->round.state_texts.empty());
  }
}

TEST(NetRound, AClockThatRunsFastWaitsInSingleTicksSpreadOut) {
  constexpr std::size_t ticks = 240 * 40;
  const auto p1 = wandering_keys(ticks, 31);
  const auto p2 = wandering_keys(ticks, 32);
  Duel duel{FakeNet({30ms, 5ms, 0, 0}), make_side(true, duel_setup(), p1, {}), make_side(false, duel_setup(), p2, {})};
  duel.pace = true;
  duel.a.tick_period = std::chrono::nanoseconds(4'166'667 * 99 / 100);  // 1 % fast
  std::vector<std::uint64_t> gaps;
  std::uint64_t last_wait_tick = 0;
  std::uint64_t waits = 0;
  // Step by hand to see where the waits fall.
  const NetTime end = duel.now + 60s;
  while (duel.now < end && !(duel.done(duel.a) && duel.done(duel.b))) {
    duel.deliver();
    const std::uint64_t before = duel.a.round.waited_ticks;
    duel.play(duel.a);
    duel.play(duel.b);
    if (duel.a.round.waited_ticks != before) {
      if (waits++ > 0) gaps.push_back(duel.a.round.state.tick - last_wait_tick);
      last_wait_tick = duel.a.round.state.tick;
    }
    duel.send(duel.a, true);
    duel.send(duel.b, false);
    duel.now += duel.step;
  }
  EXPECT_GT(duel.a.round.waited_ticks, 40u);  // about 1 % of 9,600 ticks, and the start
  EXPECT_LT(duel.b.round.waited_ticks, duel.a.round.waited_ticks / 4);
  EXPECT_EQ(duel.a.round.stalled_frames + duel.b.round.stalled_frames, 0u);
  for (const std::uint64_t gap : gaps) EXPECT_GE(gap, 7u);
  EXPECT_EQ(round_digest(duel.a.round.state), round_digest(duel.b.round.state));
}

// The joiner plays only what the host could have set up for two players at two machines.
TEST(NetRound, OnlyATwoPlayerRoundWithoutComputerOrDemoIsAnOnlineSetup) {
  RoundSetup setup;
  setup.players = 1;
  setup.cpu2 = true;
  const RoundSetup online = online_setup(setup, DosTime{});
  EXPECT_TRUE(is_online_setup(online));
  for (const auto& change : std::initializer_list<void (*)(RoundSetup&)>{
           [](RoundSetup& s) { s.players = 1; }, [](RoundSetup& s) { s.cpu1 = true; },
           [](RoundSetup& s) { s.cpu2 = true; }, [](RoundSetup& s) { s.demo = DemoStream{}; }}) {
    RoundSetup changed = online;
    change(changed);
    EXPECT_FALSE(is_online_setup(changed));
  }
}

}  // namespace
}  // namespace nivolt::net
