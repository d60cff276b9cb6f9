/*
 * Checks how a parsed command line becomes the RoundSetup that a round starts from. Argument lists
 * go through the real parse_options and then through round_setup_for_round_scene or, when a
 * selector choice is given as well, round_setup_from_selector, and the fields that come out are
 * compared. The expected values pin both steps together, so a failure here can come from the
 * parser or from the conversion.
 */
#include "app/round_setup_from_options.hpp"

#include <gtest/gtest.h>

namespace nivolt {
namespace {

// Calling error() on a result that holds a value is undefined, so the message is picked by a
// conditional. A refused list marks the test as failed but does not stop it: the caller goes on
// with default Options, and later mismatches may just follow from that.
Options parsed(std::vector<std::string> args) {
  std::string printed;
  auto options = parse_options(args, printed);
  EXPECT_TRUE(options) << (options ? "" : options.error());
  return options.value_or(Options{});
}

// With no option there is one player. The --players value is not a head count: 1 gives two
// players, and so does 7. A --cpu1 or --cpu2 brings in the second player by itself, even beside
// --players 0.
TEST(RoundSetupFromOptions, PlayersInTheRoundScene) {
  struct Case {
    std::vector<std::string> args;
    std::uint64_t players;
  };
  for (const Case& c : {Case{{}, 1}, Case{{"--players", "1"}, 2}, Case{{"--players", "7"}, 2}, Case{{"--cpu1"}, 2},
                        Case{{"--cpu2", "--players", "0"}, 2}}) {
    EXPECT_EQ(round_setup_for_round_scene(parsed(c.args), false).players, c.players) << testing::PrintToString(c.args);
  }
}

TEST(RoundSetupFromOptions, CarriesTheRoundOptions) {
  const RoundSetup setup = round_setup_for_round_scene(parsed({"--island",
                                                               "9",
                                                               "--difficulty",
                                                               "3",
                                                               "--launch",
                                                               "2",
                                                               "--seed",
                                                               "77",
                                                               "--obj-state",
                                                               "0x469",
                                                               "--clock",
                                                               "90",
                                                               "--heat2",
                                                               "70",
                                                               "--carry",
                                                               "12",
                                                               "--carry2-at",
                                                               "5:3",
                                                               "--start-x2",
                                                               "-4",
                                                               "--fps",
                                                               "20",
                                                               "--no-storm",
                                                               "--void-solid",
                                                               "--igloo-entry",
                                                               "key",
                                                               "--vantor-block",
                                                               "off",
                                                               "--no-items-ui",
                                                               "--no-visitor-draw",
                                                               "--visitor-eval-mover-only",
                                                               "--start-hatch",
                                                               "--parts"}),
                                                       true);
  // The island asked for was 9; the set-up holds 6 instead of passing the number through or
  // refusing it.
  EXPECT_EQ(setup.island, 6u);
  EXPECT_EQ(setup.difficulty, 3);
  EXPECT_TRUE(setup.launch_show);
  EXPECT_EQ(setup.seed, 77u);
  EXPECT_EQ(setup.obj_state, 0x469);
  EXPECT_EQ(setup.clock, 90);
  EXPECT_EQ(setup.heat2, 70) << "the engine clamps heat, not the set-up";
  EXPECT_EQ(setup.carry, 12);
  // Has to stop the test when it fails, since gifts[0] below would read past the end of an empty
  // list. The size of 1 also shows that --carry 12 adds no gift of its own; the one gift comes
  // from --carry2-at 5:3.
  ASSERT_EQ(setup.gifts.size(), 1u);
  EXPECT_EQ(setup.gifts[0], (Gift{true, 5, 3}));
  EXPECT_EQ(setup.start_x2, -4);
  EXPECT_TRUE(setup.ticks_given);
  // A second has 240 ticks, so 20 frames a second give 240 / 20 = 12 ticks a frame.
  EXPECT_EQ(setup.ticks_per_frame, 12u);
  // Mind the sense of the rules: --no-storm sets a field that is itself negative, while
  // --no-items-ui and --no-visitor-draw clear positive ones.
  EXPECT_TRUE(setup.rules.no_storm);
  EXPECT_TRUE(setup.rules.void_solid);
  EXPECT_EQ(setup.rules.igloo_entry, igloo_entry_key);
  EXPECT_FALSE(setup.rules.vantor_block);
  EXPECT_FALSE(setup.rules.items_ui);
  EXPECT_FALSE(setup.rules.visitor_draw);
  EXPECT_TRUE(setup.rules.visitor_eval_mover_only);
  EXPECT_TRUE(setup.start_hatch);
  EXPECT_TRUE(setup.parts);
  EXPECT_TRUE(setup.clock_seeding);
  EXPECT_FALSE(setup.pinned_dos_time);
}

TEST(RoundSetupFromOptions, TheSelectorsChoicesWinOverTheCommandLine) {
  // The command line and the choice disagree on the island, 2 against 4, which shows which one is
  // taken. SelectorChoice is filled by position, so reordering its members would silently change
  // what this test asks for.
  const RoundSetup setup = round_setup_from_selector(parsed({"--island", "2", "--players", "0", "--cpu1"}), true,
                                                     SelectorChoice{4, true, true, 2});
  EXPECT_EQ(setup.island, 4u);
  EXPECT_TRUE(setup.launch_show);
  EXPECT_EQ(setup.players, 2u);
  EXPECT_EQ(setup.difficulty, 2);
}

}  // namespace
}  // namespace nivolt
