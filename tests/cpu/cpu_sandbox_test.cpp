// Two computer players on the sandbox island: the same round twice gives the same game, and
// both vantors visibly play it.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <set>
#include <string>
#include <vector>

#include "cpu/attach.hpp"
#include "engine/round.hpp"
#include "engine/state_line.hpp"
#include "test_support/sandbox_game.hpp"

namespace nivolt {
namespace {

constexpr int game_frames = 3000;

RoundState computer_round(std::uint64_t island, std::uint32_t seed) {
  RoundSetup setup;
  setup.island = island;
  setup.players = 2;
  setup.seed = seed;
  setup.cpu1 = true;
  setup.cpu2 = true;
  setup.ticks_given = true;
  setup.ticks_per_frame = 1;
  auto state = set_up_round(sandbox_exe(), setup);
  EXPECT_TRUE(state) << state.error();
  if (!state) return {};
  attach_computer_players(*state);
  return std::move(*state);
}

struct Played {
  std::vector<std::string> lines;
  std::array<std::set<std::uint16_t>, 2> screens;
  std::array<std::set<std::uint16_t>, 2> actions;
  std::set<std::size_t> behaviours;  // intents that were ever running
  RoundState end;
};

Played play(std::uint64_t island, std::uint32_t seed) {
  Played played;
  RoundState state = computer_round(island, seed);
  for (int frame = 0; frame < game_frames && state.phase == Phase::playing; ++frame) {
    tick(state, TickKeys{});
    played.lines.push_back(state_line(state, false));
    for (std::size_t i = 0; i < 2; ++i) {
      played.screens[i].insert(state.vantors[i].screen);
      const auto& report = state.computer_reports[i];
      if (!report) continue;
      played.actions[i].insert(report->action);
      for (std::size_t k = 0; k < report->intents.size(); ++k) {
        if (report->intents[k] != 0) played.behaviours.insert(k);
      }
    }
  }
  played.end = std::move(state);
  return played;
}

TEST(CpuSandbox, TwoComputerPlayersPlayTheSameGameTwice) {
  const Played first = play(1, 7);
  const Played second = play(1, 7);
  // Played to the last frame, or to the round's end.
  ASSERT_TRUE(first.lines.size() == static_cast<std::size_t>(game_frames) || first.end.phase == Phase::over)
      << first.lines.size() << " frames";
  EXPECT_EQ(first.lines, second.lines);
}

TEST(CpuSandbox, TwoComputerPlayersVisiblyPlay) {
  const Played played = play(1, 7);
  const RoundState& end = played.end;
  std::string counts;
  for (const std::uint32_t c : end.item_counts) counts += fmt::format("{} ", c);
  SCOPED_TRACE(fmt::format("counts {}frame {} end {} screens {} {} actions {} {}", counts, end.game_frame,
                           end_reason_name(end.end_reason), fmt::join(played.screens[0], ","),
                           fmt::join(played.screens[1], ","), fmt::join(played.actions[0], ","),
                           fmt::join(played.actions[1], ",")));
  EXPECT_GT(end.item_counts[count_picked_up], 0u);
  EXPECT_GT(end.item_counts[count_parts_in_briefcase], 0u);
  EXPECT_GT(played.screens[0].size(), 1u);
  EXPECT_GT(played.screens[1].size(), 1u);
  // Searching, laying a trap and fighting all happened; the map look need not, and the sandbox's
  // heat limit keeps the computer players from ever going to warm up.
  for (const std::size_t behaviour : {intent_trap_laying, intent_probe, intent_seek, intent_fight}) {
    EXPECT_TRUE(played.behaviours.contains(behaviour)) << "behaviour " << behaviour;
  }
}

}  // namespace
}  // namespace nivolt
