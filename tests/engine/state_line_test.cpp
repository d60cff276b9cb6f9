/*
 * Checks the one-line JSON text that state_line makes from a RoundState. The first tests start
 * from a known round held by the fixture, pin its whole line byte for byte, then change single
 * fields and look at what is printed. Most parse the line back and read values by key, while those
 * that depend on exact text or order search the raw string. The later tests set up rounds from the
 * sandbox program, check the order of the keys, and play two rounds side by side to show that
 * writing the line leaves the state alone.
 */
#include "engine/state_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/hazards.hpp"
#include "engine/known_round.hpp"
#include "engine/mini_json.hpp"
#include "engine/movement.hpp"
#include "engine/round.hpp"
#include "engine/segment_image.hpp"
#include "engine/snowball.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/sandbox_game.hpp"

namespace nivolt {
namespace {

using test::JsonReader;
using test::JsonValue;

// A helper that returns a value cannot use ASSERT, so a line that fails to parse is reported here
// and an empty value is returned. The caller's own checks then run on that empty value.
JsonValue parsed(const std::string& line) {
  const auto value = JsonReader::parse(line);
  EXPECT_TRUE(value) << line;
  return value.value_or(JsonValue{});
}

// The result refers into the given line, so it may not outlive it; callers that pass a temporary
// copy the object or use it within the same statement. The empty value is static so that a
// reference to it stays valid when the index is out of range.
const JsonValue& vantor_object(const JsonValue& line, std::size_t index) {
  static const JsonValue missing;
  const JsonValue& list = line.at("vantors");
  return index < list.items.size() ? list.items[index] : missing;
}

// A boolean is held as a bool and not as text, so it is turned into a word here to let two values
// be compared alike.
std::string text_of(const JsonValue& value) {
  if (value.kind == JsonValue::Kind::boolean) return value.boolean ? "true" : "false";
  return value.text;
}

// The members are built in the order they are declared, and known_round needs the finished game,
// so game has to come first. Each test gets its own fresh pair and may change the state freely.
class StateLine : public ::testing::Test {
 protected:
  test::EngineFixture game = test::known_game();
  RoundState state = test::known_round(game);
};

// The first keys repeat vantor 0's place and pose, so x 57 and walk_frame 4 appear both at the top
// and in the first vantor object. The raw strings need the j delimiter because the text holds a
// bracket followed by a quote, as in "gyroscope (part 9)", which would end a plain raw string. The
// comparison is on bytes, so spacing counts too: item_counts and trail have a space after each
// comma, carried and kit_cells have none.
TEST_F(StateLine, WritesAKnownRoundKeyForKeyAndNumberForNumber) {
  const std::string expected =
      R"j({"frame":1234,"scene":"round-play","island":3,"players":2,"phase":"over","clock_secs":0,)j"
      R"j("clock_secs_total":300,"screen":4,"map_x":37,"x":57,"y":44,"dir":2,"walk_frame":4,"pose_set":58,)j"
      R"j("mirror":true,"indoors":false,"surround":"derived","objects":3,"mask":1088,"carried":[9,-1],)j"
      R"j("item_counts":[1, 2, 0, 0, 0, 0, 1, 0, 0, 0, 3],)j"
      R"j("hatch":{"armed":2,"addr":23072,"seq":"bear","vantor":0,"frames":3,"bear_frames":10,"bear":true,)j"
      R"j("saved":7,"other":1},"fires":2,"rocket":false,"rocket_asc":0,"end":"clock","difficulty":3,)j"
      R"j("hazards":[{"band":0,"row":0,"entry":5,"code":20,"x":10}],"vantors":[)j"
      R"j({"x":57,"y":44,"screen":4,"map_x":37,"dir":2,"walk_frame":4,"walk_step":-2,"pose_set":58,)j"
      R"j("mirror":true,"blank":false,"visitor":false,"carried":9,"carried_name":"gyroscope (part 9)","kit":65,)j"
      R"j("dynamite":3,"briefcase_owned":false,"trap_open":false,"trap_cursor":4,"trap_slot":"water bucket",)j"
      R"j("action_state":6,"map_open":true,"map_sign":-1,"map_cell":42,"map_col":2,"trail":[42, 40, 40, 30, 20],)j"
      R"j("kit_blink":-1,"kit_cells":[1,0,0],"blocked":true,"raised":true,"pose_state":6,"clip":4,)j"
      R"j("launched":false,"out_of_round":false,"anim_state":6,"anim_frame":2,"anim_cell":21504,)j"
      R"j("icicle_latch":true,"icicle_hit":false,"ball":{"flying":true,"row":26,"col":63,"vx":-3},"heat":40,)j"
      R"j("sink":4,"terrain_t":5,"base_t":77,"frozen":0},)j"
      R"j({"x":-1,"y":58,"screen":12,"map_x":0,"dir":4,"walk_frame":65534,"walk_step":2,"pose_set":114,)j"
      R"j("mirror":false,"blank":true,"visitor":true,"carried":-1,"carried_name":"nothing","kit":0,"dynamite":0,)j"
      R"j("briefcase_owned":true,"trap_open":true,"trap_cursor":12,"trap_slot":"map","action_state":0,)j"
      R"j("map_open":false,"map_sign":1,"map_cell":100,"map_col":0,"trail":[100, 100, 100, 100, 100],)j"
      R"j("kit_blink":1,"kit_cells":[0,1,0],"blocked":false,"raised":false,"pose_state":65535,"clip":0,)j"
      R"j("launched":false,"out_of_round":true,"anim_state":-1,"anim_frame":0,"anim_cell":-1,)j"
      R"j("icicle_latch":false,"icicle_hit":true,"ball":{"flying":false,"row":0,"col":0,"vx":0},"heat":63,)j"
      R"j("sink":0,"terrain_t":0,"base_t":0,"frozen":2}]})j"
      "\n";
  EXPECT_EQ(state_line(state, true), expected);
}

TEST_F(StateLine, WordsHoldingMinusOneOrMinusTwoPrintUnsigned) {
  // An action's start leaves walk_frame at -2; a snowball hit leaves pose_state at -1.
  state.vantors[0].walk_frame = 0xFFFE;
  // As a 16-bit word, -1 is 0xFFFF and prints as 65535, just as -2 prints as 65534.
  state.vantors[0].pose_state = 0xFFFF;
  const JsonValue line = parsed(state_line(state, false));
  // The top-level walk_frame comes from vantor 0 as well, so both places have to print the word
  // the same way.
  EXPECT_EQ(line.at("walk_frame").integer(), 65534);
  EXPECT_EQ(vantor_object(line, 0).at("walk_frame").integer(), 65534);
  EXPECT_EQ(vantor_object(line, 0).at("pose_state").integer(), 65535);
  // Words the line prints signed stay signed.
  state.vantors[0].anim = Anim{22, -2, std::nullopt};
  state.vantors[0].map_sign = -1;
  // The object is copied, because the parsed line it lies in is a temporary that is gone after
  // this statement.
  const JsonValue acting = vantor_object(parsed(state_line(state, false)), 0);
  EXPECT_EQ(acting.at("anim_frame").integer(), -2);
  EXPECT_EQ(acting.at("anim_state").integer(), 22);
  EXPECT_EQ(acting.at("anim_cell").integer(), -1) << "an action without a cell";
  EXPECT_EQ(acting.at("map_sign").integer(), -1);
}

TEST_F(StateLine, NamesTheCarriedItemAndTheTrapSlot) {
  struct Case {
    std::uint16_t carried;
    std::int64_t printed;
    const char* name;
  };
  // Both empty_hand and code 0 are named "nothing", but only the first prints as -1. 0xFFFE prints
  // as 65534, so the -1 is a special case for empty_hand and not a signed reading of the word.
  // Codes 19 and 21 lie on either side of the icicle and must not borrow its name.
  for (const Case& c : std::vector<Case>{{empty_hand, -1, "nothing"},
                                         {0, 0, "nothing"},
                                         {1, 1, "white plunger"},
                                         {11, 11, "punch card (part 11)"},
                                         {12, 12, "Launch Briefcase"},
                                         {19, 19, "unknown code"},
                                         {20, 20, "icicle"},
                                         {21, 21, "unknown code"},
                                         {0xFFFE, 65534, "unknown code"}}) {
    // Vantor 1 is used so that the second entry of the top-level carried list is checked along
    // with the vantor's own object.
    state.vantors[1].carried = c.carried;
    const JsonValue line = parsed(state_line(state, false));
    EXPECT_EQ(vantor_object(line, 1).at("carried").integer(), c.printed) << c.carried;
    EXPECT_EQ(vantor_object(line, 1).at("carried_name").text, c.name) << c.carried;
    EXPECT_EQ(line.at("carried").items.at(1).integer(), c.printed) << c.carried;
  }
  struct Slot {
    std::uint16_t cursor;
    const char* name;
  };
  // Cursors go up in twos, one step per slot, so 6 is the fourth slot. Past 12 the name stays
  // "map", even for 0xFFFF, which keeps a wild cursor from indexing beyond the names.
  for (const Slot& s : std::vector<Slot>{{0, "detonator"},
                                         {2, "saw"},
                                         {6, "ice pick"},
                                         {10, "dynamite"},
                                         {12, "map"},
                                         {13, "map"},
                                         {40, "map"},
                                         {0xFFFF, "map"}}) {
    state.vantors[0].trap_cursor = s.cursor;
    EXPECT_EQ(vantor_object(parsed(state_line(state, false)), 0).at("trap_slot").text, s.name) << s.cursor;
  }
}

TEST_F(StateLine, KitCellsShowHeldPartsOrThoseMissingFromTheKit) {
  // Cells are the punch card, fuel canister and gyroscope. Vantor 0 holds the gyroscope and
  // the punch card; its kit has only the gyroscope's bit.
  struct Case {
    std::uint16_t carried;
    std::int16_t kit_blink;
    const char* cells;
  };
  // The punch card is held but not in the kit, so its cell is lit in every row, whatever the
  // blink. The gyroscope is in the kit, so its cell needs the blink at 1 and also a fitting hand:
  // codes 9, 12 and 20 light it, while code 8 and an empty hand leave it dark.
  for (const Case& c : std::vector<Case>{{9, -1, "[1,0,0]"},
                                         {9, 1, "[1,0,1]"},
                                         {12, 1, "[1,0,1]"},
                                         {8, 1, "[1,0,0]"},
                                         {empty_hand, 1, "[1,0,0]"},
                                         {20, 1, "[1,0,1]"}}) {
    state.vantors[0].carried = c.carried;
    state.vantors[0].kit_blink = c.kit_blink;
    const JsonValue cells = vantor_object(parsed(state_line(state, false)), 0).at("kit_cells");
    std::string shown = "[";
    // The string starts with its opening bracket, so a size above 1 means a cell has already been
    // added and a comma is due.
    for (const JsonValue& cell : cells.items) shown += (shown.size() > 1 ? "," : "") + cell.text;
    EXPECT_EQ(shown + "]", c.cells) << "carried " << c.carried << " blink " << c.kit_blink;
  }
  // With the blink on, a part in the kit shows even when the other vantor holds it; with
  // the blink off it does not.
  state.holders = {-1, -1, 2, -1, -1};
  // Bit 0x80 is the fuel canister's, the middle cell. Vantor 0 still carries code 20 with the
  // blink at 1 from the last row above, and the first check relies on that: an empty hand would
  // keep the cell dark.
  state.vantors[0].kit = 0x80;
  EXPECT_NE(state_line(state, false).find(R"("kit_cells":[0,1,0])"), std::string::npos);
  state.vantors[0].kit_blink = -1;
  EXPECT_NE(state_line(state, false).find(R"("kit_cells":[0,0,0])"), std::string::npos);
}

// A hazard is listed when its code is 13, 14 or 20 with no flag bit set, and its x is twice its
// entry, so entry 155 gives 310. The printed band is twice the block's number here, so block 3
// appears as band 6.
TEST_F(StateLine, HazardsAreThePlainTrapsOfTheFiveBlocksInScanOrder) {
  const std::size_t block = band_length;
  // Places a code by block, row and entry, with 156 entries to a row. Row 3, entry 155 is
  // therefore 3 * 156 + 155 = 623 bytes into its block.
  auto put = [&](std::size_t k, std::size_t row, std::size_t entry, std::uint8_t code) {
    state.objects[test::first_band + k * block + 156 * row + entry] = code;
  };
  put(0, 0, 5, 0);           // the known round's icicle, taken away
  put(0, 2, 10, 14 | 0x80);  // a hidden hole
  put(0, 3, 0, 13 | 0x20);   // a marked ice patch
  put(1, 3, 155, 13);        // the last entry of a block
  put(1, 1, 4, 14);          // listed before the entry above: row 1 comes first
  put(2, 1, 0, 15);          // a hatch cover is no hazard
  put(3, 2, 9, 20);
  put(4, 0, 3, 20);  // row 0 of the fifth block is not scanned
  put(4, 1, 7, 14);
  const std::string line = state_line(state, false);
  // The piece runs from the key to the closing bracket of the list; the + 1 keeps that bracket and
  // drops the comma after it. Comparing raw text checks the order of the hazards and of their keys
  // together.
  const std::size_t from = line.find("\"hazards\":");
  ASSERT_NE(from, std::string::npos);
  EXPECT_EQ(line.substr(from, line.find("],\"vantors\"") + 1 - from),
            R"j("hazards":[{"band":2,"row":1,"entry":4,"code":14,"x":8},)j"
            R"j({"band":2,"row":3,"entry":155,"code":13,"x":310},)j"
            R"j({"band":6,"row":2,"entry":9,"code":20,"x":18},)j"
            R"j({"band":8,"row":1,"entry":7,"code":14,"x":14}])j");

  // Only the four listed hazards are cleared. The flagged ones, the hatch cover and the one in row
  // 0 of the fifth block stay in place, so an empty list shows again that they are passed over.
  put(1, 1, 4, 0);
  put(1, 3, 155, 0);
  put(3, 2, 9, 0);
  put(4, 1, 7, 0);
  EXPECT_NE(state_line(state, false).find(R"("hazards":[],"vantors")"), std::string::npos);
}

TEST_F(StateLine, AbsentHatchPartsPrintMinusOne) {
  // A fresh record has no address and no other hatch. Both must print as -1, since 0 could be read
  // as a real value.
  state.hatch = HatchRecord{};
  const JsonValue hatch = parsed(state_line(state, false)).at("hatch");
  EXPECT_EQ(hatch.at("addr").integer(), -1);
  EXPECT_EQ(hatch.at("other").integer(), -1);
  EXPECT_EQ(hatch.at("seq").text, "idle");
  // The known round covers "bear" and the fresh record covers "idle", so the loop takes further
  // steps of the sequence.
  for (const auto& [seq, name] : std::vector<std::pair<HatchSeq, std::string>>{
           {HatchSeq::descend, "descend"}, {HatchSeq::close, "close"}, {HatchSeq::launched, "launched"}}) {
    state.hatch.seq = seq;
    EXPECT_EQ(parsed(state_line(state, false)).at("hatch").at("seq").text, name);
  }
}

// A default RoundState has gone through no set-up, so the line has to be written without relying
// on a loaded game. It still lists both vantors, which lets a reader of the line expect the same
// shape at all times.
TEST(StateLineOfNoRound, ARoundNeverSetUpStillGivesAWholeLine) {
  const RoundState empty;
  const std::string line = state_line(empty, false);
  // Stops the test here if the line is empty, because back() on an empty string is undefined.
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.back(), '\n');
  const JsonValue value = parsed(line);
  EXPECT_EQ(value.at("hazards").items.size(), 0u);
  EXPECT_EQ(value.at("vantors").items.size(), 2u);
}

// --- the sandbox island ----------------------------------------------------------

RoundState sandbox_round(std::uint64_t island, std::uint32_t seed) {
  // The island counts from 0 here but is printed from 1, so island 1 comes out as 2 in the line.
  RoundSetup setup;
  setup.island = island;
  setup.players = 2;
  setup.seed = seed;
  auto state = set_up_round(sandbox_exe(), setup);
  // The message after the check is built only when the check fails, so error() is not called on a
  // good result.
  EXPECT_TRUE(state) << state.error();
  // After a failed set-up the caller gets an empty round, so its later checks fail in the ordinary
  // way and nothing reads a missing value.
  return state ? std::move(*state) : RoundState{};
}

std::vector<std::string> keys_of(const JsonValue& object) { return object.keys; }

TEST(StateLineSandbox, AFreshRoundParsesAndCarriesEveryKeyInOrder) {
  const RoundState state = sandbox_round(1, 3);
  const std::string line = state_line(state, false);
  ASSERT_EQ(line.back(), '\n');
  // The first newline is also the last character, so the text can be split into records by line.
  EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";
  const JsonValue value = parsed(line);

  const std::vector<std::string> top{
      "frame",  "scene",   "island",   "players",    "phase", "clock_secs", "clock_secs_total",
      "screen", "map_x",   "x",        "y",          "dir",   "walk_frame", "pose_set",
      "mirror", "indoors", "surround", "objects",    "mask",  "carried",    "item_counts",
      "hatch",  "fires",   "rocket",   "rocket_asc", "end",   "difficulty", "hazards",
      "vantors"};
  // The reader keeps the keys in the order they were read, so this fails on a moved key as well as
  // on a missing or extra one. A key added to state_line has to be added at the same place here
  // and in the pinned line of the known round.
  EXPECT_EQ(keys_of(value), top);
  EXPECT_EQ(keys_of(value.at("hatch")), (std::vector<std::string>{"armed", "addr", "seq", "vantor", "frames",
                                                                  "bear_frames", "bear", "saved", "other"}));
  const std::vector<std::string> vantor{"x",
                                        "y",
                                        "screen",
                                        "map_x",
                                        "dir",
                                        "walk_frame",
                                        "walk_step",
                                        "pose_set",
                                        "mirror",
                                        "blank",
                                        "visitor",
                                        "carried",
                                        "carried_name",
                                        "kit",
                                        "dynamite",
                                        "briefcase_owned",
                                        "trap_open",
                                        "trap_cursor",
                                        "trap_slot",
                                        "action_state",
                                        "map_open",
                                        "map_sign",
                                        "map_cell",
                                        "map_col",
                                        "trail",
                                        "kit_blink",
                                        "kit_cells",
                                        "blocked",
                                        "raised",
                                        "pose_state",
                                        "clip",
                                        "launched",
                                        "out_of_round",
                                        "anim_state",
                                        "anim_frame",
                                        "anim_cell",
                                        "icicle_latch",
                                        "icicle_hit",
                                        "ball",
                                        "heat",
                                        "sink",
                                        "terrain_t",
                                        "base_t",
                                        "frozen"};
  ASSERT_EQ(value.at("vantors").items.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(keys_of(vantor_object(value, i)), vantor) << i;
    EXPECT_EQ(keys_of(vantor_object(value, i).at("ball")), (std::vector<std::string>{"flying", "row", "col", "vx"}));
    EXPECT_EQ(vantor_object(value, i).at("trail").items.size(), 5u);
    // In a new round the two flags agree, and so do clip and sink below. The flags are booleans,
    // so they go through text_of to be compared as words.
    EXPECT_EQ(text_of(vantor_object(value, i).at("blank")), text_of(vantor_object(value, i).at("visitor")));
    EXPECT_EQ(vantor_object(value, i).at("clip").text, vantor_object(value, i).at("sink").text);
  }

  EXPECT_EQ(value.at("frame").integer(), 0);
  EXPECT_EQ(value.at("phase").text, "playing");
  EXPECT_EQ(value.at("end").text, "none");
  EXPECT_EQ(value.at("island").integer(), 2);
  EXPECT_EQ(value.at("players").integer(), 2);
  EXPECT_EQ(value.at("objects").integer(), static_cast<std::int64_t>(state.placements.size()));
  EXPECT_EQ(value.at("item_counts").items.size(), 11u);
  // The state does not hold x in the units of the line, so the expected value is converted in the
  // same way as the printed one.
  EXPECT_EQ(value.at("x").integer(), to_units(state.vantors[0].x));
  // No tick has run yet, so the whole time is still on the clock.
  EXPECT_EQ(value.at("clock_secs").text, value.at("clock_secs_total").text);
}

TEST(StateLineSandbox, AnActionStartAndASnowballHitShowTheirWordsUnsigned) {
  // Brings about both special words through the engine's own calls instead of writing them into
  // the state, so the line is checked against what play really leaves behind.
  RoundState state = sandbox_round(1, 3);
  VantorState& thrower = state.vantors[0];
  VantorState& target = state.vantors[1];
  // The two share a screen and a depth, and the ball below starts at column 103, moving right by
  // 3, with the target at 104. One call of move_snowball is therefore enough for the hit.
  thrower.screen = target.screen = 0;
  thrower.x = from_units(100);
  thrower.y = target.y = from_units(44);
  thrower.map_x = 80;
  target.x = from_units(104);
  target.blank = true;
  // Busy pouring water: the hit lands but starts no new action over it.
  target.raised = true;
  target.pose_state = action_pour;
  target.anim = Anim{action_pour, 2, std::nullopt};
  thrower.ball = Ball{true, 26, 103, 3};
  move_snowball(state, 0);
  // The start of the action puts -2 into two fields of vantor 0. The checks below see it as 65534
  // in walk_frame, which prints unsigned, and as -2 in anim_frame, which prints signed.
  start_action(state, 0, action_plunger, std::nullopt);

  const JsonValue line = parsed(state_line(state, false));
  EXPECT_EQ(vantor_object(line, 1).at("pose_state").integer(), 65535);
  EXPECT_EQ(line.at("walk_frame").integer(), 65534);
  EXPECT_EQ(vantor_object(line, 0).at("walk_frame").integer(), 65534);
  EXPECT_EQ(vantor_object(line, 0).at("anim_frame").integer(), -2);
  EXPECT_EQ(vantor_object(line, 0).at("anim_state").integer(), action_plunger);
}

// Two rounds from one set-up, fed the same keys, one of them written out and drawn from
// every tick, the other never: their lines and images stay byte for byte the same.
TEST(StateLineSandbox, RoundsReplayAlikeAndWritingThemOutChangesNothing) {
  RoundState watched = sandbox_round(4, 11);
  RoundState quiet = sandbox_round(4, 11);
  // The seed is fixed so that a failure comes back on the same tick in each run. It must not be 0,
  // because these xorshift steps would then give 0 for ever.
  std::uint32_t x = 2024;
  for (int n = 0; n < 26 * 150; ++n) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    TickKeys keys{};
    // Each key takes two bits of x and is down when both are 0, about one tick in four. The shift
    // has to stay below 32, so this serves at most 16 keys.
    for (std::size_t k = 0; k < keys.size(); ++k) keys[k] = ((x >> (2 * k)) & 3) == 0;
    const std::string line = state_line(watched, false);
    const Bytes image = segment_image(watched);
    // Writing a second time has to give the same text, which would fail if the first call had
    // changed anything that is printed.
    ASSERT_EQ(state_line(watched, false), line);
    ASSERT_EQ(segment_image(watched), image);
    // The results of the two ticks are compared as well. ASSERT stops the loop at the first tick
    // that differs, instead of reporting thousands that follow from it.
    ASSERT_EQ(tick(watched, keys), tick(quiet, keys));
  }
  EXPECT_EQ(state_line(watched, false), state_line(quiet, false));
  EXPECT_EQ(segment_image(watched), segment_image(quiet));
  EXPECT_EQ(watched.vantors, quiet.vantors);
  EXPECT_EQ(watched.objects, quiet.objects);
  EXPECT_EQ(watched.hatch, quiet.hatch);
  // A random number drawn while writing might not show in the line until much later, so the
  // generators' states are compared directly.
  EXPECT_EQ(watched.xorshift_a, quiet.xorshift_a);
  EXPECT_EQ(watched.xorshift_b, quiet.xorshift_b);
  // The frame count rises by one per tick, so all 3900 ticks have run and the round did not stop
  // counting on the way.
  EXPECT_EQ(parsed(state_line(quiet, false)).at("frame").integer(), 26 * 150);
}

}  // namespace
}  // namespace nivolt
