/*
 * Checks how load_dump fills a RoundState from the bytes of a data segment. Most tests build those
 * bytes with segment_image from a sandbox round, patch single words by offset, load them into a
 * round and compare the fields that should follow. distinctive_round supplies a state whose values
 * differ from the set-up and between the vantors, so a skipped or swapped field shows. The last
 * argument of load_dump decides whether the band maps are copied too; the island block is copied
 * either way. Since load_dump changes the round it is given, the loops start a new round for each
 * case.
 */
#include "engine/dump_load.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/rocket.hpp"
#include "engine/segment_image.hpp"
#include "originals/segment_layout.hpp"
#include "test_support/dump_fixture.hpp"

namespace nivolt {
namespace {

using test::fresh_sandbox_round;
using test::played_sandbox_round;

// One getter per field, widened to a signed 64-bit value so that flags, words and positions can be
// compared in a single loop. The name goes into the failure message.
struct VantorField {
  const char* name;
  std::function<std::int64_t(const VantorState&)> value;
};

// Every vantor field the segment image writes, as the drawing sees it.
const std::vector<VantorField>& imaged_vantor_fields() {
  // Built on the first call and shared after that. x and y are compared after to_units, and of
  // trail just the two end entries are listed.
  static const std::vector<VantorField> fields = {
      {"screen", [](const VantorState& v) { return v.screen; }},
      {"map_x", [](const VantorState& v) { return v.map_x; }},
      {"x", [](const VantorState& v) { return to_units(v.x); }},
      {"y", [](const VantorState& v) { return to_units(v.y); }},
      {"dir", [](const VantorState& v) { return v.dir; }},
      {"mirror", [](const VantorState& v) { return v.mirror; }},
      {"blank", [](const VantorState& v) { return v.blank; }},
      {"pose_set", [](const VantorState& v) { return v.pose_set; }},
      {"walk_frame", [](const VantorState& v) { return v.walk_frame; }},
      {"pose_base", [](const VantorState& v) { return v.pose_base; }},
      {"pose_state", [](const VantorState& v) { return v.pose_state; }},
      {"clip", [](const VantorState& v) { return v.clip; }},
      {"raised", [](const VantorState& v) { return v.raised; }},
      {"launched", [](const VantorState& v) { return v.launched; }},
      {"frozen", [](const VantorState& v) { return v.frozen; }},
      {"heat", [](const VantorState& v) { return v.heat; }},
      {"terrain_t", [](const VantorState& v) { return v.terrain_t; }},
      {"base_t", [](const VantorState& v) { return v.base_t; }},
      {"carried", [](const VantorState& v) { return v.carried; }},
      {"kit", [](const VantorState& v) { return v.kit; }},
      {"trail[0]", [](const VantorState& v) { return v.trail[0]; }},
      {"trail[4]", [](const VantorState& v) { return v.trail[4]; }},
      {"kit_blink", [](const VantorState& v) { return v.kit_blink; }},
      {"panel_delay", [](const VantorState& v) { return v.panel_delay; }},
  };
  return fields;
}

// A played round with every imaged field moved away from its set-up value.
RoundState distinctive_round(std::uint64_t players) {
  RoundState state = played_sandbox_round(players, 400);
  for (std::size_t i = 0; i < 2; ++i) {
    VantorState& v = state.vantors[i];
    // n is 1 for vantor 0 and 2 for vantor 1, so heat becomes 21 and 22. A load that reads the
    // wrong vantor's word therefore gives a wrong number.
    const auto n = static_cast<std::uint16_t>(i + 1);
    v.heat = 20 + n;
    v.terrain_t = 30 + n;
    v.base_t = 40 + n;
    v.kit = 0x0120 + n;
    v.carried = 4 + n;
    v.clip = 2 + n;
    v.frozen = 1;
    // The first and last entries vary with the vantor, 101 and 501 against 102 and 502, because
    // those are the two that imaged_vantor_fields compares.
    v.trail = {static_cast<std::uint16_t>(100 + n), 2, 3, 4, static_cast<std::uint16_t>(500 + n)};
    v.kit_blink = static_cast<std::int16_t>(6 + n);
    v.panel_delay = 8 + n;
    v.screen = static_cast<std::uint16_t>(v.screen + 2);
    v.y += from_units(3);
    v.pose_set = 60 + n;
    v.pose_state = 10 + n;
    // One vantor gets a nonzero base and the other zero, so both survive the round trip or the
    // test fails.
    v.pose_base = i == 0 ? 748 : 0;
    v.mirror = !v.mirror;
  }
  state.vantors[1].blank = true;
  // One early entry and one at index 119, so a copy of the levels that stops short is noticed.
  state.levels[5] = 22;
  state.levels[119] = 24;
  state.hatch.armed = 2;
  state.hatch.saved = 0x33;
  state.hatch.bear_frames = 5;
  state.difficulty = 3;
  state.locations[0] = {6, 3, 40, true};
  state.locations[2] = {2, 1, 12, false};
  // Negative, zero and positive entries together, so the sign has to come through as well.
  state.holders = {-1, 0, 2, -1, -1};
  return state;
}

TEST(LoadDump, RoundTripThroughTheSegmentImageKeepsEveryImagedField) {
  const RoundState played = distinctive_round(2);
  // A fresh round rather than a copy of the played one: a field that load_dump left out would keep
  // its set-up value and fail the comparison.
  RoundState loaded = fresh_sandbox_round(2);
  load_dump(loaded, segment_image(played), false);
  for (std::size_t i = 0; i < 2; ++i) {
    for (const VantorField& field : imaged_vantor_fields()) {
      EXPECT_EQ(field.value(loaded.vantors[i]), field.value(played.vantors[i])) << "vantor " << i << " " << field.name;
    }
  }
  EXPECT_EQ(loaded.levels, played.levels);
  EXPECT_EQ(loaded.hatch.armed, 2);
  EXPECT_EQ(loaded.hatch.saved, 0x33);
  EXPECT_EQ(loaded.hatch.bear_frames, 5);
  EXPECT_FALSE(loaded.hatch.bear);  // the saved byte says no bear came out
  EXPECT_EQ(loaded.difficulty, 3);
  EXPECT_EQ(loaded.locations[0], played.locations[0]);
  // Just the present flag is compared for this absent location, not its screen, row and column.
  EXPECT_FALSE(loaded.locations[2].present);
  EXPECT_EQ(loaded.holders, played.holders);
}

// Fields whose image a load changes on purpose, and why.
struct ChangedByLoad {
  // Names the bytes that may differ: from field.at(vantor) on, for field.width bytes.
  SegmentField field;
  std::size_t vantor;
  const char* why;
};

TEST(LoadDump, ImageOfALoadedImageDiffersOnlyWhereTheLoadMeansTo) {
  RoundState played = distinctive_round(2);
  played.vantors[0].map_open = true;
  played.vantors[0].map_sign = -1;
  played.vantors[1].kit_blink = 0;
  // An open panel with a blink of 3 is not in the list of changes below, so its word has to come
  // back exactly as it was written.
  played.vantors[1].trap_open = true;
  played.vantors[1].panel_blink = 3;
  const std::vector<ChangedByLoad> changed = {
      {ds::map_sign, 0, "the map word is read back negated, so an open map's -1 comes back as 1"},
      {ds::kit_blink, 1, "a resting 0 loads as the engine's starting 1"},
  };
  const Bytes image = segment_image(played);
  // Starting from a copy of played keeps everything the image does not carry equal on both sides,
  // so a differing byte can come only from the load.
  RoundState loaded = played;
  load_dump(loaded, image, true);
  const Bytes again = segment_image(loaded);
  // The loop below reads both images at the same offset, so it must not start if their sizes
  // differ.
  ASSERT_EQ(again.size(), image.size());

  // Finds the listed change whose byte range covers the offset. The start is included and the end
  // is not, so a field two bytes wide at offset 100 explains 100 and 101. With no match the result
  // is changed.end().
  const auto explained = [&](std::size_t offset) {
    return std::ranges::find_if(changed, [&](const ChangedByLoad& c) {
      return offset >= c.field.at(c.vantor) && offset < c.field.at(c.vantor) + c.field.width;
    });
  };
  std::vector<bool> seen(changed.size(), false);
  for (std::size_t offset = 0; offset < image.size(); ++offset) {
    if (image[offset] == again[offset]) continue;
    const auto why = explained(offset);
    // This has to stop the test, because the next line turns the iterator into an index and
    // changed.end() would point one past seen.
    ASSERT_NE(why, changed.end()) << fmt::format("byte {:#06x} changed by the load", offset);
    seen[static_cast<std::size_t>(why - changed.begin())] = true;
  }
  // The check in the other direction: a listed change that no longer happens fails too, so the
  // list cannot go stale.
  for (std::size_t k = 0; k < changed.size(); ++k) EXPECT_TRUE(seen[k]) << changed[k].why;
}

TEST(LoadDump, OnePlayerRoundLeavesVantor1AVisitor) {
  const RoundState played = distinctive_round(2);
  RoundState loaded = fresh_sandbox_round(1);
  const VantorState before = loaded.vantors[1];
  load_dump(loaded, segment_image(played), false);
  // The whole struct is compared, which shows that blank is the one thing the load touches in
  // vantor 1, although the dump holds distinctive values for it. Vantor 0 is still loaded as
  // usual.
  VantorState expected = before;
  expected.blank = true;
  EXPECT_EQ(loaded.vantors[1], expected);
  EXPECT_EQ(loaded.vantors[0].heat, played.vantors[0].heat);
}

// Words the segment image never writes, put into a dump by hand.
struct WordCase {
  const char* name;
  std::size_t offset;
  std::uint16_t value;
  std::function<std::int64_t(const RoundState&)> field;
  std::int64_t expected;
};

TEST(LoadDump, TakesOverTheGameVariablesTheEngineKeepsItsOwnWay) {
  // These turn a getter on one vantor into a getter on the round. The getter is captured by value
  // because the returned lambda is stored in the table and outlives the call, and the explicit
  // return type widens flags and words alike.
  auto v0 = [](auto get) { return [get](const RoundState& s) -> std::int64_t { return get(s.vantors[0]); }; };
  auto v1 = [](auto get) { return [get](const RoundState& s) -> std::int64_t { return get(s.vantors[1]); }; };
  // Vantor 1's word follows vantor 0's by two bytes, as with the raised flags at 0x2F18 and
  // 0x2F1A. Some words feed two fields: 5 at 0x2F38 opens the panel and gives blink 5, while 0
  // gives blink 1. The map word is signed and negated, so 0xFFFF is -1 and loads as 1, and 0 also
  // loads as 1. Halving the difficulty word rounds down, 7 to 3.
  const std::vector<WordCase> cases = {
      {"storm phase 0 reads 1", 0x2F50, 0, v0([](const VantorState& v) { return v.storm_phase; }), 1},
      {"storm phase negative", 0x2F50, 0xFFFF, v0([](const VantorState& v) { return v.storm_phase; }), -1},
      {"saved pose set", 0x32A7, 42, v0([](const VantorState& v) { return v.saved_pose_set; }), 42},
      {"saved direction", 0x32AF, 4, v0([](const VantorState& v) { return v.saved_dir; }), 4},
      {"dynamite", 0x330F, 3, v0([](const VantorState& v) { return v.dynamite; }), 3},
      {"briefcase owned", 0x2F8A, 9, v0([](const VantorState& v) { return v.briefcase_owned; }), 1},
      {"trap cursor", 0x2F3C, 6, v0([](const VantorState& v) { return v.trap_cursor; }), 6},
      {"panel open", 0x2F38, 5, v0([](const VantorState& v) { return v.trap_open; }), 1},
      {"panel blink", 0x2F38, 5, v0([](const VantorState& v) { return v.panel_blink; }), 5},
      {"panel shut: blink 1", 0x2F38, 0, v0([](const VantorState& v) { return v.panel_blink; }), 1},
      {"kit blink 0 reads 1", 0x2F4C, 0, v0([](const VantorState& v) { return v.kit_blink; }), 1},
      {"map open", 0x2F48, 1, v0([](const VantorState& v) { return v.map_open; }), 1},
      {"map sign negated", 0x2F48, 1, v0([](const VantorState& v) { return v.map_sign; }), -1},
      {"map sign of 0xFFFF", 0x2F48, 0xFFFF, v0([](const VantorState& v) { return v.map_sign; }), 1},
      {"map shut: sign 1", 0x2F48, 0, v0([](const VantorState& v) { return v.map_sign; }), 1},
      {"out of the round", 0x2F64, 2, v0([](const VantorState& v) { return v.out_of_round; }), 1},
      {"freezing is still in", 0x2F64, 1, v0([](const VantorState& v) { return v.out_of_round; }), 0},
      {"vantor 1's heat", 0x2F5A, 33, v1([](const VantorState& v) { return v.heat; }), 33},
      {"clock", 0x324D, 77, [](const RoundState& s) { return s.clock_secs; }, 77},
      {"clock at start", 0x324D, 77, [](const RoundState& s) { return s.clock_secs_start; }, 77},
      {"mask", 0x2EB8, 0x6C0, [](const RoundState& s) { return s.mask; }, 0x6C0},
      {"hatch address", 0x31B6, 0x5A20, [](const RoundState& s) { return s.hatch.addr.value_or(0); }, 0x5A20},
      {"hatch address 1 is none", 0x31B6, 1, [](const RoundState& s) { return s.hatch.addr.has_value(); }, 0},
      {"difficulty halved", 0x31BF, 7, [](const RoundState& s) { return s.difficulty; }, 3},
  };
  const Bytes base = segment_image(fresh_sandbox_round(2));
  for (const WordCase& c : cases) {
    // Each case patches its own copy of the base image, so exactly one word differs from a fresh
    // round's dump.
    Bytes dump = base;
    write_u16(dump, c.offset, c.value);
    RoundState state = fresh_sandbox_round(2);
    load_dump(state, dump, false);
    EXPECT_EQ(c.field(state), c.expected) << c.name;
  }
}

TEST(LoadDump, ClockWordZeroKeepsTheRoundsClock) {
  RoundState state = fresh_sandbox_round(2);
  // A value set by hand, so that a load which restarted the count within the second would be seen.
  state.clock_sub = 9;
  // Read before the load, because load_dump works on this same state.
  const std::uint16_t seconds = state.clock_secs;
  Bytes dump = segment_image(state);
  write_u16(dump, 0x324D, 0);
  load_dump(state, dump, false);
  EXPECT_EQ(state.clock_secs, seconds);
  EXPECT_EQ(state.clock_sub, 9);
}

TEST(LoadDump, BallIsTakenOverOnlyWhileOneIsUnderWay) {
  struct BallCase {
    const char* name;
    std::uint16_t flying;
    std::uint16_t throw_state;
    // The fields are flying, row, column and horizontal speed, in that order.
    std::optional<Ball> expected;
  };
  const std::vector<BallCase> cases = {
      {"none", 0, 0, std::nullopt},
      {"flying", 1, 0, Ball{true, 30, 50, -2}},
      {"being thrown", 0, 2, Ball{false, 30, 50, -2}},
  };
  for (const BallCase& c : cases) {
    RoundState state = fresh_sandbox_round(2);
    Bytes dump = segment_image(state);
    write_u16(dump, 0x2F42, c.flying);
    write_u16(dump, 0x32CD, c.throw_state);
    write_u16(dump, 0x32F1, 30);
    write_u16(dump, 0x32F5, 50);
    // 0xFFFE read as a signed word is -2. Position and speed are written in the "none" case as
    // well, so it is the two state words that decide whether a ball exists.
    write_u16(dump, 0x32FD, 0xFFFE);
    load_dump(state, dump, false);
    EXPECT_EQ(state.vantors[1].ball, c.expected) << c.name;
  }
}

struct ActionCase {
  const char* name;
  std::uint16_t pose_state;
  std::uint16_t cell;
  std::optional<Anim> anim;
  HatchSeq seq;
  std::optional<std::size_t> other;
};

TEST(LoadDump, ActionsUnderWayAreTakenOverForBothVantors) {
  // With the vantor raised, its pose state chooses where the action goes. 4, 8 and 14 become an
  // Anim at frame 3, with a cell unless the cell word is 0 or 1. 12 puts the vantor into
  // hatch.other, 28, 30 and 32 start a hatch sequence, and 34 is dropped.
  const std::vector<ActionCase> cases = {
      {"plain action", 14, 0, Anim{14, 3, std::nullopt}, HatchSeq::idle, std::nullopt},
      {"action on a cell", 4, 0x1234, Anim{4, 3, 0x1234}, HatchSeq::idle, std::nullopt},
      {"cell 1 is none", 8, 1, Anim{8, 3, std::nullopt}, HatchSeq::idle, std::nullopt},
      {"laughing", 12, 0, std::nullopt, HatchSeq::idle, 1},
      {"closing", 28, 0, std::nullopt, HatchSeq::close, std::nullopt},
      {"descending", 30, 0, std::nullopt, HatchSeq::descend, std::nullopt},
      {"bear", 32, 0, std::nullopt, HatchSeq::bear, std::nullopt},
      {"unknown", 34, 0, std::nullopt, HatchSeq::idle, std::nullopt},
  };
  // Vantor 1's action is taken over in a one-player round too, unlike its other fields, which such
  // a round leaves alone.
  for (const std::uint64_t players : {2u, 1u}) {
    for (const ActionCase& c : cases) {
      RoundState state = fresh_sandbox_round(players);
      Bytes dump = segment_image(state);
      write_u16(dump, 0x2F1A, 1);  // vantor 1 raised
      write_u16(dump, 0x32D1, c.pose_state);
      write_u16(dump, 0x2EFE, 3);
      write_u16(dump, 0x3321, c.cell);
      load_dump(state, dump, false);
      const std::string name = fmt::format("{} ({} players)", c.name, players);
      EXPECT_EQ(state.vantors[1].anim, c.anim) << name;
      if (c.anim) {
        EXPECT_EQ(state.vantors[1].action_state, c.pose_state) << name;
      }
      EXPECT_EQ(state.hatch.seq, c.seq) << name;
      EXPECT_EQ(state.hatch.other, c.other) << name;
      if (c.seq != HatchSeq::idle) {
        EXPECT_EQ(state.hatch.vantor, 1u) << name;
        EXPECT_EQ(state.hatch.frames, 2) << name;  // (3 + 2) / 2
      }
    }
  }
}

TEST(LoadDump, Vantor1OverridesTheHatchSequenceVantor0Set) {
  RoundState state = fresh_sandbox_round(2);
  Bytes dump = segment_image(state);
  for (std::size_t i = 0; i < 2; ++i) write_u16(dump, 0x2F18 + 2 * i, 1);
  // Vantor 0 is descending and vantor 1 closing. The round has one hatch sequence, and the later
  // vantor's is the one that remains.
  write_u16(dump, 0x32CF, 30);
  write_u16(dump, 0x32D1, 28);
  write_u16(dump, 0x2EFC, 0xFFFF);  // the sum is not cut to 16 bits
  write_u16(dump, 0x2EFE, 0xFFFF);
  load_dump(state, dump, false);
  EXPECT_EQ(state.hatch.seq, HatchSeq::close);
  EXPECT_EQ(state.hatch.vantor, 1u);
  // 0xFFFF + 2 is 0x10001, and half of that is 0x8000. Cut to 16 bits first, the sum would be 1
  // and the result 0.
  EXPECT_EQ(state.hatch.frames, 0x8000);
}

TEST(LoadDump, IslandBlockIsAlwaysTakenAndBandMapsOnlyWhenLifted) {
  const std::size_t band = read_u16(segment_image(fresh_sandbox_round(2)), 0x2600).value();
  for (const bool lift : {false, true}) {
    RoundState state = fresh_sandbox_round(2);
    Bytes dump = segment_image(state);
    const std::uint8_t own_band_byte = state.objects[band + 200];
    dump[0x1052] = 0xA5;
    dump[0x1431] = 0x5A;
    // Flipping all bits makes sure that the dump's byte differs from the round's own, whatever
    // that was.
    dump[band + 200] = static_cast<std::uint8_t>(own_band_byte ^ 0xFF);
    load_dump(state, dump, lift);
    EXPECT_EQ(state.objects[0x1052], 0xA5);
    EXPECT_EQ(state.objects[0x1431], 0x5A);
    EXPECT_EQ(state.objects[band + 200], lift ? dump[band + 200] : own_band_byte) << lift;
  }
}

TEST(LoadDump, BandPointerTooCloseToTheEndLiftsNothing) {
  RoundState state = fresh_sandbox_round(2);
  Bytes dump = segment_image(state);
  write_u16(dump, 0x2600, 0xFF00);  // 624 bytes from here would leave the segment
  // The whole tail is filled, so copying even the first byte from the bad pointer would show at
  // 0xFF00.
  std::fill(dump.begin() + 0xFF00, dump.end(), 0x77);
  load_dump(state, dump, true);
  EXPECT_NE(state.objects[0xFF00], 0x77);
}

TEST(LoadDump, LaunchedVantorPutsTheRocketInFlight) {
  RoundState state = fresh_sandbox_round(2);
  Bytes dump = segment_image(state);
  write_u16(dump, 0x2F72, 1);
  write_u16(dump, 0x329D, 90);
  write_u16(dump, 0x2EBC, 40);
  load_dump(state, dump, false);
  EXPECT_TRUE(state.rocket);
  EXPECT_EQ(state.rocket_ascent, 40);
  EXPECT_EQ(state.rocket_x, 88);
  // The expected objects are built apart from the load: a fresh round's bytes with the rocket
  // picture for vantor 1 copied in.
  Bytes pictured = fresh_sandbox_round(2).objects;
  copy_rocket_picture(pictured, 1);
  // If the picture changed nothing, the comparison below would hold even when the load never drew
  // it.
  ASSERT_NE(pictured, fresh_sandbox_round(2).objects);  // the sandbox's rocket has a rider picture
  EXPECT_EQ(state.objects, pictured);
}

TEST(LoadDump, ShortDumpReadsMissingWordsAsZero) {
  RoundState state = fresh_sandbox_round(2);
  // The filler is 0xFF, so a zero can only come from reading past the end. The band maps are asked
  // for as well, though their pointer at 0x2600 lies beyond the 0x1000 bytes.
  load_dump(state, Bytes(0x1000, 0xFF), true);
  EXPECT_EQ(state.vantors[0].screen, 0);
  EXPECT_EQ(state.levels[0], 0);
}

}  // namespace
}  // namespace nivolt
