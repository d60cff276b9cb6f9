// The sandbox's hatch paths played by the engine: a climber without the parts meets the bear and is
// sent away for good, on every island.

#include <gtest/gtest.h>

#include "engine/key_script.hpp"
#include "engine/round.hpp"
#include "engine/world.hpp"
#include "sandbox/sandbox.hpp"

namespace nivolt {
namespace {

bool is_hatch_cell(std::uint8_t object) {
  const int code = object & 0x1F;
  return code == 15 || code == 16 || code == 17 || code == 21;
}

// A climber left on the hatch's cells after the bear would climb down again at once, and again
// after that: the round would loop through the bear for as long as nobody pressed a key.
TEST(SandboxHatch, TheBearSendsTheClimberOffTheHatchForGood) {
  const Bytes exe = sandbox::make_vantor_exe();
  for (std::uint64_t island = 0; island < 7; ++island) {
    SCOPED_TRACE(testing::Message() << "island " << island + 1);
    RoundSetup setup;
    setup.island = island;
    setup.players = 2;
    setup.seed = 11;
    setup.start_hatch = true;
    setup.launch_show = true;
    auto made = set_up_round(exe, setup);
    ASSERT_TRUE(made) << made.error();
    RoundState& state = *made;
    ASSERT_TRUE(state.hatch_location.found && state.hatch.addr);
    const std::int32_t e = state.hatch_location.entry;

    int frames = 0;
    bool bear_seen = false;
    for (; frames < 80 && !(bear_seen && state.hatch.seq == HatchSeq::idle); ++frames) {
      test::play_frames(state, test::key_script("-"));
      bear_seen = bear_seen || state.hatch.bear;
    }
    ASSERT_TRUE(bear_seen);
    ASSERT_EQ(state.hatch.seq, HatchSeq::idle) << "after " << frames << " frames";

    const VantorState& climber = state.vantors[0];
    const std::int32_t x = to_units(climber.x);
    EXPECT_LT(x / 2, e - 1) << "the climber stands at x " << x << ", the hatch's cells are entries " << e - 1 << " .. "
                            << e + 1;
    const ObjectSlot slot = slot_of(state.objects, climber.screen, x, to_units(climber.y));
    ASSERT_TRUE(slot.valid);
    EXPECT_FALSE(is_hatch_cell(state.objects[slot.offset]));

    for (int more = 0; more < 40; ++more) {
      test::play_frames(state, test::key_script("-"));
      ASSERT_EQ(state.hatch.seq, HatchSeq::idle) << "climbed down again " << more + 1 << " frames later";
    }
    EXPECT_EQ(state.phase, Phase::playing);
  }
}

}  // namespace
}  // namespace nivolt
