/*
 * Checks the selector panel as plain state, with no window. Start values are turned into a
 * SelectorState, and apply_key then changes it in place, one key name at a time. What an action
 * key does depends on cursor_zone, so the tests set the zone before pressing. Most checks compare
 * whole states, which also catches a change to a field that should have stayed put.
 */
#include "frontend/selector_state.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nivolt {
namespace {

TEST(SelectorState, StartsFromTheCommandLineValues) {
  struct Case {
    SelectorStart start;
    SelectorState expected;
  };
  // Too-large values are brought to the top of their range: island 9 becomes 6 and difficulty 7
  // becomes 4, while players 5 just means two players. An odd cursor value selects the zone one
  // below it, so 5 gives zone 4.
  const std::vector<Case> cases = {
      {{}, {}},
      {{.island = 9, .launch = 2, .players = 5, .difficulty = 7},
       {.island = 6, .launch_show = true, .two_players = true, .difficulty = 4}},
      {{.island = 3, .difficulty = 2}, {.island = 3, .difficulty = 2}},
      {{.cursor = 1}, {.cursor_zone = 0}},
      {{.cursor = 5}, {.cursor_zone = 4}},
      {{.cursor = 7}, {.cursor_zone = 6}},
      {{.cursor = 9}, {.cursor_zone = 8}},
      {{.cursor = 0x1'0000'0002}, {.cursor_zone = 8}},  // large values must not wrap into a small zone
      {{.cursor = 2, .go = true}, {.cursor_zone = 8, .started = true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(initial_selector_state(c.start), c.expected)
        << "island " << c.start.island << " cursor " << c.start.cursor << " go " << c.start.go;
  }
}

TEST(SelectorState, CursorMovesAcrossThePanel) {
  struct Case {
    std::uint8_t from;
    std::string key;
    std::uint8_t to;
  };
  // Zone 0 can be left but not re-entered: up from the lower zones stops at 2, and up on 2 stays
  // there.
  const std::vector<Case> cases = {
      {0, "up", 0},    {0, "down", 2},  {0, "left", 0},  {0, "right", 0},  // only down leaves the island
      {2, "up", 0},    {2, "down", 8},  {2, "left", 4},  {2, "right", 6}, {4, "up", 2},
      {4, "down", 8},  {4, "left", 4},  {4, "right", 6}, {6, "up", 2},    {6, "down", 8},
      {6, "left", 4},  {6, "right", 6}, {8, "up", 2},    {8, "down", 8},  {8, "left", 4},
      {8, "right", 6}, {2, "Up", 2},    {2, "f2", 2},    {2, "", 2},  // names are compared exactly
  };
  for (const Case& c : cases) {
    // The non-zero frame count shows that moving the cursor leaves the idle counter alone.
    SelectorState state{.panel_frames = 40, .cursor_zone = c.from};
    apply_key(state, c.key);
    EXPECT_EQ(state, (SelectorState{.panel_frames = 40, .cursor_zone = c.to}))
        << "zone " << int{c.from} << " key " << c.key;
  }
}

TEST(SelectorState, ActionKeysChangeTheHighlightedZone) {
  for (const char* key : {"return", "enter", "space"}) {
    // One state is carried through all the steps, starting in the default zone, which is the
    // island.
    SelectorState state{.island = 2, .difficulty = 1, .panel_frames = 40};

    apply_key(state, key);
    EXPECT_EQ(state.island, 3u) << key;

    state.cursor_zone = zone_launch;
    apply_key(state, key);
    EXPECT_TRUE(state.launch_show) << key;

    state.cursor_zone = zone_players;
    apply_key(state, key);
    EXPECT_TRUE(state.two_players) << key;
    EXPECT_EQ(state.panel_frames, 40u) << "only a difficulty change resets the idle counter";

    state.cursor_zone = zone_difficulty;
    apply_key(state, key);
    EXPECT_EQ(state.difficulty, 2u) << key;
    EXPECT_EQ(state.panel_frames, 0u) << key;

    state.cursor_zone = zone_go;
    apply_key(state, key);
    EXPECT_TRUE(state.started) << key;
    const SelectorState started = state;
    apply_key(state, key);
    EXPECT_EQ(state, started) << "a second press on GO! changes nothing";
  }
}

TEST(SelectorState, IslandAndDifficultyWrapAround) {
  SelectorState state{.island = 4, .difficulty = 3};
  // There are seven islands, 0 to 6, so seven presses from 4 pass through 0 and come back to 4.
  // Difficulty has five values, 0 to 4, and returns after five.
  for (int i = 0; i < 7; ++i) apply_key(state, "return");
  EXPECT_EQ(state.island, 4u);
  state.cursor_zone = zone_difficulty;
  for (int i = 0; i < 5; ++i) apply_key(state, "return");
  EXPECT_EQ(state.difficulty, 3u);

  state = {.island = 6, .difficulty = 4, .cursor_zone = zone_island};
  apply_key(state, "return");
  EXPECT_EQ(state.island, 0u);
}

// Zones have even numbers, so an action on an odd one must leave the entire state unchanged.
TEST(SelectorState, ActionOnAnOddZoneDoesNothing) {
  for (std::uint8_t zone : {1, 3, 5, 7, 9}) {
    const SelectorState before{.cursor_zone = zone};
    SelectorState state = before;
    apply_key(state, "return");
    EXPECT_EQ(state, before) << int{zone};
  }
}

}  // namespace
}  // namespace nivolt
