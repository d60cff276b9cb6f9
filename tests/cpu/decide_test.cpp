// Decisions of the computer player from hand-built views: the re-plan, what it does about the
// object underfoot, and each behaviour step by step.

#include "cpu/decide.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cpu/diagnostic_lines.hpp"
#include "cpu_fixture.hpp"

namespace nivolt {
namespace {

using namespace test;
using Intents = std::array<std::int16_t, 6>;

// A generator state whose next draws pass `wanted` in order.
std::uint32_t seed_drawing(const std::vector<std::function<bool(std::uint8_t)>>& wanted) {
  // The search has no upper limit, so a list of conditions that no generator state can meet would
  // hang the test instead of failing it. Keep the bands wide enough to be hit.
  for (std::uint32_t seed = 1;; ++seed) {
    // The draws advance a copy, so the seed handed back is the state before the first draw. A test
    // that passes it to decide gets the wanted draws from the start.
    std::uint32_t random = seed;
    bool all = true;
    // Once one condition fails, the short circuit stops both the check and the drawing for this
    // seed. That is harmless because the copy is thrown away and the seed is rejected.
    for (const auto& pass : wanted) all = all && pass(cpu_draw(random));
    if (all) return seed;
  }
}

// The expected intents are written by position: map look, trap laying, probe, seek, fight,
// warm-up. A nonzero entry is the step that behaviour has reached, so {0, 0, 0, 1, 0, 0} means
// seeking at step 1.
struct PlanCase {
  std::string name;
  std::function<void(CpuView&)> situation;
  std::uint16_t action;
  Intents intents;
  // 2 means the decision leaves the panel as it is, 0 asks for it to be closed and 1 for it to be
  // open. Cases that end in a fight therefore override this with 0.
  std::uint8_t trap_open = 2;
};

TEST(CpuDecide, ReplanChoosesThePlanFromTheTablesAndTheSituation) {
  // The index into the decision table starts from one of four bases: 0 when alone with time left,
  // 48 when engaged, 96 when the clock is low and 144 when both hold. Each case plants a plan at
  // the entry it expects to be read, so a wrong base shows up as a wrong action.
  const std::vector<PlanCase> cases = {
      {"alone, plenty of time: the table's plan", [](CpuView&) {}, 5, {0, 0, 0, 1, 0, 0}},
      {"a plan above 5 is taken as 5", [](CpuView& v) { v.decision_table[0] = 9; }, 5, {0, 0, 0, 1, 0, 0}},
      {"plan 0..1 means fight and closes the panel",
       [](CpuView& v) {
         v.visitors = {1, 0};
         v.decision_table[48] = 1;
       },
       1,
       {0, 0, 0, 0, 1, 0},
       0},
      {"engaged with the clock low reads from 144",
       [](CpuView& v) {
         v.visitors = {0, 1};
         v.clock = 60;
         v.decision_table[144] = 2;
       },
       2,
       {0, 0, 0, 1, 0, 0}},
      {"not engaged while the other is frozen",
       [](CpuView& v) {
         // A visitor alone would give base 48, or 144 with this clock. The freeze cancels the
         // engagement but not the low clock, which leaves 96.
         v.visitors = {1, 0};
         v.frozen[other] = 2;
         v.clock = 60;
         v.decision_table[96] = 3;
       },
       3,
       {0, 0, 0, 1, 0, 0}},
      {"not engaged in a busy pose",
       [](CpuView& v) {
         v.visitors = {1, 0};
         v.pose[own] = 26;
         v.decision_table[0] = 4;
       },
       4,
       {0, 0, 0, 1, 0, 0}},
      {"own part and the other's part with two parts in",
       [](CpuView& v) {
         v.mask = 0x400 | 0x40 | 0x80;
         v.carried = {9, 10};  // other term 4, own term 1, base 16
         v.decision_table[21] = 0;
       },
       0,
       {0, 0, 0, 0, 1, 0},
       0},
      {"in deep water a fight becomes a chase",
       [](CpuView& v) {
         // Ground 23 overrides the table only for a fight: plan 1 becomes 4, the chase, which runs
         // as seeking. The next case shows plan 3 passing through unchanged.
         v.ground[own] = 23;
         v.decision_table[0] = 1;
       },
       4,
       {0, 0, 0, 1, 0, 0}},
      {"in deep water another plan stands",
       [](CpuView& v) {
         v.ground[own] = 23;
         v.decision_table[0] = 3;
       },
       3,
       {0, 0, 0, 1, 0, 0}},
      {"too cold: warm up", [](CpuView& v) { v.heat[own] = 44; }, 6, {0, 0, 0, 0, 0, 1}},
      {"too cold with two parts in and the briefcase owned: get the parts",
       [](CpuView& v) {
         // Heat counts toward cold: 44 is already enough to send the player to a fire, and the
         // warm-up ends at a low value such as 3. Here 50 would do the same, but two parts in the
         // mask and an owned briefcase outweigh it.
         v.heat[own] = 50;
         v.mask = 0x400 | 0x40 | 0x200;
         v.briefcase_owned[own] = 1;
       },
       5,
       {0, 0, 0, 1, 0, 0}},
      {"too cold and someone carries the briefcase: warm up",
       [](CpuView& v) {
         v.heat[own] = 50;
         v.mask = 0x400 | 0x40 | 0x200;
         v.briefcase_owned[own] = 1;
         // This is the one difference from the case before. With the briefcase in someone's hands
         // the exception no longer holds, and the cold decides again.
         v.carried[other] = 12;
       },
       6,
       {0, 0, 0, 0, 0, 1}},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    CpuView view = quiet_view();
    view.level_words = {};  // no passages: the seek step draws nothing either way
    c.situation(view);
    CpuPlayer cpu = idle_player();
    // A generator that never lets the trap-laying draw pass.
    std::uint32_t random = seed_drawing({[](std::uint8_t r) { return r < 120; }});
    const ComputerDecision out = decide(cpu, view, random);
    EXPECT_EQ(cpu.action, c.action);
    EXPECT_EQ(cpu.intents, c.intents);
    EXPECT_EQ(out.trap_open, c.trap_open);
    EXPECT_EQ(out.report.action, c.action);
    // A fight is left out because it sets the countdown to 1 rather than 10, which makes the next
    // decision plan afresh. The fight test below checks that value.
    if (c.intents[intent_fight] == 0) {
      EXPECT_EQ(cpu.countdown, 10);
    }
  }
}

// This reaches the highest index the terms can build. A carried part counts 1 and the briefcase 3,
// and the other's value is multiplied by four, so two briefcases give 3 + 12 on top of 144 for
// engaged with a low clock and 32 for the parts in the mask.
TEST(CpuDecide, TheDecisionTableIsNeverReadPastItsEnd) {
  CpuView view = quiet_view();
  view.visitors = {1, 1};
  view.clock = 10;
  view.mask = 0x400 | 0x2C0;
  view.carried = {12, 12};  // 144 + 32, own term 3, other term 12: 191
  // Entry 191 alone holds 1, so an index that is off by even one place yields plan 5 and seeking
  // instead of a fight.
  view.decision_table.fill(5);
  view.decision_table[191] = 1;
  CpuPlayer cpu = idle_player();
  std::uint32_t random = 1;
  decide(cpu, view, random);
  EXPECT_EQ(cpu.action, 1);
  EXPECT_EQ(cpu.intents[intent_fight], 1);
}

TEST(CpuDecide, AFrozenOrAnimatingVantorGetsNoKeysAndKeepsItsState) {
  for (const bool frozen : {false, true}) {
    CpuView view = quiet_view();
    if (frozen) {
      view.frozen[own] = 1;
    } else {
      view.anim[own] = 1;
    }
    CpuPlayer cpu = player_in(intent_fight, 1);
    // A nonzero cooldown makes the comparison below stricter: it would drop to 6 if the decision
    // counted time before noticing that the vantor cannot act.
    cpu.cooldown = 7;
    const CpuPlayer before = cpu;
    std::uint32_t random = 0x1234;
    const ComputerDecision out = decide(cpu, view, random);
    EXPECT_EQ(cpu, before);
    EXPECT_EQ(out.keys, VantorKeys{});
    // These are the neutral values of a decision: 2 for panel and stash, 0 for the cursor request.
    // Together with the empty keys they mean that nothing is asked of the game.
    EXPECT_EQ(out.trap_open, 2);
    EXPECT_EQ(out.stash_pending, 2);
    EXPECT_EQ(out.set_cursor, 0);
    EXPECT_EQ(random, 0x1234u);
  }
}

// The number of draws is part of the behaviour, not a detail. One draw more or less shifts the
// generator, and later decisions made from the same seed come out differently.
TEST(CpuDecide, DrawsAreCountedExactly) {
  // Fighting draws nothing: two decisions leave the generator as it was.
  CpuView view = quiet_view();
  view.visitors = {1, 0};
  view.decision_table[48] = 0;
  CpuPlayer cpu = idle_player();
  std::uint32_t random = 0xBEEF;
  decide(cpu, view, random);
  // The second call matters because a fight leaves the countdown at 1. It therefore plans again,
  // and this shows that neither the re-plan nor the fight touches the generator.
  decide(cpu, view, random);
  EXPECT_EQ(cpu.intents[intent_fight], 1);
  EXPECT_EQ(random, 0xBEEFu);

  // Seeking without a passage: trap draw passes (>= 120), second passes (>= tA), third
  // chooses the map (< 80): three draws, then a map look that draws nothing.
  CpuView quiet = quiet_view();
  quiet.level_words = {};
  quiet.cursor[own] = 0;
  const std::uint32_t seed =
      seed_drawing({[](std::uint8_t r) { return r >= 120; }, [](std::uint8_t r) { return r >= 8; },
                    [](std::uint8_t r) { return r < 80; }});
  CpuPlayer seeker = idle_player();
  random = seed;
  const ComputerDecision out = decide(seeker, quiet, random);
  EXPECT_EQ(random, after_steps(seed, 3));
  // The map look starts within the same decision that chooses it. The cursor stands at 0 and the
  // map is at 12, so the step asks for the cursor to be moved and goes to 5. With the cursor
  // already there it would press fire and go to 6.
  EXPECT_EQ(seeker.intents, (Intents{5, 0, 0, 0, 0, 0}));
  EXPECT_EQ(out.set_cursor, 1);
  EXPECT_EQ(out.cursor, 12);
}

// The limit is applied twice: when the player is created, where 7 becomes 4, and again when a
// threshold is looked up. The second one matters because the field can be overwritten after
// creation, as the 900 below does.
TEST(CpuDecide, WithDifficultySevenTheTablesAreReadAtFour) {
  const CpuPlayer cpu = new_computer_player(1, 7);
  EXPECT_EQ(cpu.difficulty, 4);
  const CpuView view = quiet_view();
  EXPECT_EQ(threshold_a(cpu, view), 128);
  EXPECT_EQ(threshold_b(cpu, view), 56);
  CpuPlayer corrupt = cpu;
  corrupt.difficulty = 900;  // as a dump may hold: still the last entry
  EXPECT_EQ(threshold_b(corrupt, view), 56);
}

// The cell byte combines an object number in its low bits with flags: 0x20 and 0x40 are marks, and
// 0x80 is a mound. For example 0x20 | 3 is item 3 carrying a mark, which counts as the vantor's
// own only if it equals its trap_mark.
struct UnderfootCase {
  std::string name;
  std::uint8_t cell;
  std::function<void(CpuView&)> situation;
  std::uint32_t seed;  // the generator when a draw matters
  Intents intents;     // after the decision (the behaviour then runs one step)
  // 0 means the case makes no claim about the slot, and the loop then skips that check.
  std::uint16_t slot = 0;
};

TEST(CpuDecide, SeekingLooksAtWhatLiesUnderfoot) {
  // A seed whose first draw is 255 or near it, and one whose first draw is tiny.
  const std::uint32_t high =
      seed_drawing({[](std::uint8_t r) { return r >= 250; }, [](std::uint8_t r) { return r < 120; }});
  const std::uint32_t low =
      seed_drawing({[](std::uint8_t r) { return r < 8; }, [](std::uint8_t r) { return r < 120; }});
  // The seed is picked to work against the expected result wherever luck should not matter. The
  // marked briefcase is taken on a low draw that leaves a marked item lying, and the vantor's own
  // mark is left on a high draw that would have taken someone else's. Expected steps are already
  // one on: a probe begun here has pressed search and stands at 3, and trap laying stands at 11.
  const std::vector<UnderfootCase> cases = {
      {"the briefcase, marked: taken", 0x20 | 12, [](CpuView&) {}, low, {0, 0, 3, 0, 0, 0}},
      {"someone else's mark, lucky draw: taken", 0x20 | 3, [](CpuView&) {}, high, {0, 0, 3, 0, 0, 0}},
      {"someone else's mark, unlucky draw: left", 0x20 | 3, [](CpuView&) {}, low, {0, 0, 0, 1, 0, 0}},
      {"its own mark: left", 0x40 | 3, [](CpuView& v) { v.trap_mark[own] = 0x40; }, high, {0, 0, 0, 1, 0, 0}},
      {"a mound: dug up", 0x80 | 9, [](CpuView&) {}, low, {0, 0, 3, 0, 0, 0}},
      {"an item the table always wants", 3, [](CpuView& v) { v.item_table[3] = -1; }, low, {0, 0, 3, 0, 0, 0}},
      {"an item for a kit that lacks it", 3, [](CpuView& v) { v.item_table[3] = 0x2; }, low, {0, 0, 3, 0, 0, 0}},
      {"an item the kit has", 3, [](CpuView& v) { v.item_table[3] = 0x100; }, low, {0, 0, 0, 1, 0, 0}},
      {"dynamite while the kit has room", 8, [](CpuView& v) { v.item_table[8] = 6; }, low, {0, 0, 3, 0, 0, 0}},
      {"dynamite with fifteen sticks",
       8,
       [](CpuView& v) {
         // The table value is the same as in the case before, where the dynamite is taken. Only
         // the fifteen sticks turn it down, so the count is checked as well as the table.
         v.item_table[8] = 6;
         v.dynamite[own] = 15;
       },
       low,
       {0, 0, 0, 1, 0, 0}},
      {"a dull item and dynamite in the kit: booby-trapped",
       3,
       [](CpuView& v) { v.kit[own] |= 0x20; },
       high,
       {0, 11, 0, 0, 0, 0},
       10},
      {"a dull item, no dynamite: left", 3, [](CpuView&) {}, high, {0, 0, 0, 1, 0, 0}},
      {"a trap: taken with the briefcase in hand",
       14,
       [](CpuView& v) { v.carried[own] = 12; },
       low,
       {0, 0, 3, 0, 0, 0}},
      {"a part the table ignores, briefcase owned: left",
       10,
       [](CpuView& v) {
         // Dynamite in the kit and a high draw are what get a dull item booby-trapped above. The
         // case keeps both to show that a part is left alone even then.
         v.kit[own] |= 0x20;
         v.briefcase_owned[own] = 1;
       },
       high,
       {0, 0, 0, 1, 0, 0}},
      {"held: nothing is examined", 0x80 | 9, [](CpuView&) {}, low, {0, 0, 0, 1, 0, 0}},
  };
  for (const UnderfootCase& c : cases) {
    SCOPED_TRACE(c.name);
    CpuView view = quiet_view();
    view.level_words = {};
    view.cell[own] = c.cell;
    c.situation(view);
    CpuPlayer cpu = player_in(intent_seek, 1);
    cpu.cooldown = 5;  // no trap laying on the way
    // The hold is driven by the case name, so a case renamed to or from the prefix "held" changes
    // what is tested.
    if (c.name.starts_with("held")) cpu.hold = 1;
    std::uint32_t random = c.seed;
    decide(cpu, view, random);
    EXPECT_EQ(cpu.intents, c.intents);
    // With a hold the object underfoot is not looked at, so there is no promise that found takes
    // the cell's value.
    if (!c.name.starts_with("held")) {
      EXPECT_EQ(cpu.found, c.cell);
    }
    if (c.slot != 0) {
      EXPECT_EQ(cpu.slot, c.slot);
    }
  }
}

// Item 3 is neither empty hands nor the briefcase, so the decision asks for it to be put away and
// drops the seek intent. It returns before any draw, which the unchanged generator confirms.
TEST(CpuDecide, SeekingWithSomethingElseInHandPutsItAwayFirst) {
  CpuView view = quiet_view();
  view.carried[own] = 3;
  CpuPlayer cpu = player_in(intent_seek, 1);
  std::uint32_t random = 5;
  const ComputerDecision out = decide(cpu, view, random);
  EXPECT_EQ(out.stash_pending, 1);
  EXPECT_EQ(cpu.intents, (Intents{}));
  EXPECT_EQ(random, 5u);
}

// Slots are twice the bit number of the kit: slot 2 is bit 0x2, slot 4 is bit 0x4 and slot 10 is
// bit 0x20. The slot is chosen by the draw first and checked against the kit afterwards, so the
// last case keeps slot 2 although it goes on seeking.
TEST(CpuDecide, LayingATrapOnTheWayPicksASlotTheKitCanFill) {
  struct Case {
    std::string name;
    std::uint8_t pick;  // the fourth draw chooses the slot
    std::uint16_t kit;
    Intents intents;
    std::uint16_t slot;
  };
  const std::vector<Case> cases = {
      {"bucket", 10, 0x4, {0, 11, 0, 0, 0, 0}, 4},
      {"saw", 100, 0x2, {0, 11, 0, 0, 0, 0}, 2},
      {"dynamite", 200, 0x20, {0, 11, 0, 0, 0, 0}, 10},
      {"no saw in the kit: seek on", 100, 0x4, {0, 0, 0, 1, 0, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CpuView view = quiet_view();
    view.level_words = {};
    view.kit[own] = c.kit;
    view.cell[own] = 0;
    // The pick only names a band and is not the exact draw. With 100 any fourth draw from 80 to
    // 159 will do, which selects slot 2; lower draws select 4 and higher ones 10.
    const auto band = [&](std::uint8_t r) {
      return c.pick < 80 ? r < 80 : c.pick < 160 ? r >= 80 && r < 160 : r >= 160;
    };
    // The first three conditions steer past the other outcomes: 120 or more lets the trap laying
    // through, the second passes the threshold, and 80 or more avoids the map look. Only then does
    // the fourth draw choose a slot.
    std::uint32_t random = seed_drawing({[](std::uint8_t r) { return r >= 120; }, [](std::uint8_t r) { return r >= 8; },
                                         [](std::uint8_t r) { return r >= 80; }, band});
    CpuPlayer cpu = player_in(intent_seek, 1);
    decide(cpu, view, random);
    EXPECT_EQ(cpu.intents, c.intents);
    EXPECT_EQ(cpu.slot, c.slot);
  }
}

// A smaller y lies further back, so up closes in on an opponent at 36 and down on one at 52. While
// level the fight stays at step 1; a step that only closes the distance ends the intent.
TEST(CpuDecide, FightThrowsWhenLevelAndClosesInOtherwise) {
  struct Case {
    std::string name;
    std::function<void(CpuView&)> situation;
    std::string keys;
    // True when the sixth key is expected along with the direction, which together make the throw.
    // It has its own field because the five letters stand for up, down, left, right and fire only.
    bool sixth;
    std::int16_t fight_after;
  };
  const std::vector<Case> cases = {
      {"level, other to the left: throw left", [](CpuView&) {}, "--L--", true, 1},
      {"level, other to the right: throw right", [](CpuView& v) { v.x[other] = 200; }, "---R-", true, 1},
      {"level on slush: step left", [](CpuView& v) { v.ground[own] = 2; }, "--L--", false, 1},
      {"other behind: up", [](CpuView& v) { v.y[other] = 36; }, "U----", false, 0},
      {"other in front: down", [](CpuView& v) { v.y[other] = 52; }, "-D---", false, 0},
      {"other behind, on a door area: sideways",
       [](CpuView& v) {
         v.y[other] = 36;
         v.ground[own] = 48;
       },
       "--L--", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CpuView view = quiet_view();
    c.situation(view);
    CpuPlayer cpu = player_in(intent_fight, 1, 1);
    std::uint32_t random = 3;
    const ComputerDecision out = decide(cpu, view, random);
    EXPECT_EQ(key_letters(out.keys), c.keys);
    EXPECT_EQ(out.keys[key_sixth], c.sixth);
    EXPECT_EQ(cpu.intents[intent_fight], c.fight_after);
    // With 1 left, the next decision counts down to 0 and plans again, so a fight is reconsidered
    // every time.
    EXPECT_EQ(cpu.countdown, 1);
  }
}

// The defaults describe a step that asks for nothing beyond its keys. The cases fill the fields by
// position, so a tail of 2, 0, 1, 20 reads as panel untouched, cursor untouched, stash now,
// cooldown 20.
struct StepCase {
  std::string name;
  std::int16_t step;
  std::function<void(CpuView&, CpuPlayer&)> situation;
  std::int16_t step_after;
  std::string keys;
  std::uint8_t trap_open = 2;
  std::uint16_t set_cursor = 0;
  std::uint8_t stash_now = 0;
  std::int16_t cooldown = 0;
};

void run_steps(CpuIntent intent, const std::vector<StepCase>& cases) {
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    CpuView view = quiet_view();
    CpuPlayer cpu = player_in(intent, c.step);
    // Slot 4 is set before the situation runs, so a case can replace it. It is also the value the
    // cursor must have in the trap-laying cases to count as already there.
    cpu.slot = 4;
    c.situation(view, cpu);
    std::uint32_t random = 9;
    const ComputerDecision out = decide(cpu, view, random);
    EXPECT_EQ(cpu.intents[intent], c.step_after);
    EXPECT_EQ(key_letters(out.keys), c.keys);
    EXPECT_EQ(out.trap_open, c.trap_open);
    EXPECT_EQ(out.set_cursor, c.set_cursor);
    EXPECT_EQ(out.stash_now, c.stash_now);
    EXPECT_EQ(cpu.cooldown, c.cooldown);
    // The countdown stands at 10 after these steps, so a re-plan does not cut into a sequence that
    // works through the panel. The generator check next to it shows that the steps draw nothing.
    EXPECT_EQ(cpu.countdown, 10);
    EXPECT_EQ(random, 9u);
  }
}

TEST(CpuDecide, MapLookSteps) {
  auto nothing = [](CpuView&, CpuPlayer&) {};
  // Steps 1 to 4 look for free ground, stepping right while an object lies underfoot, and step 4
  // opens the panel regardless. The look itself then just counts up to 29, where fire ends it.
  // Both finishing and giving up leave a cooldown of 20.
  run_steps(intent_map_look,
            {
                {"full hands: put away", 1, [](CpuView& v, CpuPlayer&) { v.carried[own] = 3; }, 2, "-----", 2, 0, 1},
                {"full hands, nowhere to put: give up", 1,
                 [](CpuView& v, CpuPlayer&) {
                   v.carried[own] = 3;
                   v.can_put_away[own] = 0;
                 },
                 0, "-----", 2, 0, 1, 20},
                {"on an object: step right", 1, [](CpuView& v, CpuPlayer&) { v.cell[own] = 3; }, 2, "---R-"},
                {"free ground: open the panel on the map", 1, nothing, 6, "----F", 1},
                {"still on an object", 3, [](CpuView& v, CpuPlayer&) { v.cell[own] = 3; }, 4, "---R-"},
                {"fourth step: open anyway", 4,
                 [](CpuView& v, CpuPlayer&) {
                   // The cell is still occupied, but this is the last try. The cursor at 2 is not
                   // on the map, so the step requests the move and goes to 5 without pressing
                   // fire.
                   v.cell[own] = 3;
                   v.cursor[own] = 2;
                 },
                 5, "-----", 1, 1},
                {"looking", 10, nothing, 11, "-----"},
                {"done looking", 29, nothing, 0, "----F", 2, 0, 0, 20},
            });
}

TEST(CpuDecide, TrapLayingSteps) {
  auto nothing = [](CpuView&, CpuPlayer&) {};
  // Unlike the map look, trap laying gives up at step 4 when the ground is still occupied.
  // Otherwise it goes to 11 while the cursor has to move, to 12 once the choice is made, waits,
  // places with up and fire at 14 and ends at 15.
  run_steps(
      intent_trap_laying,
      {
          {"on an object: step right", 1, [](CpuView& v, CpuPlayer&) { v.cell[own] = 3; }, 2, "---R-"},
          {"no free ground after three steps: give up", 4, [](CpuView& v, CpuPlayer&) { v.cell[own] = 3; }, 0, "-----",
           2, 0, 0, 20},
          {"free ground: move the cursor", 2, nothing, 11, "-----", 1, 1},
          {"cursor there: choose", 2, [](CpuView& v, CpuPlayer&) { v.cursor[own] = 4; }, 12, "----F", 1},
          {"straight to the panel", 1,
           [](CpuView& v, CpuPlayer& c) {
             // An occupied cell would normally cost a step to the right. The take_direct flag
             // skips that test, and with the cursor already on the slot step 1 goes straight to
             // 12.
             v.cell[own] = 3;
             v.cursor[own] = 4;
             c.take_direct = 1;
           },
           12, "----F", 1},
          {"no slot: walk the cursor", 11, [](CpuView&, CpuPlayer& c) { c.slot = 0; }, 11, "---R-", 1},
          {"waiting", 12, nothing, 13, "-----"},
          {"placing", 14, nothing, 15, "U---F"},
          {"done", 15, nothing, 0, "----F", 2, 0, 0, 20},
          {"done with a booby trap: no fire", 15, [](CpuView&, CpuPlayer& c) { c.slot = 10; }, 0, "-----", 2, 0, 0, 20},
      });
}

TEST(CpuDecide, ProbeSteps) {
  struct Case {
    std::string name;
    std::int16_t step;
    std::int16_t carried;
    std::int16_t after;
    bool fire;
    std::uint8_t stash_pending;
  };
  // -1 stands for empty hands, and the briefcase, 12, does not hinder a search either. Any other
  // item gets one chance to be put away: step 1 asks for it, and step 2 gives up if it is still
  // held.
  const std::vector<Case> cases = {
      {"empty hands: search", 1, -1, 3, true, 2},
      {"briefcase in hand: search", 1, 12, 3, true, 2},
      {"other item: put it away first", 1, 5, 2, false, 1},
      {"then search", 2, -1, 3, true, 2},
      {"still holding it: give up", 2, 5, 0, false, 2},
      {"wait", 3, -1, 4, false, 2},
      {"done", 4, -1, 0, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CpuView view = quiet_view();
    view.carried[own] = c.carried;
    CpuPlayer cpu = player_in(intent_probe, c.step);
    std::uint32_t random = 9;
    const ComputerDecision out = decide(cpu, view, random);
    EXPECT_EQ(cpu.intents[intent_probe], c.after);
    EXPECT_EQ(out.keys[key_fire], c.fire);
    EXPECT_EQ(out.stash_pending, c.stash_pending);
  }
}

// The panel is open in both halves. A probe has no use for it and asks for 0, closed, while a map
// look in progress must leave it alone or it would shut its own view.
TEST(CpuDecide, AnOpenPanelIsClosedWhenNoBehaviourUsesIt) {
  CpuView view = quiet_view();
  view.trap[own] = 1;
  CpuPlayer cpu = player_in(intent_probe, 3);
  std::uint32_t random = 9;
  EXPECT_EQ(decide(cpu, view, random).trap_open, 0);
  CpuPlayer looking = player_in(intent_map_look, 10);
  EXPECT_EQ(decide(looking, view, random).trap_open, 2);
}

// Both counters drop by one per decision. The probe does not renew the countdown, so 2 becomes 1
// and then 0, and the re-plan replaces the unfinished probe with seeking and starts again from 10.
TEST(CpuDecide, CooldownAndCountdownRunDown) {
  CpuView view = quiet_view();
  CpuPlayer cpu = player_in(intent_probe, 3);
  cpu.cooldown = 3;
  cpu.countdown = 2;
  std::uint32_t random = 9;
  decide(cpu, view, random);
  EXPECT_EQ(cpu.cooldown, 2);
  EXPECT_EQ(cpu.countdown, 1);
  decide(cpu, view, random);  // countdown reaches 0: re-plan
  EXPECT_EQ(cpu.countdown, 10);
  EXPECT_EQ(cpu.intents[intent_seek], 1);
}

}  // namespace
}  // namespace nivolt
