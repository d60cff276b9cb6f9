/*
 * Builds complete rounds from an in-memory program image and checks the state that set_up_round
 * returns. Most cases patch words or bytes in the fixture's image, adjust a plain RoundSetup, run
 * the setup once and compare the result with values worked out by hand. Patches and setup fields
 * must therefore be in place before the call, because a returned state is not built again. Three
 * layers are kept apart in the checks: the image as given, the terrain copy that equals its data
 * segment, and the live objects and levels that the setup changes. Error paths, clamping, random
 * placement with its fallbacks, and repeatability are covered too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine_fixture.hpp"
#include "engine/round.hpp"
#include "originals/segment_layout.hpp"

namespace nivolt {
namespace {

using test::EngineFixture;
using test::plain_setup;

// Turns a failed setup into a non-fatal test failure carrying the error text, then returns an
// empty RoundState. The caller goes on with its checks on that empty state, so the first message
// to read is the setup error. Tests that expect an error or need the verbose argument call
// set_up_round directly.
RoundState set_up(EngineFixture& game, const RoundSetup& setup) {
  auto state = set_up_round(game.image, setup);
  if (!state) ADD_FAILURE() << state.error();
  return state ? std::move(*state) : RoundState{};
}

// The errors are provoked one after another on the same setup and image, so each step has to
// repair the previous fault before it can reach the next check.
TEST(SetUpRound, ReportsTheMessagesOfWorldAndMasks) {
  EngineFixture game;
  RoundSetup setup = plain_setup();
  // One byte less than the end of the data segment, which puts the length check at its exact edge.
  Bytes short_image(data_segment_offset + segment_size - 1, 0);
  EXPECT_EQ(set_up_round(short_image, setup).error(), "vantor.exe too short for a 64 KB data segment");

  // Islands count from zero here, so 7 is the first value beyond the valid 0..6.
  setup.island = 7;
  EXPECT_EQ(set_up_round(game.image, setup).error(), "island 7 out of range 0..6");

  setup.island = 1;
  // The pointer table has one word per island, so index 1 sits at +2, while the message counts
  // from one and says island 2. Offset 0xFF20 leaves only 0xE0 = 224 bytes before the end of the
  // segment, too few for a level table.
  game.word(0x72DC + 2, 0xFF20);
  EXPECT_EQ(set_up_round(game.image, setup).error(), "island 2's level table pointer 0xff20 runs off the segment");

  // A usable table pointer lets the setup get as far as the mask pointers. Levels are even numbers
  // and serve directly as byte offsets into that word table, so +22 is the entry of level 22. Its
  // pointer 0xFFF0 leaves 16 bytes.
  game.word(0x72DC + 2, 0x8000);
  game.word(ds::mask_pointers.offset + 22, 0xFFF0);
  EXPECT_EQ(set_up_round(game.image, setup).error(), "level 22's mask pointer 0xfff0 runs off the segment");
}

TEST(SetUpRound, KeepsThreeSegmentsAndPreparesTheLiveOne) {
  EngineFixture game;
  // Screen numbers go up in twos. Filling the five object bands with 0x77 in the image makes any
  // cell that the setup fails to rewrite show up in the loop below.
  for (std::uint16_t screen = 0; screen <= 8; screen += 2) {
    std::fill_n(game.segment().begin() + EngineFixture::band_address(screen), band_length, 0x77);
  }
  // Stale values in two words that the setup must overwrite: the first vantor's word at 0x2F2C has
  // to become 0xFFFF and the second vantor's at 0x32AB + 2 has to become 748.
  game.word(0x2F2C, 0x1111);
  game.word(0x32AB + 2, 0x2222);
  const RoundState state = set_up(game, plain_setup());

  EXPECT_EQ(state.image, game.image);
  // The terrain must still match the segment as loaded, 0x77 bands included; only the separate
  // objects segment may differ.
  EXPECT_TRUE(std::equal(state.terrain.begin(), state.terrain.end(), game.segment().begin()));
  ASSERT_EQ(state.objects.size(), segment_size);
  for (std::uint16_t screen = 0; screen <= 8; screen += 2) {
    const std::size_t band = EngineFixture::band_address(screen);
    for (std::size_t n = 0; n < band_length; ++n) {
      const std::uint8_t cell = state.objects[band + n];
      EXPECT_NE(cell, 0x77) << "band of screen " << screen << " entry " << n;
    }
  }
  const ByteView live = state.objects;
  EXPECT_EQ(read_u16(live, 0x327B), 0x137A);
  EXPECT_EQ(read_u16(live, 0x327D), 0x16CA);
  // These fields are pairs of words, one per vantor, so the second vantor's value lies two bytes
  // after the first.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(read_u16(live, 0x2F0C + 2 * i), 0);
    EXPECT_EQ(read_u16(live, 0x2EF8 + 2 * i), 36);
    EXPECT_EQ(read_u16(live, 0x2EFC + 2 * i), 2);
    EXPECT_EQ(read_u16(live, 0x32AB + 2 * i), i == 0 ? 0 : 748);
    EXPECT_EQ(read_u16(live, 0x2F2C + 2 * i), 0xFFFF);
    EXPECT_EQ(read_u16(live, 0x2F14 + 2 * i), 0);
    EXPECT_EQ(read_u16(live, 0x2F18 + 2 * i), 0);
    EXPECT_EQ(read_u16(live, 0x32CF + 2 * i), 0);
    EXPECT_EQ(read_u16(live, 0x2F68 + 2 * i), 0);
  }
}

TEST(SetUpRound, GivesBothVantorsTheirStartingRecord) {
  EngineFixture game;
  // The starting kit is read from this word of the image, and both vantors get the same value.
  game.word(0x7314, 0x0005);
  const RoundState state = set_up(game, plain_setup());
  for (std::size_t i = 0; i < 2; ++i) {
    const VantorState& v = state.vantors[i];
    EXPECT_FALSE(v.anim);
    EXPECT_FALSE(v.ball);
    EXPECT_EQ(v.dir, 4);
    EXPECT_EQ(v.walk_frame, 2);
    EXPECT_EQ(v.walk_step, 0);
    EXPECT_EQ(v.pose_set, 36);
    // The two vantors differ only here among the checked fields: the second one's poses start at
    // 748. The same number is expected in the live segment at 0x32AB + 2.
    EXPECT_EQ(v.pose_base, i == 0 ? 0 : 748);
    EXPECT_EQ(v.saved_pose_set, 36);
    EXPECT_EQ(v.carried, empty_hand);
    EXPECT_EQ(v.kit, 0x0005);
    EXPECT_EQ(v.panel_blink, 1);
    EXPECT_EQ(v.map_sign, 1);
    EXPECT_EQ(v.kit_blink, 1);
    EXPECT_EQ(v.storm_phase, 1);
    EXPECT_EQ(v.trap_cursor, 12);
    EXPECT_EQ(v.heat, 3);
    EXPECT_FALSE(v.blank);
  }
}

// Each row lists the requested screen, x, x2 and y, then the expected result. The rows pin x to
// 0..304, y to 34..58 and the map position to x - 20 held within 0..268.
TEST(SetUpRound, FixedStartsAreClamped) {
  EngineFixture game;
  game.word(0x72F8, 4);  // island 1's start screens
  // The start screens form two tables of seven words, one per vantor: 0x72F8 + 2 * 7 = 0x7306.
  // Index 0 of both is patched, so the vantors get different screens unless the setup names one
  // for both.
  game.word(0x7306, 6);
  const struct {
    std::optional<std::uint16_t> screen;
    std::optional<std::int32_t> x, x2, y;
    std::uint16_t screen0, screen1;
    std::int32_t x0, x1, map_x0, map_x1, y_both;
  } cases[] = {
      {std::nullopt, 100, std::nullopt, std::nullopt, 4, 6, 100, 100, 80, 80, 44},
      {2, std::nullopt, std::nullopt, 20, 2, 2, 38, 38, 18, 18, 34},
      {std::nullopt, 500, -4, 70, 4, 6, 304, 0, 268, 0, 58},
      {std::nullopt, 10, 287, std::nullopt, 4, 6, 10, 287, 0, 267, 44},
  };
  for (const auto& c : cases) {
    RoundSetup setup = plain_setup();
    setup.start_screen = c.screen;
    setup.start_x = c.x;
    setup.start_x2 = c.x2;
    setup.start_y = c.y;
    const RoundState state = set_up(game, setup);
    const VantorState& v0 = state.vantors[0];
    const VantorState& v1 = state.vantors[1];
    EXPECT_EQ(v0.screen, c.screen0);
    EXPECT_EQ(v1.screen, c.screen1);
    // Positions are stored in scaled form, so expected values go through from_units; map_x is kept
    // in plain units and is compared directly.
    EXPECT_EQ(v0.x, from_units(c.x0));
    EXPECT_EQ(v1.x, from_units(c.x1));
    EXPECT_EQ(v0.map_x, c.map_x0);
    EXPECT_EQ(v1.map_x, c.map_x1);
    EXPECT_EQ(v0.y, from_units(c.y_both));
    EXPECT_EQ(v1.y, from_units(c.y_both));
  }
}

// The choice between a fixed and a random start is made for each vantor separately: x2 alone fixes
// the second one and leaves the first to the random search.
TEST(SetUpRound, SecondStartXAloneFixesOnlyVantor2) {
  EngineFixture game;
  RoundSetup setup = plain_setup();
  setup.start_x2 = 150;
  setup.start_y = 50;  // a fixed start's depth; a random start stays at 44
  const RoundState state = set_up(game, setup);
  EXPECT_EQ(to_units(state.vantors[1].x), 150);
  EXPECT_EQ(state.vantors[1].screen, 2);
  EXPECT_EQ(to_units(state.vantors[1].y), 50);
  EXPECT_EQ(to_units(state.vantors[0].y), 44);
}

TEST(SetUpRound, RandomStartsLieOnPlainGroundOnDifferentScreens) {
  EngineFixture game;
  // Every mask cell first becomes 3, which is not plain ground. Only the columns 0, 3, ... 24 of
  // row 5 on level 0 are then opened, so a start that ignored the mask would soon be caught over
  // 40 seeds.
  for (std::uint16_t level = 0; level <= 24; level += 2) game.fill_mask(level, 3);
  for (std::size_t column = 0; column < 26; column += 3) game.set_mask(0, 5, column, 0);  // y 44 is row 5
  game.set_mask(0, 3, 0, 0);                                                              // somewhere to put the item
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    RoundSetup setup = plain_setup();
    setup.seed = seed;
    const RoundState state = set_up(game, setup);
    for (const VantorState& v : state.vantors) {
      const std::int32_t x = to_units(v.x);
      // Clearing the bits of 6 leaves zero only for the screens 0, 2, 4 and 6.
      EXPECT_EQ(v.screen & ~6, 0) << "seed " << seed;
      EXPECT_GE(x, 26);
      EXPECT_LE(x, 281);
      EXPECT_EQ(to_units(v.y), 44);
      // No clamping is needed here: x lies in 26..281, so x - 20 lies in 6..261, inside the 0..268
      // allowed for the map.
      EXPECT_EQ(v.map_x, x - 20);
      EXPECT_EQ(terrain_at(state, v.screen, x, 44), 0) << "seed " << seed;
      EXPECT_EQ(v.dir, 4);
      EXPECT_EQ(v.walk_frame, 2);
    }
    EXPECT_NE(state.vantors[0].screen, state.vantors[1].screen) << "seed " << seed;
  }
}

// Slush at the start depth (y 44, mask row 5) on every piece; plain ground on the rows
// where items lie, so the layout needs only a few draws.
void no_plain_start_ground(EngineFixture& game) {
  for (std::uint16_t level = 0; level <= 24; level += 2) {
    game.fill_mask(level, 2);
    for (const std::size_t row : {3, 7, 11}) {
      for (std::size_t column = 0; column < 26; ++column) game.set_mask(level, row, column, 0);
    }
  }
}

// When the random draws find nothing, the start screen from the island's table is searched for
// plain ground at the start depth, and the x found there is used.
TEST(SetUpRound, RandomStartFallsBackToTheIslandsStartScreen) {
  EngineFixture game;
  no_plain_start_ground(game);
  // Plain ground only on screen 8, which a random start never draws.
  game.set_level(0, 8, 3, 4);
  // Pieces are 26 units wide, so column 3 begins at 3 * 26 = 78. Both vantors get screen 8 from
  // the two tables and therefore land on the same spot, x = 85, with the map at 65.
  game.set_mask(4, 5, 7, 0);  // x = 78 + 7 in column 3
  game.word(0x72F8, 8);
  game.word(0x7306, 8);

  RoundSetup setup = plain_setup();
  testing::internal::CaptureStdout();
  // The third argument turns on the messages; one line is expected for each vantor.
  auto state = set_up_round(game.image, setup, true);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(state);
  EXPECT_EQ(out,
            "nivolt: no random start on island 1 — falling back to x=Some(85)\n"
            "nivolt: no random start on island 1 — falling back to x=Some(85)\n");
  for (const VantorState& v : state->vantors) {
    EXPECT_EQ(v.screen, 8);
    EXPECT_EQ(to_units(v.x), 85);
    EXPECT_EQ(v.map_x, 65);
    EXPECT_EQ(to_units(v.y), 44);
  }
  // Each vantor made its 4,097 screen draws.
  EXPECT_GT(state->prng_calls, 2u * 4097);
}

TEST(SetUpRound, WithNoPlainGroundAtTheStartDepthTheStartIsX38) {
  EngineFixture game;
  no_plain_start_ground(game);
  // Index 3 of the first vantor's start screen table. The second table is left alone, which is why
  // only vantors[0] is checked below.
  game.word(0x72F8 + 2 * 3, 6);
  RoundSetup setup = plain_setup();
  setup.island = 3;
  testing::internal::CaptureStdout();
  auto state = set_up_round(game.image, setup, false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // quiet unless verbose
  ASSERT_TRUE(state);
  EXPECT_EQ(state->vantors[0].screen, 6);
  EXPECT_EQ(to_units(state->vantors[0].x), 38);
  EXPECT_EQ(state->vantors[0].map_x, 18);

  testing::internal::CaptureStdout();
  // Same input, now verbose. The message counts islands from one, so index 3 reads as island 4,
  // and x=None says that the fallback screen had no plain ground either; x 38 is then used.
  ASSERT_TRUE(set_up_round(game.image, setup, true));
  EXPECT_THAT(testing::internal::GetCapturedStdout(),
              testing::HasSubstr("nivolt: no random start on island 4 — falling back to x=None\n"));
}

// Level words 18 may turn into 22 and count as lit fires, and words 2 may turn into 24. Which ones
// change is left to the draws, so the test checks the permitted changes, at least one lit fire and
// the total.
TEST(SetUpRound, LightsFiresAndRecoloursPassagesInTheLiveTableOnly) {
  EngineFixture game;
  for (const std::size_t column : {1, 4, 9}) game.set_level(0, 12, column, 18);
  game.set_level(0, 16, 0, 18);
  for (const std::size_t column : {2, 3, 5, 6, 7, 8}) game.set_level(0, 4, column, 2);
  const RoundState state = set_up(game, plain_setup());
  int lit = 0;
  for (std::size_t n = 0; n < level_word_count; ++n) {
    // state.world keeps the words as read from the image, which makes it the reference for the
    // changes in state.levels.
    const std::uint16_t before = state.world.level_words[n];
    const std::uint16_t after = state.levels[n];
    if (before == 18) {
      EXPECT_TRUE(after == 18 || after == 22);
      lit += after == 22;
    } else if (before == 2) {
      EXPECT_TRUE(after == 2 || after == 24);
    } else {
      EXPECT_EQ(after, before);
    }
  }
  EXPECT_GE(lit, 1);
  EXPECT_EQ(state.fires, lit);
}

TEST(SetUpRound, AppliesTheOverrides) {
  EngineFixture game;
  game.word(0x7314, 0x0003);
  RoundSetup setup = plain_setup();
  // Heat is capped at 63, so 200 is cut while 17 passes unchanged.
  setup.heat = 200;
  setup.heat2 = 17;
  setup.carry = 12;
  setup.carry2 = 3;
  setup.parts = true;
  setup.start_hatch = true;
  const RoundState state = set_up(game, setup);
  const VantorState& v0 = state.vantors[0];
  const VantorState& v1 = state.vantors[1];
  EXPECT_EQ(v0.heat, 63);
  EXPECT_EQ(v1.heat, 17);
  EXPECT_EQ(v0.carried, 12);
  // A carried item selects pose set 100 + its code: 12 gives 112 and 3 gives 103.
  EXPECT_EQ(v0.pose_set, 112);
  // The kit is built up by OR: 0x0003 from the image, 0x400 for carrying item 12 and 0x2C0 for the
  // parts option. The second vantor carries item 3 and so lacks the 0x400.
  EXPECT_EQ(v0.kit, 0x0003 | 0x400 | 0x2C0);
  EXPECT_EQ(v1.carried, 3);
  EXPECT_EQ(v1.pose_set, 103);
  EXPECT_EQ(v1.kit, 0x0003 | 0x2C0);

  ASSERT_TRUE(state.hatch_location.found);
  const std::int32_t e = state.hatch_location.entry;
  EXPECT_EQ(v0.screen, state.hatch_location.screen);
  // An entry covers two units, so the start lies at 2 * e + 2. Subtracting 20 gives the map
  // position 2 * e - 18 before clamping.
  EXPECT_EQ(to_units(v0.x), 2 * e + 2);
  EXPECT_EQ(to_units(v0.y), 54);
  EXPECT_EQ(v0.map_x, std::clamp(2 * e - 18, 0, 268));
}

TEST(SetUpRound, RecordsWhereTheHatchAndTheRocketItemsLie) {
  EngineFixture game;
  // The high bit on 12 is a flag beside the code, which is why the loop below masks with 0x7F
  // before it uses the code.
  game.set_items({9, 10, 3, 11, 12 | 0x80});
  RoundSetup setup = plain_setup();
  setup.launch_show = true;
  const RoundState state = set_up(game, setup);
  ASSERT_EQ(state.placements.size(), 5u);
  ASSERT_TRUE(state.hatch_location.found);
  EXPECT_EQ(state.locations[0].screen, state.hatch_location.screen);
  EXPECT_EQ(state.locations[0].row, 3);
  EXPECT_EQ(state.locations[0].entry, state.hatch_location.entry);
  EXPECT_TRUE(state.locations[0].present);
  EXPECT_EQ(state.hatch.armed, 2);
  ASSERT_TRUE(state.hatch.addr);
  EXPECT_EQ(state.objects[*state.hatch.addr], 15);
  for (const Placement& p : state.placements) {
    const int code = p.code & 0x7F;
    if (code < 9) continue;
    // Index 0 of locations belongs to the hatch, and the codes 9..12 follow at 1..4, hence code -
    // 8. Item 3 has no entry there and is skipped.
    const Location& location = state.locations[static_cast<std::size_t>(code - 8)];
    EXPECT_TRUE(location.present) << code;
    EXPECT_EQ(location.screen, p.band);
    EXPECT_EQ(location.row, p.row);
    EXPECT_EQ(location.entry, p.entry);
  }
  EXPECT_EQ(state.holders, (std::array<std::int16_t, 5>{-1, -1, -1, -1, -1}));
  EXPECT_EQ(state.mask, 0x400);
}

TEST(SetUpRound, WithoutAHatchSiteTheHatchRecordStaysEmpty) {
  EngineFixture game;
  // With every piece of the island set to 4 there is no place for a hatch. The setup must still
  // succeed and leave the hatch address unset.
  game.fill_levels(0, 4);
  const RoundState state = set_up(game, plain_setup());
  EXPECT_FALSE(state.hatch_location.found);
  EXPECT_FALSE(state.locations[0].present);
  EXPECT_FALSE(state.hatch.addr);
  EXPECT_EQ(state.hatch.armed, 0);
}

TEST(SetUpRound, CopiesTheIslandBlockWhenItFits) {
  EngineFixture game;
  // The multiplied pattern wraps at 256 and differs from byte to byte, so a copy shifted by one
  // would fail.
  for (std::size_t n = 0; n < 992; ++n) game.byte(test::island_block_area + n, static_cast<std::uint8_t>(n * 7));
  // A guard byte just behind the destination: the copy must stop after 992 bytes.
  game.byte(0x1052 + 992, 0xEE);
  const RoundState state = set_up(game, plain_setup());
  for (std::size_t n = 0; n < 992; ++n) ASSERT_EQ(state.objects[0x1052 + n], static_cast<std::uint8_t>(n * 7)) << n;
  EXPECT_EQ(state.objects[0x1052 + 992], 0xEE);

  // The block is 992 = 0x3E0 bytes. From 0xFC21 it would end one byte past the segment, so nothing
  // is copied and the 0x42 already at the destination survives. From 0xFC20 it ends exactly at
  // 0x10000 and its last byte, at 0xFFFF, arrives at index 991.
  game.word(0x72C0, 0xFC21);
  game.byte(0x1052, 0x42);
  EXPECT_EQ(set_up(game, plain_setup()).objects[0x1052], 0x42);
  game.word(0x72C0, 0xFC20);
  game.byte(0xFFFF, 0x99);
  EXPECT_EQ(set_up(game, plain_setup()).objects[0x1052 + 991], 0x99);
}

// The player count is held within 1..2, so 0 becomes 1 and 5 becomes 2. A demo forces two players
// and wants no computer player, whatever the flags say.
TEST(SetUpRound, PlayersAndComputerPlayers) {
  EngineFixture game;
  const struct {
    std::uint64_t players;
    bool cpu1, cpu2, demo;
    std::uint32_t round_players;
    bool want1, want2;
  } cases[] = {
      {0, false, false, false, 1, false, false}, {1, true, false, false, 1, true, false},
      {2, true, true, false, 2, true, true},     {5, false, true, false, 2, false, true},
      {1, true, true, true, 2, false, false},
  };
  for (const auto& c : cases) {
    RoundSetup setup = plain_setup();
    setup.players = c.players;
    setup.cpu1 = c.cpu1;
    setup.cpu2 = c.cpu2;
    if (c.demo) setup.demo = DemoStream{1, 2, 3};
    const RoundState state = set_up(game, setup);
    EXPECT_EQ(state.players, c.round_players) << c.players;
    EXPECT_EQ(state.computer_wanted[0], c.want1) << c.players;
    EXPECT_EQ(state.computer_wanted[1], c.want2) << c.players;
    EXPECT_EQ(state.vantors[1].blank, c.round_players == 1);
    // With one player the second vantor still has a record, but it is blank and parked on screen
    // 0.
    if (c.round_players == 1) {
      EXPECT_EQ(state.vantors[1].screen, 0);
    }
  }
}

TEST(SetUpRound, ClockGeneratorsAndCounters) {
  EngineFixture game;
  // The clock table holds one word per island, so index 5 lies at + 2 * 5. It applies because the
  // setup gives no clock of its own; the second half of the test overrides it with 30.
  game.word(0x72EA + 2 * 5, 420);
  game.word(0x3249, 1);
  RoundSetup setup = plain_setup();
  setup.island = 5;
  // Difficulty above the top value is cut to 4.
  setup.difficulty = 9;
  RoundState state = set_up(game, setup);
  EXPECT_EQ(state.clock_secs, 420);
  EXPECT_EQ(state.clock_secs_start, 420);
  EXPECT_EQ(state.clock_sub, 0);
  EXPECT_EQ(state.difficulty, 4);
  EXPECT_EQ(state.xorshift_a, 0xC273211Au);
  EXPECT_EQ(state.xorshift_b, 0xB70E814Eu);
  EXPECT_EQ(state.ticks_per_frame, 26u);
  EXPECT_EQ(state.phase, Phase::playing);
  EXPECT_EQ(state.end_reason, EndReason::none);
  EXPECT_EQ(state.tick, 0u);
  EXPECT_EQ(state.sound.resume, 1);
  EXPECT_GT(state.prng_calls, 0u);

  setup.clock = 30;
  setup.ticks_given = true;
  // Zero ticks per frame is raised to 1, so that every tick runs a frame.
  setup.ticks_per_frame = 0;
  state = set_up(game, setup);
  EXPECT_EQ(state.clock_secs, 30);
  EXPECT_EQ(state.clock_secs_start, 30);
  EXPECT_EQ(state.ticks_per_frame, 1u);
}

TEST(SetUpRound, TrailsStartWithTheCurrentMapCell) {
  EngineFixture game;
  RoundSetup setup = plain_setup();
  setup.start_screen = 4;
  setup.start_x = 140;  // column 5: cell 40 + 4
  const RoundState state = set_up(game, setup);
  // All five entries begin with the current cell, so the trail shows no movement before the vantor
  // has reached another cell.
  EXPECT_EQ(state.vantors[0].trail, (std::array<std::uint16_t, 5>{44, 44, 44, 44, 44}));
}

TEST(SetUpRound, TheSameSetUpGivesTheSameRound) {
  EngineFixture game;
  game.set_items({1, 2, 3, 9, 10, 11, 12});
  for (const std::size_t column : {1, 4}) game.set_level(0, 12, column, 18);
  RoundSetup setup = plain_setup();
  setup.clock_seeding = true;
  // Pinning the time replaces the real clock as the source of the seed; without it two setups
  // could differ from one moment to the next.
  setup.pinned_dos_time = DosTime{12, 34};
  const RoundState a = set_up(game, setup);
  const RoundState b = set_up(game, setup);
  EXPECT_EQ(a.placements, b.placements);
  EXPECT_EQ(a.objects, b.objects);
  EXPECT_EQ(a.levels, b.levels);
  EXPECT_EQ(a.vantors, b.vantors);
  EXPECT_EQ(a.final_prng_state, b.final_prng_state);
  EXPECT_EQ(a.prng_calls, b.prng_calls);

  setup.pinned_dos_time = DosTime{12, 35};
  const RoundState c = set_up(game, setup);
  // Either difference is enough, since another seed may by chance lead to the same placements.
  EXPECT_TRUE(c.final_prng_state != a.final_prng_state || c.placements != a.placements);
}

}  // namespace
}  // namespace nivolt
