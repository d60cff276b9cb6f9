// Whole rounds on the sandbox game, played by two computer players at the game's own pace and
// read back from the state lines as a viewer of the round would: the search for the parts, the
// hatch, the descent and the launch, or the bear for a climber without the parts.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cpu/attach.hpp"
#include "engine/mini_json.hpp"
#include "engine/round.hpp"
#include "engine/state_line.hpp"
#include "test_support/sandbox_game.hpp"

namespace nivolt {
namespace {

constexpr std::int64_t all_parts_mask = 0x6C0;

// The first game frame at which each phase of the round showed in its state line.
struct Phases {
  std::optional<std::uint64_t> parts_collected;
  std::optional<std::uint64_t> hatch_armed;
  std::optional<std::uint64_t> descent;
  std::optional<std::uint64_t> launched;
  std::optional<std::uint64_t> bear;
  std::uint64_t rocket_frames = 0;
  std::string end = "none";
  std::uint64_t frames = 0;
};

void note(std::optional<std::uint64_t>& first, bool now, std::uint64_t frame) {
  if (now && !first) first = frame;
}

Phases play_round(std::uint64_t island, std::uint32_t seed, bool launch_show, std::uint64_t max_frames) {
  RoundSetup setup;
  setup.island = island;
  setup.players = 2;
  setup.seed = seed;
  setup.difficulty = 1;
  setup.cpu1 = true;
  setup.cpu2 = true;
  setup.launch_show = launch_show;
  auto made = set_up_round(sandbox_exe(), setup);
  EXPECT_TRUE(made) << made.error();
  Phases phases;
  if (!made) return phases;
  RoundState& state = *made;
  attach_computer_players(state);
  while (state.phase == Phase::playing && state.game_frame < max_frames) {
    if (!tick(state, TickKeys{})) continue;
    const test::JsonValue line = test::JsonReader::parse(state_line(state, false)).value();
    const test::JsonValue& hatch = line.at("hatch");
    const std::uint64_t frame = state.game_frame;
    note(phases.parts_collected, line.at("mask").integer() == all_parts_mask, frame);
    note(phases.hatch_armed, hatch.at("armed").integer() == 2, frame);
    note(phases.descent, hatch.at("seq").text == "descend", frame);
    note(phases.launched, hatch.at("seq").text == "launched", frame);
    note(phases.bear, hatch.at("bear").boolean, frame);
    if (line.at("rocket").boolean) ++phases.rocket_frames;
    phases.end = line.at("end").text;
    phases.frames = frame;
  }
  return phases;
}

TEST(WholeRound, TwoComputerPlayersCollectThePartsAndLaunchTheRocket) {
  const Phases round = play_round(0, 7, false, 6'000);
  ASSERT_TRUE(round.parts_collected && round.hatch_armed && round.descent && round.launched)
      << "the round ended " << round.end << " after " << round.frames << " frames";
  EXPECT_LE(*round.parts_collected, *round.hatch_armed);
  EXPECT_LT(*round.hatch_armed, *round.descent);
  EXPECT_LT(*round.descent, *round.launched);
  EXPECT_FALSE(round.bear);
  EXPECT_EQ(round.rocket_frames, 119u);
  EXPECT_EQ(round.frames - *round.launched, 118u);
  EXPECT_EQ(round.end, "launch");
}

// With the launch site shown the hatch lies open from the start, and a vantor that walks onto it
// before the parts are in the briefcase climbs down to the bear.
TEST(WholeRound, AClimberWithoutThePartsMeetsTheBear) {
  const Phases round = play_round(2, 6, true, 1'000);
  ASSERT_TRUE(round.descent && round.bear) << "the round ended " << round.end << " after " << round.frames << " frames";
  EXPECT_LT(*round.descent, *round.bear);
  EXPECT_FALSE(round.parts_collected && *round.parts_collected <= *round.descent);
  EXPECT_FALSE(round.launched);
}

}  // namespace
}  // namespace nivolt
