// The whole-round digest: equal rounds give equal digests, and a change in any part of the
// round, including the parts the state line leaves out, gives another.

#include <gtest/gtest.h>

#include <functional>

#include "engine/round.hpp"
#include "engine/round_digest.hpp"
#include "test_support/sandbox_game.hpp"

namespace nivolt {
namespace {

// Plays short two-player rounds with the right key held and compares their digests. round_after
// uses one fixed seed, so its result depends only on the tick count, and calling it twice replays
// the same round. The first test digests whole rounds; the second alters copies of one round, a
// field at a time.
RoundState round_after(std::uint64_t ticks) {
  RoundSetup setup;
  setup.players = 2;
  setup.seed = 3;
  auto state = set_up_round(sandbox_exe(), setup);
  EXPECT_TRUE(state);
  TickKeys keys{};
  keys[key_right] = true;
  for (std::uint64_t n = 0; n < ticks; ++n) tick(*state, keys);
  return std::move(*state);
}

TEST(RoundDigest, TheSameRoundGivesTheSameDigestAndPlayChangesIt) {
  const RoundState a = round_after(260);
  const RoundState copy = a;
  EXPECT_EQ(round_digest(a), round_digest(copy));
  EXPECT_EQ(round_digest(a), round_digest(round_after(260)));
  // With 26 ticks to a frame, 260 ticks end the tenth frame; tick 261 finishes no frame, yet the
  // digest must move.
  EXPECT_NE(round_digest(a), round_digest(round_after(261)));
}

TEST(RoundDigest, EveryPartOfTheRoundCounts) {
  const RoundState base = round_after(100);
  const std::vector<std::pair<const char*, std::function<void(RoundState&)>>> changes = {
      {"xorshift A", [](RoundState& s) { ++s.xorshift_a; }},
      {"xorshift B", [](RoundState& s) { s.xorshift_b ^= 0x100; }},
      {"sound player", [](RoundState& s) { ++s.sound.countdown; }},
      {"latched keys", [](RoundState& s) { s.forced_keys[1][key_fire] = true; }},
      {"tick counter", [](RoundState& s) { ++s.tick_counter; }},
      {"live segment", [](RoundState& s) { s.objects[0x5000] ^= 1; }},
      {"image", [](RoundState& s) { s.image.back() ^= 1; }},
      {"a vantor's hidden field", [](RoundState& s) { s.vantors[1].previous_fire = !s.vantors[1].previous_fire; }},
      {"an absent value made present", [](RoundState& s) { s.water_override = 0; }},
      {"a gift", [](RoundState& s) { s.gifts.push_back({}); }},
  };
  for (const auto& [name, change] : changes) {
    // Starting from a fresh copy keeps earlier changes from adding up, so a failure names the one
    // field the digest misses.
    RoundState changed = base;
    change(changed);
    EXPECT_NE(round_digest(changed), round_digest(base)) << name;
  }
}

}  // namespace
}  // namespace nivolt
