// The route step, the seek targets and the warm-up walk, from hand-built views.

#include "cpu/route_step.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "cpu/targets.hpp"
#include "cpu_fixture.hpp"

namespace nivolt {
namespace {

using namespace test;

// The four flags stand for up, down, left and right in that order, and the expected keys below
// rely on it.
constexpr Directions up{true, false, false, false};
constexpr Directions down{false, true, false, false};
constexpr Directions left{false, false, true, false};
constexpr Directions right{false, false, false, true};
constexpr Directions none{};

std::uint32_t seed_whose_first_draw(const std::function<bool(std::uint8_t)>& wanted) {
  // As with the longer search in the decision tests, the loop ends only when some seed fits, so
  // the condition must be one that a byte can meet.
  for (std::uint32_t seed = 1;; ++seed) {
    std::uint32_t random = seed;
    if (wanted(cpu_draw(random))) return seed;
  }
}

// The two seeds sit on either side of the limit of 240 used for hazards: a first draw under 8
// makes the player dodge, one over 240 lets it walk on.
const std::uint32_t draws_low = seed_whose_first_draw([](std::uint8_t r) { return r < 8; });
const std::uint32_t draws_high = seed_whose_first_draw([](std::uint8_t r) { return r > 240; });

struct RouteCase {
  std::string name;
  std::function<void(CpuView&, CpuPlayer&)> situation;
  std::uint16_t screen;  // the target
  std::int32_t col;
  std::int32_t row;
  std::uint32_t seed;
  Directions keys;
  // The exact number of generator steps the call may take. 0 is a real claim here: the keys must
  // have been chosen without consulting luck.
  int draws;
  std::uint16_t dodge_counter_after = 0;
};

TEST(CpuRouteStep, ChoosesTheKeysTowardTheTarget) {
  auto same = [](CpuView&, CpuPlayer&) {};
  // Unless a case changes it, the vantor stands on screen 2 in column 75, row 2, so that target
  // means it has arrived. Higher screen numbers lie upward, with the passage up to its left and
  // the passage down to its right. That is why a target on screen 6 gives left and one on screen 0
  // gives right.
  const std::vector<RouteCase> cases = {
      {"at the target: nothing, even with a hazard ahead",
       [](CpuView& v, CpuPlayer&) {
         v.cell_after[own] = 14;
         v.cell_before[own] = 14;
       },
       2, 75, 2, draws_low, none, 0},
      {"same screen, at the front: up", [](CpuView& v, CpuPlayer&) { v.y[own] = 58; }, 2, 10, 2, 1, up, 0},
      {"same screen, at the back: down", [](CpuView& v, CpuPlayer&) { v.y[own] = 36; }, 2, 10, 2, 1, down, 0},
      {"same screen, target right", same, 2, 90, 2, 1, right, 0},
      {"same screen, target left", same, 2, 10, 2, 1, left, 0},
      {"same screen, target behind", same, 2, 75, 1, 1, up, 0},
      {"same screen, target in front", same, 2, 75, 3, 1, down, 0},
      {"higher screen: to the passage up", same, 6, 0, 0, 1, left, 0},
      {"higher screen: in the passage up", [](CpuView& v, CpuPlayer&) { v.x[own] = passage_up_x; }, 6, 0, 0, 1, up, 0},
      {"higher screen: passage to the right", [](CpuView& v, CpuPlayer&) { v.x[own] = 20; }, 6, 0, 0, 1, right, 0},
      {"higher screen, no passage: up only", [](CpuView& v, CpuPlayer&) { v.level_words = {}; }, 6, 0, 0, 1, up, 0},
      {"higher screen, at the front: up", [](CpuView& v, CpuPlayer&) { v.y[own] = 58; }, 6, 0, 0, 1, up, 0},
      {"lower screen: to the passage down", same, 0, 0, 0, 1, right, 0},
      {"lower screen: in the passage down", [](CpuView& v, CpuPlayer&) { v.x[own] = passage_down_x; }, 0, 0, 0, 1, down,
       0},
      {"lower screen, no passage: down only", [](CpuView& v, CpuPlayer&) { v.level_words = {}; }, 0, 0, 0, 1, down, 0},
      {"lower screen, at the back: down", [](CpuView& v, CpuPlayer&) { v.y[own] = 36; }, 0, 0, 0, 1, down, 0},
      {"an unknown screen counts as lower", same, 0xFFFF, 0, 0, 1, right, 0},
      {"on wet snow: up whatever the target", [](CpuView& v, CpuPlayer&) { v.ground[own] = 22; }, 0, 0, 0, 1, up, 0},
      {"in deep water: up", [](CpuView& v, CpuPlayer&) { v.ground[own] = 23; }, 2, 10, 2, 1, up, 0},
      {"blocked at the back: toward y 44",
       [](CpuView& v, CpuPlayer&) {
         // Being blocked comes before the way to the target, which lies to the left here. The
         // player heads for y 44, so down from 40 and, in the next case, up from 50.
         v.blocked[own] = 1;
         v.y[own] = 40;
       },
       2, 10, 2, 1, down, 0},
      {"blocked in front: toward y 44",
       [](CpuView& v, CpuPlayer&) {
         v.blocked[own] = 1;
         v.y[own] = 50;
         // The trap on the left would cost a draw and a dodge if hazards were looked at first. The
         // expected 0 draws show that the blocked rule is settled before that.
         v.cell_before[own] = 14;
       },
       2, 10, 2, draws_low, up, 0},
      {"on the way out: down", [](CpuView& v, CpuPlayer&) { v.ground[own] = 27; }, 2, 10, 2, 1, down, 0},
      {"on the arrival spot: down", [](CpuView& v, CpuPlayer&) { v.ground[own] = 28; }, 2, 90, 2, 1, down, 0},
      {"before a door: down", [](CpuView& v, CpuPlayer&) { v.ground[own] = 48; }, 2, 10, 2, 1, down, 0},
      {"rock on the left, unlucky: turn down", [](CpuView& v, CpuPlayer&) { v.ground[own] = 49; }, 2, 10, 2, draws_low,
       down, 1},
      {"rock on the left, lucky: on", [](CpuView& v, CpuPlayer&) { v.ground[own] = 51; }, 2, 10, 2, draws_high, left,
       1},
      {"rock on the right while going left: no draw", [](CpuView& v, CpuPlayer&) { v.ground[own] = 50; }, 2, 10, 2,
       draws_low, left, 0},
      {"rock on the right going right", [](CpuView& v, CpuPlayer&) { v.ground[own] = 52; }, 2, 90, 2, draws_low, down,
       1},
      {"ground above 52 is ignored", [](CpuView& v, CpuPlayer&) { v.ground[own] = 0xFFFF; }, 2, 10, 2, 1, left, 0},
      {"the hatch cover ahead: dodge", [](CpuView& v, CpuPlayer&) { v.cell_before[own] = 0x20 | 15; }, 2, 10, 2,
       draws_low, up, 1},
      {"the hatch cover ahead, over 240: walk on", [](CpuView& v, CpuPlayer&) { v.cell_after[own] = 21; }, 2, 90, 2,
       draws_high, right, 1},
      {"the hatch cover ahead while heading for it",
       [](CpuView& v, CpuPlayer& c) {
         // cell_before is the cell to the left and cell_after the one to the right, and the one in
         // the walking direction counts. Action 3 makes the hatch the goal, so its cover is no
         // longer an obstacle and no draw is spent on it.
         v.cell_before[own] = 15;
         c.action = 3;
       },
       2, 10, 2, draws_low, left, 0},
      {"a trap ahead: dodge and count it", [](CpuView& v, CpuPlayer&) { v.cell_before[own] = 14; }, 2, 10, 2, draws_low,
       up, 1, 4},
      {"a trap ahead, lucky: walk on", [](CpuView& v, CpuPlayer&) { v.cell_before[own] = 14; }, 2, 10, 2, draws_high,
       left, 1},
      {"an item ahead is no hazard", [](CpuView& v, CpuPlayer&) { v.cell_before[own] = 12; }, 2, 10, 2, draws_low, left,
       0},
      {"dodged enough: walk on without a draw",
       [](CpuView& v, CpuPlayer& c) {
         // The counter keeps a trap from holding the player up for good. Each dodge of a trap adds
         // 4, and above 60 the player walks on without a draw while the counter falls, here from
         // 61 to 60. At 60 it may dodge again, as the next case shows with 64. Dodging the hatch
         // cover does not count.
         v.cell_before[own] = 14;
         c.dodge_counter = 61;
       },
       2, 10, 2, draws_low, left, 0, 60},
      {"still dodging at 60",
       [](CpuView& v, CpuPlayer& c) {
         v.cell_before[own] = 14;
         c.dodge_counter = 60;
       },
       2, 10, 2, draws_low, up, 1, 64},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    CpuView view = quiet_view();
    CpuPlayer cpu = idle_player();
    c.situation(view, cpu);
    std::uint32_t random = c.seed;
    EXPECT_EQ(route_step(cpu, view, c.screen, c.col, c.row, random), c.keys);
    // Comparing the whole generator state catches a surplus draw even when its result did not
    // affect the keys.
    EXPECT_EQ(random, after_steps(c.seed, c.draws));
    EXPECT_EQ(cpu.dodge_counter, c.dodge_counter_after);
  }
}

TEST(CpuRouteStep, PassageSearchTakesTheHighestMatchingColumn) {
  CpuView view = quiet_view();
  // A row of the level table has twelve words and the row is half the screen number, so screen 2
  // is row 1. Word 24 in column 9 lies to the right of the existing passage up, and the search
  // must prefer it.
  view.level_words[1 * 12 + 9] = 24;
  const std::array<std::uint16_t, 2> up_words = {2, 24};
  // Column n becomes x = 26 n + 11: column 9 gives 245, and column 0 further down gives 11.
  EXPECT_EQ(passage_search(view, 2, up_words), 9 * 26 + 11);
  const std::array<std::uint16_t, 1> down_words = {10};
  EXPECT_EQ(passage_search(view, 2, down_words), passage_down_x);
  EXPECT_EQ(passage_search(view, 4, down_words), std::nullopt);
  view.level_words[9 * 12 + 0] = 10;
  // Screen 18 is row 9, where the word was just placed. Screen 20 and the unknown screen 0xFFFF
  // have no passage to offer and must come back empty, not with a column.
  EXPECT_EQ(passage_search(view, 18, down_words), 11);
  EXPECT_EQ(passage_search(view, 20, down_words), std::nullopt);
  EXPECT_EQ(passage_search(view, 0xFFFF, down_words), std::nullopt);
}

struct SeekCase {
  std::string name;
  std::uint16_t action;
  std::function<void(CpuView&)> situation;
  Directions keys;
};

TEST(CpuSeek, HeadsForTheTargetOfThePlan) {
  // The links give the places of things: 0 is the hatch, 1 is part 9, 3 is part 11 and 4 is the
  // briefcase, each with its screen, row and column. Plans 0 and 2 go for the hatch, 4 chases the
  // other vantor, and 5 collects the briefcase and then the parts.
  const std::vector<SeekCase> cases = {
      // Link 0, the hatch, lies on screen 4 (higher): the passage up is to the left.
      {"the hatch", 0, [](CpuView&) {}, left},
      {"the hatch on this screen: beside it", 2,
       [](CpuView& v) {
         // Without the briefcase the target is four columns to the right of the hatch, which is
         // where the vantor already stands, so no key is pressed. Carrying it in the next case
         // moves the target to column 71 itself, and the same position gives left.
         v.links[0] = {true, 2, 2, 71};
         v.col[own] = 75;  // 71 + 4
       },
       none},
      {"the hatch on this screen with the briefcase: onto it", 2,
       [](CpuView& v) {
         v.links[0] = {true, 2, 2, 71};
         v.col[own] = 75;
         v.carried[own] = 12;
       },
       left},
      {"the briefcase: link 4 on screen 6", 5, [](CpuView&) {}, left},
      {"the other holds the briefcase: chase it", 5,
       [](CpuView& v) {
         v.carried[other] = 12;
         v.col[other] = 90;
       },
       right},
      {"with the briefcase, part 11 on this screen first, even with part 9 missing", 5,
       [](CpuView& v) {
         // The kit lacks all three parts. Part 11 wins because it can be reached on this screen,
         // although part 9 comes earlier in the order.
         v.carried[own] = 12;
         v.kit[own] = 0x400;
         v.links[3] = {true, 2, 2, 10};
       },
       left},
      {"with the briefcase, a missing part elsewhere", 5,
       [](CpuView& v) {
         v.carried[own] = 12;
         // The one part bit left out of 0x2C0 is 0x40, which is part 9. Its link points to the
         // lower screen and so to the right. Part 11 is in the kit already; following its link to
         // screen 6 would have given left.
         v.kit[own] = 0x400 | 0x200 | 0x80;
         v.links[1] = {true, 0, 2, 10};  // part 9, on the lower screen 0
         v.links[3] = {true, 6, 2, 10};
       },
       right},
      {"with the briefcase and every part: chase", 5,
       [](CpuView& v) {
         v.carried[own] = 12;
         // With all of 0x2C0 in the kit no part is left to fetch, so the plan falls back to
         // chasing the other, who stands to the right in column 90.
         v.kit[own] = 0x400 | 0x2C0;
         v.col[other] = 90;
       },
       right},
      {"chase the other", 4, [](CpuView& v) { v.col[other] = 90; }, right},
      {"chase into an igloo: toward its screen", 4, [](CpuView& v) { v.screen[other] = 16; }, left},
      {"chase: wait at the door of the other's igloo", 4,
       [](CpuView& v) {
         // The igloo of a screen has that screen's number plus 10, so 12 belongs to screen 2,
         // where the vantor is. At the door, ground 48, it waits instead of going in. In the case
         // before, 16 belongs to screen 6, hence the way to the passage up.
         v.screen[other] = 12;
         v.ground[own] = 48;
       },
       none},
  };
  for (const SeekCase& c : cases) {
    SCOPED_TRACE(c.name);
    CpuView view = quiet_view();
    c.situation(view);
    // The third argument is the plan, which seek_step reads to pick its target. Calling it
    // directly leaves out the look at the object underfoot that decide makes while seeking.
    CpuPlayer cpu = player_in(intent_seek, 1, c.action);
    std::uint32_t random = 1;
    EXPECT_EQ(seek_step(cpu, view, random), c.keys);
  }
}

struct WarmCase {
  std::string name;
  std::int16_t step;
  std::function<void(CpuView&)> situation;
  Directions keys;
  std::int16_t step_after;
};

// The steps follow one visit: 1 finds a fire and walks to its igloo, 2 goes to the hot spot, 3
// warms up, 4 leaves and 5 finishes once outside. The ground number tells the steps where the
// vantor is.
TEST(CpuWarmUp, LeadsToTheFireAndBackOut) {
  // The igloo of screen 2 has its lit fire in column 7 (interior row 6).
  auto lit_here = [](CpuView& v) {
    // The same fire, word 22, is entered in two tables. level_words is indexed by the igloo's own
    // screen, 12 / 2 = 6, and interior_words by the screen outside, 2 / 2 = 1.
    v.level_words[6 * 12 + 7] = 22;
    v.interior_words[1 * 12 + 7] = 22;
  };
  const std::vector<WarmCase> cases = {
      {"on the briefcase: search instead", 1, [](CpuView& v) { v.cell[own] = 12; }, none, 0},
      {"no fire anywhere: wait", 1, [](CpuView&) {}, none, 1},
      {"a fire here: walk to its column", 1, lit_here, right, 1},
      {"on the doorstep: step 2", 1,
       [&](CpuView& v) {
         lit_here(v);
         v.ground[own] = 28;
       },
       none, 2},
      {"before the door: right", 1,
       [&](CpuView& v) {
         lit_here(v);
         v.ground[own] = 48;
       },
       right, 1},
      {"on the way out: down", 1,
       [&](CpuView& v) {
         lit_here(v);
         v.ground[own] = 27;
       },
       down, 1},
      {"the other warms here and there are two fires: go elsewhere", 1,
       [&](CpuView& v) {
         lit_here(v);
         // Row 3 of interior_words stands for screen 6, so the second fire lies upward and the way
         // to it leads left. Without it the player would walk right to the fire on this screen.
         v.interior_words[3 * 12 + 2] = 22;  // screen 6's igloo
         v.screen[other] = 12;
       },
       left, 1},  // to the passage up
      {"the only fire, the other there: go all the same", 1,
       [&](CpuView& v) {
         lit_here(v);
         // With a single fire there is nothing to switch to, so the other vantor's presence in the
         // igloo is ignored and the walk goes right as usual.
         v.fires = 1;
         v.screen[other] = 12;
       },
       right, 1},
      {"a fire on a lower screen", 1, [](CpuView& v) { v.interior_words[0 * 12 + 3] = 22; }, right, 1},
      {"walking to the hot spot", 2, [](CpuView&) {}, left, 2},
      {"on the hot spot", 2, [](CpuView& v) { v.ground[own] = 29; }, none, 3},
      {"warming", 3, [](CpuView& v) { v.heat[own] = 20; }, up, 3},
      {"warm", 3, [](CpuView& v) { v.heat[own] = 3; }, none, 4},
      {"leaving: right", 4, [](CpuView& v) { v.ground[own] = 12; }, right, 4},
      {"leaving: the way out", 4, [](CpuView& v) { v.ground[own] = 27; }, down, 4},
      {"out", 5, [](CpuView& v) { v.ground[own] = 0; }, none, 0},
  };
  for (const WarmCase& c : cases) {
    SCOPED_TRACE(c.name);
    CpuView view = quiet_view();
    // Ground 16 is the starting point for every case and is set before the situation, so a case
    // that depends on a special spot, such as 28 for the doorstep or 29 for the hot spot, replaces
    // it.
    view.ground[own] = 16;
    c.situation(view);
    CpuPlayer cpu = player_in(intent_warm_up, c.step, 6);
    std::uint32_t random = 1;
    EXPECT_EQ(warm_up_step(cpu, view, random), c.keys);
    EXPECT_EQ(cpu.intents[intent_warm_up], c.step_after);
    // The countdown stays at 10 through the whole visit, which keeps a re-plan from calling the
    // player away before it is warm.
    EXPECT_EQ(cpu.countdown, 10);
    // Standing on the briefcase ends the warm-up, and the probe intent starts at step 1 in its
    // place, so the search begins with a later decision.
    if (c.name.starts_with("on the briefcase")) {
      EXPECT_EQ(cpu.intents[intent_probe], 1);
    }
  }
}

}  // namespace
}  // namespace nivolt
