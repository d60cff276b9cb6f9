// The computer player's view and kept state, read from a running round and from a dump.

#include "cpu/cpu_view.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "cpu/attach.hpp"
#include "cpu/decide.hpp"
#include "cpu/diagnostic_lines.hpp"
#include "cpu/dump_fixture.hpp"
#include "engine/round.hpp"
#include "engine/screen_change.hpp"
#include "engine/segment_image.hpp"
#include "test_support/sandbox_game.hpp"

namespace nivolt {
namespace {

// Only the second vantor, index 1, is played by the computer. If the set-up fails, the failure is
// recorded and an empty state comes back, so the calling test goes on with it.
RoundState sandbox_round(std::uint16_t difficulty = 0) {
  RoundSetup setup;
  setup.island = 1;
  setup.players = 2;
  setup.seed = 7;
  setup.cpu2 = true;
  setup.difficulty = difficulty;
  auto state = set_up_round(sandbox_exe(), setup);
  EXPECT_TRUE(state) << state.error();
  return state ? std::move(*state) : RoundState{};
}

// The expected values are worked out from the round's own state and from the table bytes rather
// than written down, so the test does not depend on where the sandbox places the vantors.
TEST(CpuView, OfARoundReadsTheVantorsTheTablesAndTheTargets) {
  RoundState state = sandbox_round();
  state.vantors[0].carried = 9;
  state.vantors[1].heat = 30;
  const CpuView view = view_of_round(state, 1);
  const ByteView tables = pristine(state);
  for (std::size_t i = 0; i < 2; ++i) {
    const VantorState& v = state.vantors[i];
    EXPECT_EQ(view.x[i], to_units(v.x));
    EXPECT_EQ(view.y[i], to_units(v.y));
    EXPECT_EQ(view.screen[i], v.screen);
    EXPECT_EQ(view.ground[i], terrain_at(state, v.screen, to_units(v.x), to_units(v.y)).value_or(0xFFFF));
    const ObjectSlot slot = current_slot(state, i);
    ASSERT_TRUE(slot.valid);
    // Row and column are the slot's distance from the start of its screen's band, split by 156
    // cells to a row. Row 2 and column 50 would stand for 2 * 156 + 50 = 362.
    const std::size_t band = *band_start(state.objects, v.screen);
    EXPECT_EQ(view.row[i] * 156 + view.col[i], static_cast<std::int32_t>(slot.offset - band));
    EXPECT_EQ(view.cell[i], state.objects[slot.offset]);
  }
  EXPECT_EQ(view.carried[0], 9);
  // Vantor 2 was given nothing to carry, and the view shows empty hands as -1 rather than 0.
  EXPECT_EQ(view.carried[1], -1);
  EXPECT_EQ(view.heat[1], 30);
  EXPECT_EQ(view.decision_table[0], tables[0x30AC]);
  // These tables hold 16-bit words, so entry 1 lies 2 bytes in and entry 11 lies 22 bytes in. The
  // decision table above is read as single bytes.
  EXPECT_EQ(view.threshold_b[1], *read_u16(tables, 0x31CB + 2));
  EXPECT_EQ(view.column_starts[11], *read_u16(tables, 0x25AE + 22));
  EXPECT_EQ(view.level_words[61], state.levels[61]);
  EXPECT_EQ(view.interior_words[1], state.levels[61]);
  EXPECT_EQ(view.links[0], (Link{true, state.locations[0].screen, state.locations[0].row, state.locations[0].entry}));
  // A location that is not present becomes an unused link with screen 0xFFFF, which cannot be
  // taken for screen 0. The view is built again because the first one was read before this change.
  state.locations[2].present = false;
  EXPECT_EQ(view_of_round(state, 1).links[2].screen, 0xFFFF);
  EXPECT_FALSE(view_of_round(state, 1).links[2].used);
}

// The same round seen by each vantor in turn: entries 1 and 2 trade places, as do 4 and 5, while
// entry 8 is the same for both.
TEST(CpuView, ItemTableSwapsTheOwnPlungerAndBucketForVantorOne) {
  const RoundState state = sandbox_round();
  const CpuView first = view_of_round(state, 0);
  const CpuView second = view_of_round(state, 1);
  EXPECT_EQ(first.item_table[1], second.item_table[2]);
  EXPECT_EQ(first.item_table[2], second.item_table[1]);
  EXPECT_EQ(first.item_table[4], second.item_table[5]);
  EXPECT_EQ(first.item_table[5], second.item_table[4]);
  EXPECT_EQ(first.item_table[8], second.item_table[8]);
}

// Screens from 10 up are indoors, where a vantor has no valid object slot. The view then falls
// back to row 2, to column 50 or 60 depending on the vantor, and to an empty cell.
TEST(CpuView, AVantorIndoorsHasTheDefaultPlace) {
  RoundState state = sandbox_round();
  state.vantors[0].screen = 12;
  state.vantors[1].screen = 14;
  const CpuView view = view_of_round(state, 1);
  EXPECT_EQ(view.row, (Pair<std::int16_t>{2, 2}));
  EXPECT_EQ(view.col, (Pair<std::int16_t>{50, 60}));
  EXPECT_EQ(view.cell, (Pair<std::uint8_t>{0, 0}));
}

// The round is written out as a segment image and read back by the dump reader. Fields are
// compared one by one, so a failure names the one that went astray.
TEST(CpuView, OfADumpAgreesWithTheRoundItWasTakenFrom) {
  const RoundState state = sandbox_round();
  const Bytes image = segment_image(state);
  const CpuView live = view_of_round(state, 1);
  const CpuView dumped = view_of_dump(image, state.image, 1);
  EXPECT_EQ(dumped.x, live.x);
  EXPECT_EQ(dumped.y, live.y);
  EXPECT_EQ(dumped.screen, live.screen);
  EXPECT_EQ(dumped.carried, live.carried);
  EXPECT_EQ(dumped.heat, live.heat);
  EXPECT_EQ(dumped.kit, live.kit);
  EXPECT_EQ(dumped.links, live.links);
  EXPECT_EQ(dumped.level_words, live.level_words);
  EXPECT_EQ(dumped.column_starts, live.column_starts);
  EXPECT_EQ(dumped.decision_table, live.decision_table);
  EXPECT_EQ(dumped.item_table, live.item_table);
  EXPECT_EQ(dumped.threshold_a, live.threshold_a);
  EXPECT_EQ(dumped.difficulty, live.difficulty);
  EXPECT_EQ(dumped.fires, live.fires);
}

TEST(CpuView, OfAHandBuiltDumpPrintsItsViewLine) {
  const test::CpuDump dump;
  const CpuView view = view_of_dump(dump.bytes, sandbox_exe(), 1);
  // Vantors are numbered from 1 in the printed line, so index 1 shows as view 2. An unused link
  // prints its screen 0xFFFF as 65535.
  EXPECT_EQ(view_line(view, 1),
            "view 2: anim 1 frozen 0 ground 48 cell 0x8c carried 12 x 120 y 44 screen 0 col 40 row 2 visitors [0, 1] "
            "sink [3, 0] mask 0x0440 clock 95 fires 2 kit 0x0501 heat 17 trap 1 cursor 12 latch 0 blocked 1 links "
            "[Link { used: true, screen: 4, row: 3, col: 80 }, Link { used: false, screen: 65535, row: 0, col: 0 }, "
            "Link { used: false, screen: 65535, row: 0, col: 0 }, Link { used: false, screen: 65535, row: 0, col: 0 "
            "}, Link { used: false, screen: 65535, row: 0, col: 0 }]");
  // The printed line leaves out the fields below, so they are checked on the view itself.
  EXPECT_EQ(view.difficulty, 3);
  EXPECT_EQ(view.cell_before[1], 0);
  EXPECT_EQ(view.trap_mark, (Pair<std::uint16_t>{0, 0}));  // the dump's own, not the game's table
  EXPECT_EQ(view.can_put_away, (Pair<std::uint8_t>{1, 1}));
  // Vantor 1's slot word is 0: outside any band, so the default place, but its cells are read.
  EXPECT_EQ(view.row[0], 2);
  EXPECT_EQ(view.col[0], 50);
}

TEST(CpuView, ComputerPlayerOfADump) {
  test::CpuDump dump;
  // The offsets stand in the order of `intents`, not by address. Each is the start of a pair of
  // words, one for each vantor, and adding 2 picks vantor 2's. The values 1 to 6 differ, so a
  // mixed-up order would show.
  const std::array<std::size_t, 6> intents_at = {0x2ECE, 0x2ED2, 0x2EDA, 0x2EC6, 0x2ED6, 0x2ECA};
  for (std::size_t k = 0; k < 6; ++k) dump.word(intents_at[k] + 2, static_cast<std::uint16_t>(k + 1));
  dump.word(0x3243, 7);
  dump.word(0x2F90, 3);
  dump.word(0x2F96 + 2, 4);
  dump.word(0x2F9C, 1);
  dump.word(0x2FA2, 15);
  // All bits set must come back as -1, since the cooldown is read as a signed word.
  dump.word(0x2F94, 0xFFFF);
  dump.word(0x2FA8, 0x8C);
  dump.word(0x2F88, 1);
  const CpuPlayer cpu = computer_player_of_dump(dump.bytes, 1);
  EXPECT_EQ(cpu.player, 1);
  EXPECT_EQ(cpu.intents, (std::array<std::int16_t, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(cpu.difficulty, 3);
  EXPECT_EQ(cpu.countdown, 7);
  EXPECT_EQ(cpu.action, 3);
  EXPECT_EQ(cpu.slot, 4);
  EXPECT_EQ(cpu.take_direct, 1);
  EXPECT_EQ(cpu.dodge_counter, 15);
  EXPECT_EQ(cpu.cooldown, -1);
  EXPECT_EQ(cpu.found, 0x8C);
  EXPECT_EQ(cpu.hold, 1);
  // Word 7 gives difficulty 3 and word 8 gives 4. Larger words stay at 4, and 0xFFFF does so too
  // instead of turning negative. The player and the view must agree on this.
  for (const auto& [word, difficulty] : {std::pair{7, 3}, std::pair{8, 4}, std::pair{14, 4}, std::pair{0xFFFF, 4}}) {
    dump.word(0x31BF, static_cast<std::uint16_t>(word));
    EXPECT_EQ(computer_player_of_dump(dump.bytes, 0).difficulty, difficulty) << word;
    EXPECT_EQ(view_of_dump(dump.bytes, sandbox_exe(), 0).difficulty, difficulty) << word;
  }
}

// The dump ends long before the offsets that are read. It is filled with 0xFF so that a byte taken
// from it by mistake would not pass for zero. Even the link's screen is 0 here, not the 0xFFFF of
// an unused link.
TEST(CpuView, ADumpTooShortReadsAsZeros) {
  const Bytes short_dump(100, 0xFF);
  const CpuView view = view_of_dump(short_dump, Bytes{}, 1);
  EXPECT_EQ(view.x[1], 0);
  EXPECT_EQ(view.decision_table[0], 0);
  EXPECT_EQ(view.links[0].screen, 0);
}

// The round asks for a computer player only at index 1, so index 0 stays empty. Its difficulty of
// 7 reaches the player as 4.
TEST(CpuAttach, EveryWantedVantorGetsAPlayerThatTravelsWithTheRound) {
  RoundState state = sandbox_round(7);
  attach_computer_players(state);
  EXPECT_FALSE(state.computer_players[0]);
  ASSERT_NE(attached_cpu_player(state, 1), nullptr);
  EXPECT_EQ(attached_cpu_player(state, 1)->difficulty, 4);
  EXPECT_EQ(attached_cpu_player(state, 1)->player, 1);

  for (int n = 0; n < 26 * 30; ++n) tick(state, TickKeys{});
  // The copy must carry a player of its own. If both rounds shared one, the alternating ticks
  // below would advance it twice per pass and the two games could drift apart.
  RoundState copy = state;
  ASSERT_EQ(*attached_cpu_player(copy, 1), *attached_cpu_player(state, 1));
  for (int n = 0; n < 26 * 30; ++n) {
    tick(state, TickKeys{});
    tick(copy, TickKeys{});
  }
  EXPECT_EQ(*attached_cpu_player(copy, 1), *attached_cpu_player(state, 1));
  EXPECT_EQ(copy.vantors, state.vantors);
  // Equal generator state shows that both rounds also drew the same random numbers.
  EXPECT_EQ(copy.xorshift_a, state.xorshift_a);
}

// The kept view of an attached player must decide as a view read afresh would, also after the
// vantor leaves every slot behind by walking into an igloo.
TEST(CpuAttach, TheKeptViewDecidesAsAFreshOneThroughAnIglooDoor) {
  RoundSetup setup;
  setup.island = 0;
  setup.seed = 3;
  setup.cpu1 = true;
  setup.ticks_given = true;
  setup.ticks_per_frame = 1;
  setup.start_screen = 0;
  setup.start_x = 5 * 26 + 20;  // in front of the igloo in column 5
  auto made = set_up_round(sandbox_exe(), setup);
  ASSERT_TRUE(made) << made.error();
  RoundState& state = *made;
  attach_computer_players(state);
  // Objects all around the vantor, so the view outdoors holds non-zero cells.
  const ObjectSlot slot = current_slot(state, 0);
  ASSERT_TRUE(slot.valid);
  // Indoors a fresh view has cell 0, so a kept view that still held these outdoor cells would
  // differ from it.
  for (std::size_t k = slot.offset - 1; k <= slot.offset + 1; ++k) state.objects[k] = 0x8C;

  struct Compared {
    int frames = 0;
    int indoors = 0;
    int differing = 0;
  };
  // The counters are shared because the hook is stored inside the round while the test reads them
  // from outside.
  auto compared = std::make_shared<Compared>();
  // Takes the place of the attached hook and wraps one of the same kind. It is mutable because
  // each call advances the kept player.
  state.computer_players[0] = [kept = CpuPlayerHook{new_computer_player(0, state.difficulty)}, compared](
                                  const RoundState& round, std::size_t vantor, std::uint32_t& random) mutable {
    // Player and random state are copied before the kept hook runs, since both ways of deciding
    // change them in place. The round itself follows only the kept decision.
    CpuPlayer fresh_cpu = kept.cpu;
    std::uint32_t fresh_random = random;
    const ComputerDecision fresh = decide(fresh_cpu, view_of_round(round, vantor), fresh_random);
    const ComputerDecision decision = kept(round, vantor, random);
    ++compared->frames;
    if (!current_slot(round, vantor).valid) ++compared->indoors;
    // The decision alone is not enough: a different player state or number of draws would only
    // show in a later frame.
    if (decision != fresh || kept.cpu != fresh_cpu || random != fresh_random) ++compared->differing;
    return decision;
  };

  // One frame outdoors comes first, so that the kept hook has already read the cells around the
  // vantor when it goes through the door.
  tick(state, TickKeys{});
  ASSERT_TRUE(enter_igloo_walking(state, 0, 5 * 26));
  ASSERT_GE(state.vantors[0].screen, 10);
  // Runs until the vantor is back on an outdoor screen, or for 200 frames at most.
  for (int frame = 0; frame < 200 && state.vantors[0].screen >= 10; ++frame) tick(state, TickKeys{});
  // Without a decision made indoors, zero differences would prove nothing about the door.
  EXPECT_GT(compared->indoors, 0);
  EXPECT_EQ(compared->differing, 0) << "of " << compared->frames << " decisions";
}

}  // namespace
}  // namespace nivolt
