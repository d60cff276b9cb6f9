/*
 * Plays short scripted rounds on the sandbox game inside the test process and checks both the
 * lines a run returns and the files it leaves. The fixture holds the round's setup and an output
 * folder; a test fills a RunnerRequest, passes input runs to lines() or run(), then reads the
 * files back. Layout, trace, dump and retreat functions are also called directly on hand-made
 * states. Tick counts build on 26 ticks to a game frame, and trace fields are picked by column
 * number, so a column added in the middle would shift them.
 */
#include "app/round_runner.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/layout_lines.hpp"
#include "app/object_dump.hpp"
#include "app/retreat_keys.hpp"
#include "app/trace_csv.hpp"
#include "engine/round.hpp"
#include "test_support/sandbox_game.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator)) parts.push_back(part);
  // getline drops the empty part after a closing separator, so it is put back: "a,b," gives three
  // parts, not two. Empty text gives none.
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

std::vector<std::string> file_lines(const std::filesystem::path& path) {
  const auto bytes = read_file(path);
  if (!bytes) return {};
  std::vector<std::string> lines = split(std::string(bytes->begin(), bytes->end()), '\n');
  // The newline that closes the last line leaves an empty part behind, which is not a line. An
  // unreadable file gives an empty list, just as an empty file does.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The sandbox island with a pinned layout, one player, and an output folder.
struct RunnerTest : ::testing::Test {
  TempDir out;
  // Goes into each run as it stands, so a field set for one run still holds for the next in the
  // same test. gtest builds a new fixture for each test.
  RoundSetup setup;

  std::expected<std::vector<std::string>, std::string> run(const RunnerRequest& request,
                                                           const InputRuns& inputs) const {
    return run_round(RunnerInput{.executable = sandbox_exe(), .setup = setup, .inputs = inputs, .surround = {}},
                     request);
  }
  // Runs and expects success.
  std::vector<std::string> lines(const RunnerRequest& request, const InputRuns& inputs) const {
    auto result = run(request, inputs);
    // ASSERT cannot be used in a function that returns a value, so a failed run is reported here
    // and yields an empty list; callers that index the list check its size first. error() is
    // evaluated only when the check fails, which is when there is an error to read.
    EXPECT_TRUE(result) << result.error();
    return result.value_or(std::vector<std::string>{});
  }
  std::filesystem::path path(const char* name) const { return out.path() / name; }
};

// The cap shortens a run but never pads it: 30 ticks with a cap of 100 play 30. The last case adds
// 9 to the largest count, which would wrap to 8; the sum has to stay at the maximum.
TEST(TicksToPlay, UptoCapsOnlyAListThatHoldsEnough) {
  struct Case {
    InputRuns inputs;
    std::optional<std::uint64_t> upto;
    std::uint64_t played;
  };
  const std::vector<Case> cases = {
      {no_input(30), std::nullopt, 30},
      {no_input(30), 10, 10},
      {no_input(30), 30, 30},
      {no_input(30), 100, 30},
      {{}, 5, 0},
      {{}, std::nullopt, 0},
      {{{TickKeys{}, most}}, 52, 52},
      {{{TickKeys{}, most}, {TickKeys{}, 9}}, std::nullopt, most},
  };
  for (const Case& c : cases) EXPECT_EQ(ticks_to_play(c.inputs, c.upto), c.played) << c.played;
}

// A request for no files returns the summary and nothing else. An empty input list still sets up
// the round and reports it, with 0 ticks and the phase at Playing.
TEST_F(RunnerTest, SummaryLineCountsThePlayedTicks) {
  RunnerRequest request;
  request.upto = 100;
  const auto played = lines(request, no_input(52));
  ASSERT_EQ(played.size(), 1U);
  EXPECT_TRUE(played[0].starts_with("engine: island 1 players 1 ticks 52 clock ")) << played[0];
  EXPECT_TRUE(played[0].ends_with(" shots 0")) << played[0];

  const auto empty = lines(request, {});
  ASSERT_EQ(empty.size(), 1U);
  EXPECT_TRUE(empty[0].starts_with("engine: island 1 players 1 ticks 0 clock ")) << empty[0];
  EXPECT_NE(empty[0].find(" phase Playing "), std::string::npos) << empty[0];
}

// The cap is what ends this run: without it there would be 2^64 - 1 ticks to play.
TEST_F(RunnerTest, AnEndlessRunStopsAtUpto) {
  RunnerRequest request;
  request.upto = 30;
  const auto played = lines(request, {{TickKeys{}, most}});
  ASSERT_EQ(played.size(), 1U);
  EXPECT_NE(played[0].find(" ticks 30 "), std::string::npos) << played[0];
}

TEST_F(RunnerTest, ComputerPlayersAddHowTheRoundEnded) {
  setup.cpu2 = true;
  setup.players = 2;
  RunnerRequest request;
  request.end_suffix = true;
  const auto played = lines(request, no_input(26));
  ASSERT_EQ(played.size(), 1U);
  EXPECT_TRUE(played[0].ends_with(" shots 0 end None end_tick 0")) << played[0];

  // The second run starts a new round with this short clock. Its 26 * 30 = 780 ticks are enough
  // for the clock to run out, which gives phase Over and Some(Clock).
  setup.clock = 1;
  const auto ended = lines(request, no_input(26 * 30));
  ASSERT_EQ(ended.size(), 1U);
  EXPECT_NE(ended[0].find(" phase Over "), std::string::npos) << ended[0];
  EXPECT_NE(ended[0].find(" end Some(Clock) end_tick "), std::string::npos) << ended[0];
}

// 25 ticks at an interval of 10 give pictures at 10 and 20, and a closing one at 25. The summary
// counts the two from the interval, so it says 2 while the folder holds three files.
TEST_F(RunnerTest, ShotEveryWritesOnTheIntervalAndOnceAtTheEnd) {
  RunnerRequest request;
  request.shot_every = EveryTicks{10, path("shots")};
  const auto played = lines(request, no_input(25));
  ASSERT_FALSE(played.empty());
  EXPECT_TRUE(played.back().ends_with(" shots 2")) << played.back();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path("shots"))) {
    names.push_back(entry.path().filename().string());
  }
  // The order of a directory listing is unspecified; the padded tick numbers make name order equal
  // tick order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"frame_00010.bmp", "frame_00020.bmp", "frame_00025.bmp"}));
}

// A series writes the file of the last changed frame again while the frame stays the same: each
// picture must still be the frame of its own tick, as a run stopped there draws it.
TEST_F(RunnerTest, ShotEveryPicturesAreTheFramesOfTheirTicks) {
  TickKeys right{};
  right[key_right] = true;
  const InputRuns walking = {{right, 60}};
  RunnerRequest series;
  series.shot_every = EveryTicks{1, path("series")};
  lines(series, walking);
  // Ticks 25 to 27 and 52 to 53 sit around the ends of the first two game frames, where a picture
  // kept too long would show; 1 and 60 are the ends of the run.
  for (const std::uint64_t tick : {1u, 25u, 26u, 27u, 52u, 53u, 60u}) {
    RunnerRequest stopped;
    stopped.upto = tick;
    stopped.shot = path("stopped.bmp");
    lines(stopped, walking);
    EXPECT_EQ(read_file(path("series") / fmt::format("frame_{:05}.bmp", tick)), read_file(path("stopped.bmp")))
        << tick;
  }
}

// An interval of 0 turns the whole series off: the folder is not made, and the closing picture is
// left out too.
TEST_F(RunnerTest, ShotEveryZeroWritesNothing) {
  RunnerRequest request;
  request.shot_every = EveryTicks{0, path("shots")};
  const auto played = lines(request, no_input(25));
  ASSERT_FALSE(played.empty());
  EXPECT_TRUE(played.back().ends_with(" shots 0"));
  EXPECT_FALSE(std::filesystem::exists(path("shots")));
}

// Game frames end at ticks 26 and 52, so 60 ticks give two snapshots, numbered from 1 by game
// frame and not by tick. They count as shots in the summary.
TEST_F(RunnerTest, DemoDsWritesTheVariablesOfEveryGameFrame) {
  RunnerRequest request;
  request.demo_ds = path("ds");
  const auto played = lines(request, no_input(60));
  ASSERT_FALSE(played.empty());
  EXPECT_TRUE(played.back().ends_with(" shots 2")) << played.back();
  const auto first = read_file(path("ds") / "f00001.bin");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size(), 4128U);
  EXPECT_TRUE(std::filesystem::exists(path("ds") / "f00002.bin"));
  EXPECT_FALSE(std::filesystem::exists(path("ds") / "f00003.bin"));
}

TEST_F(RunnerTest, LayoutListsEveryPlacedObjectBeforeTheSummary) {
  RunnerRequest request;
  request.layout = true;
  const auto played = lines(request, {});
  ASSERT_GE(played.size(), 2U);
  // A second set-up gives the object count to expect, which relies on equal setups placing equal
  // objects. The header and the summary are the other two lines.
  auto set_up = set_up_round(sandbox_exe(), setup);
  ASSERT_TRUE(set_up);
  const std::size_t objects = set_up->placements.size();
  ASSERT_EQ(played.size(), objects + 2);
  EXPECT_TRUE(played[0].starts_with(fmt::format("layout: {} object(s) in island 1's five blocks", objects)))
      << played[0];
  for (std::size_t n = 1; n <= objects; ++n) EXPECT_TRUE(played[n].starts_with("  band ")) << played[n];
  EXPECT_TRUE(played.back().starts_with("engine: "));
}

TEST(LayoutLines, ObjectLinesAndTheHatch) {
  RoundState state;
  // The stored island counts from 0, so 2 prints as island 3. The x value is twice the entry: 6
  // gives 12 and 154 gives 308.
  state.world.island = 2;
  state.placements = {{.row = 1, .entry = 6, .band = 2, .code = 0x03},
                      {.row = 3, .entry = 154, .band = 8, .code = 0x8b}};
  EXPECT_EQ(layout_lines(state), (std::vector<std::string>{
                                     "layout: 2 object(s) in island 3's five blocks",
                                     "  band  2 row 1 entry   6 x  12 code 0x03",
                                     "  band  8 row 3 entry 154 x 308 code 0x8b (mound: hidden item)",
                                 }));
  state.placements.clear();
  // A found hatch is added to the header line and not listed as an object, so the count stays 0.
  // Its screen field is printed as the band.
  state.hatch_location = {.found = true, .row = 3, .entry = 40, .screen = 6};
  EXPECT_EQ(layout_lines(state),
            std::vector<std::string>{"layout: 0 object(s) in island 3's five blocks, hatch band 6 row 3 entry 40"});
}

TEST_F(RunnerTest, TraceRowsMatchTheHeader) {
  RunnerRequest request;
  request.trace = path("t.csv");
  const auto played = lines(request, no_input(60));
  ASSERT_EQ(played.size(), 2U);
  EXPECT_EQ(played[0], "wrote " + path("t.csv").string());
  const auto rows = file_lines(path("t.csv"));
  ASSERT_EQ(rows.size(), 61U);
  // The header constant ends in a newline, which file_lines has taken off.
  EXPECT_EQ(rows[0] + "\n", trace_csv_header);
  const std::size_t columns = split(rows[0], ',').size();
  EXPECT_EQ(columns, 38U);
  std::size_t frames_done = 0;
  for (std::size_t n = 1; n < rows.size(); ++n) {
    const auto fields = split(rows[n], ',');
    ASSERT_EQ(fields.size(), columns) << rows[n];
    EXPECT_EQ(fields[0], std::to_string(n));
    frames_done += fields[2] == "1" ? 1 : 0;
    // No computer player: action 99, no intents, slot 0, no keys, cell 0 for both.
    const std::vector<std::string> idle = {"99", "", "0", "", "0x00"};
    // Vantor 1's computer columns, 28 to 32, come before vantor 0's, 33 to 37.
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 28, fields.begin() + 33), idle) << rows[n];
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 33, fields.end()), idle) << rows[n];
    EXPECT_EQ(fields[19], "-1");  // empty hands
    EXPECT_EQ(fields[21], "0x0400");
  }
  EXPECT_EQ(frames_done, 2U);
}

TEST_F(RunnerTest, TraceShowsTheSecondVantorsComputerPlayer) {
  setup.cpu2 = true;
  setup.players = 2;
  RunnerRequest request;
  request.trace = path("t.csv");
  // 26 * 4 = 104 ticks are four game frames, enough for the computer player to have reported an
  // action, so the last row no longer shows 99.
  lines(request, no_input(26 * 4));
  const auto rows = file_lines(path("t.csv"));
  ASSERT_EQ(rows.size(), 26U * 4 + 1);
  const auto fields = split(rows.back(), ',');
  ASSERT_EQ(fields.size(), 38U);
  EXPECT_NE(fields[28], "99") << rows.back();
  EXPECT_EQ(fields[29].size(), 6U) << rows.back();
  EXPECT_TRUE(std::all_of(fields[29].begin(), fields[29].end(), [](char c) { return c >= '0' && c <= '9'; }));
  EXPECT_TRUE(fields[32].starts_with("0x")) << rows.back();
  EXPECT_EQ(fields[33], "99");  // vantor 0 has no computer player
}

// Before its first decision an attached computer player shows the state it starts with, not
// the columns of a vantor without one.
TEST_F(RunnerTest, TraceShowsAComputerPlayerFromTheFirstTick) {
  const std::vector<std::string> attached = {"0", "000000", "0", "", "0x00"};
  const std::vector<std::string> none = {"99", "", "0", "", "0x00"};
  for (const bool second : {true, false}) {
    setup.cpu1 = !second;
    setup.cpu2 = second;
    setup.players = 2;
    RunnerRequest request;
    request.trace = path("t.csv");
    lines(request, no_input(26));
    const auto rows = file_lines(path("t.csv"));
    ASSERT_EQ(rows.size(), 27U);
    // The loop stops at 25 because tick 26 completes the first game frame, and the computer player
    // may have decided by then.
    for (std::size_t n = 1; n <= 25; ++n) {
      const auto fields = split(rows[n], ',');
      ASSERT_EQ(fields.size(), 38U) << rows[n];
      ASSERT_EQ(fields[2], "0") << "no game frame is done before tick 26: " << rows[n];
      EXPECT_EQ(std::vector<std::string>(fields.begin() + 28, fields.begin() + 33), second ? attached : none)
          << rows[n];
      EXPECT_EQ(std::vector<std::string>(fields.begin() + 33, fields.end()), second ? none : attached) << rows[n];
    }
  }
}

TEST(TraceCsv, ComputerColumnsClampIntentsAndSpellKeys) {
  RoundState state;
  // Intents are clamped to one digit, which keeps the column six characters wide: -3 gives 0, and
  // 10 and 250 give 9, so the text is 005999. The slot is decimal and the cell two hex digits.
  state.computer_reports[1] = ComputerReport{.action = 7, .intents = {-3, 0, 5, 9, 10, 250}, .slot = 12, .cell = 0xA};
  // Keys 4 and 5 are both spelled F: keys 0, 3 and 5 read URF here, and keys 1, 2 and 4 below read
  // DLF.
  state.computer_keys[1] = {true, false, false, true, false, true};
  state.computer_reports[0] = ComputerReport{.action = 0, .intents = {}, .slot = 0, .cell = 0xFF};
  state.computer_keys[0] = {false, true, true, false, true, false};
  std::string csv;
  append_trace_row(csv, state, 5, true);
  ASSERT_TRUE(csv.ends_with("\n"));
  const auto fields = split(csv.substr(0, csv.size() - 1), ',');
  ASSERT_EQ(fields.size(), 38U);
  EXPECT_EQ(std::vector<std::string>(fields.begin() + 28, fields.end()),
            (std::vector<std::string>{"7", "005999", "12", "URF", "0x0a", "0", "000000", "0", "DLF", "0xff"}));
}

// A run keeps the text of a row's unchanged columns from tick to tick: every change to a shown
// value must still reach the next row, which then reads as one written from scratch.
TEST(TraceCsv, KeptColumnsFollowEveryChange) {
  struct Change {
    void (*apply)(RoundState&);
    bool shows;
  };
  // The changes pile up on one state, so their order counts: the intent is altered after the
  // report is set, because it reaches into that report, and the reset comes last. The later entry
  // that changes nothing checks that kept text is reused as it was.
  const std::vector<Change> changes = {
      {[](RoundState&) {}, false},
      {[](RoundState& s) { s.vantors[0].x += 3; }, true},
      {[](RoundState& s) { s.vantors[1].walk_step = -1; }, true},
      {[](RoundState& s) { s.vantors[1].kit = 0x0101; }, true},
      {[](RoundState& s) { s.vantors[0].carried = 12; }, true},
      {[](RoundState& s) { s.mask = 0x06c0; }, true},
      {[](RoundState& s) { s.vantors[0].raised = true; }, true},
      {[](RoundState& s) { s.vantors[1].frozen = 2; }, true},
      {[](RoundState& s) { s.vantors[1].blank = true; }, true},
      {[](RoundState& s) { s.computer_reports[1] = ComputerReport{.action = 3, .intents = {1}, .slot = 2, .cell = 7}; },
       true},
      {[](RoundState& s) { s.computer_keys[1][key_left] = true; }, true},
      {[](RoundState& s) { s.computer_reports[1]->intents[5] = 4; }, true},
      {[](RoundState&) {}, false},
      {[](RoundState& s) { s.computer_reports[1].reset(); }, true},
  };
  // The row without its tick, frame and frame_done columns.
  const auto tail = [](const std::string& row) {
    // Each step moves past one comma, so after three the text begins at the fourth column. The
    // tick differs from row to row and would hide whether anything else changed.
    std::size_t at = 0;
    for (int comma = 0; comma < 3; ++comma) at = row.find(',', at) + 1;
    return row.substr(at);
  };
  RoundState state;
  std::string kept;
  TraceRows rows(kept);
  std::string previous;
  for (std::size_t k = 0; k < changes.size(); ++k) {
    changes[k].apply(state);
    append_trace_row(rows, state, k + 1, false);
    // The new row may still sit in the writer's buffer, so it is flushed before kept is read. kept
    // gathers the rows of all passes, hence the comparison with its end.
    rows.out.flush();
    std::string fresh;
    append_trace_row(fresh, state, k + 1, false);
    ASSERT_TRUE(kept.ends_with(fresh)) << "change " << k << ": " << fresh;
    if (k > 0) {
      EXPECT_EQ(tail(fresh) != previous, changes[k].shows) << "change " << k << ": " << fresh;
    }
    previous = tail(fresh);
  }
}

// Lines fall on ticks 26, 52 and 78; the next would be 104, past the 100 played. Unlike a picture
// series, this one adds no closing line. The frame field holds the tick, not the game frame.
TEST_F(RunnerTest, StateEveryWritesALineEveryNTicks) {
  RunnerRequest request;
  request.state_every = EveryTicks{26, path("s.jsonl")};
  const auto played = lines(request, no_input(100));
  ASSERT_EQ(played.size(), 2U);
  EXPECT_EQ(played[0], fmt::format("wrote {} (3 state line(s))", path("s.jsonl").string()));
  const auto states = file_lines(path("s.jsonl"));
  ASSERT_EQ(states.size(), 3U);
  EXPECT_TRUE(states[0].starts_with("{\"frame\":26,")) << states[0];
  EXPECT_TRUE(states[2].starts_with("{\"frame\":78,")) << states[2];
}

TEST_F(RunnerTest, EndOutputsComeInTheirOrder) {
  RunnerRequest request;
  request.trace = path("t.csv");
  request.state_every = EveryTicks{5, path("s.jsonl")};
  request.levels_out = path("levels.bin");
  request.shot = path("r.bmp");
  request.state = path("state.json");
  request.dump_objects = true;
  const auto played = lines(request, no_input(10));
  // Five "wrote" lines, the objects total and the summary make seven. Lines for single objects
  // come in between, in a number that depends on the layout, so the last two are counted from the
  // back.
  ASSERT_GE(played.size(), 7U);
  EXPECT_EQ(played[0], "wrote " + path("t.csv").string());
  EXPECT_EQ(played[1], fmt::format("wrote {} (2 state line(s))", path("s.jsonl").string()));
  EXPECT_EQ(played[2], fmt::format("wrote {} (10 x 12 level words)", path("levels.bin").string()));
  EXPECT_EQ(played[3], "wrote " + path("r.bmp").string());
  EXPECT_EQ(played[4], "wrote " + path("state.json").string());
  EXPECT_TRUE(played[played.size() - 2].starts_with("objects: ")) << played[played.size() - 2];
  EXPECT_TRUE(played.back().starts_with("engine: "));

  const auto levels = read_file(path("levels.bin"));
  ASSERT_TRUE(levels);
  EXPECT_EQ(levels->size(), 240U);
  EXPECT_EQ(read_file(path("r.bmp"))->size(), 192054U);
  EXPECT_EQ(file_lines(path("state.json")).size(), 1U);
}

TEST(RetreatKeys, WalksAwayFromTheOtherVantor) {
  struct Case {
    std::size_t retreating;
    std::int32_t x, y, other_x, other_y;  // whole units
    bool blocked;
    std::uint64_t tick;
    std::size_t key;
  };
  // The vantor retreats along x for 156 ticks, then along y for 156, so 156/157 and 312/313 are
  // the edges. When blocked in the x phase it goes along y instead. Equal x gives right and equal
  // y gives down, so a tie still yields a key.
  const std::vector<Case> cases = {
      {0, 10, 20, 30, 20, false, 1, key_left},    {0, 30, 20, 10, 20, false, 1, key_right},
      {0, 10, 20, 10, 20, false, 156, key_right},  // equal x: right
      {0, 10, 10, 30, 20, false, 157, key_up},    {0, 10, 20, 30, 20, false, 312, key_down},
      {0, 10, 20, 30, 20, false, 313, key_left},  {0, 10, 10, 30, 20, true, 1, key_up},
      {1, 30, 25, 10, 20, false, 1, key_right},   {1, 30, 25, 10, 20, true, 1, key_down},
  };
  for (const Case& c : cases) {
    RoundState state;
    state.vantors[c.retreating].x = from_units(c.x);
    state.vantors[c.retreating].y = from_units(c.y);
    state.vantors[c.retreating].blocked = c.blocked;
    state.vantors[other_vantor(c.retreating)].x = from_units(c.other_x);
    state.vantors[other_vantor(c.retreating)].y = from_units(c.other_y);
    // Both vantors share one key array, each with its own block, so vantor 1's keys start at
    // keys_per_vantor.
    TickKeys expected{};
    expected[c.retreating * keys_per_vantor + c.key] = true;
    EXPECT_EQ(retreat_keys(state, c.retreating, c.tick), expected) << c.retreating << " tick " << c.tick;
  }
  // Positions are truncated toward zero: -2 stored is unit 0, not -1.
  RoundState state;
  // Unit 0 ties with the other vantor's 0, and a tie gives right. Rounding down would give -1, to
  // the left of the other, and the key would be left.
  state.vantors[0].x = -2;
  TickKeys right{};
  right[key_right] = true;
  EXPECT_EQ(retreat_keys(state, 0, 1), right);
}

// The p2 position columns (x, y) of every row of a trace.
std::vector<std::pair<std::string, std::string>> positions(const std::vector<std::string>& rows, std::size_t first) {
  // Row 0 is the header. The pair starts at column 4 for vantor 0 and at 12 for vantor 1, and
  // stays text because it is only compared for equality.
  std::vector<std::pair<std::string, std::string>> seen;
  for (std::size_t n = 1; n < rows.size(); ++n) {
    const auto fields = split(rows[n], ',');
    seen.emplace_back(fields[first], fields[first + 1]);
  }
  return seen;
}

TEST_F(RunnerTest, RetreatMovesOnlyTheRetreatingVantor) {
  setup.players = 2;
  RunnerRequest request;
  request.retreat = true;
  request.trace = path("t.csv");
  // The script's keys are ignored: only its length counts.
  TickKeys held{};
  held.fill(true);
  // 26 * 12 = 312 ticks cover both phases of the retreat, 156 along x and 156 along y.
  lines(request, {{held, 26 * 12}});
  auto rows = file_lines(path("t.csv"));
  auto p1 = positions(rows, 4);
  auto p2 = positions(rows, 12);
  EXPECT_NE(p1.front(), p1.back());
  EXPECT_TRUE(std::all_of(p2.begin(), p2.end(), [&](const auto& at) { return at == p2.front(); }));

  // With vantor 0 the computer's, vantor 1 retreats.
  setup.cpu1 = true;
  lines(request, {{held, 26 * 12}});
  rows = file_lines(path("t.csv"));
  p2 = positions(rows, 12);
  EXPECT_NE(p2.front(), p2.back());
}

TEST_F(RunnerTest, ObjectDumpSkipsABandMapOutsideTheSegment) {
  auto set_up = set_up_round(sandbox_exe(), setup);
  ASSERT_TRUE(set_up);
  RoundState& state = *set_up;
  const auto count_band = [](const std::vector<std::string>& dump, int band) {
    // The space after the number keeps band 2 from also matching band 20.
    return std::count_if(dump.begin(), dump.end(),
                         [&](const std::string& line) { return line.starts_with(fmt::format("obj band {} ", band)); });
  };
  const auto whole = object_dump_lines(state);
  ASSERT_GT(count_band(whole, 0), 0);
  ASSERT_GT(count_band(whole, 2), 0);
  EXPECT_TRUE(
      whole.back().starts_with(fmt::format("objects: {} non-zero byte(s); carried -1 / -1; kit ", whole.size() - 1)))
      << whole.back();

  // This word points to band 0's map. 0xFF00 leaves 256 of the 624 bytes inside a 64 KB segment,
  // yet the band is skipped as a whole, while band 2, with its own pointer, is still listed in
  // full.
  ASSERT_TRUE(write_u16(state.objects, 0x2600, 0xFF00));  // 624 bytes from here run past the end
  const auto cut = object_dump_lines(state);
  EXPECT_EQ(count_band(cut, 0), 0);
  EXPECT_EQ(count_band(cut, 2), count_band(whole, 2));
}

TEST(ObjectDump, RowZeroBytesAreMarked) {
  RoundState state;
  state.objects = Bytes(0x10000, 0);
  // The band number doubles as the byte offset into the pointer table, so band 4 is at + 4. Map
  // rows have 156 entries: + 7 is row 0 entry 7, and + 2 * 156 + 100 is row 2 entry 100. The other
  // pointers are 0 and lead to zero bytes, which give no lines. The marked row 0 byte still counts
  // in the total of 2.
  write_u16(state.objects, 0x2600 + 4, 0x6000);
  state.objects[0x6000 + 7] = 0x15;
  state.objects[0x6000 + 2 * 156 + 100] = 0x83;
  state.vantors[0].carried = 3;
  state.vantors[1].kit = 0x41;
  EXPECT_EQ(object_dump_lines(state),
            (std::vector<std::string>{
                "obj band 4 row 0 entry   7 code 0x15 (row 0: not an object)",
                "obj band 4 row 2 entry 100 code 0x83",
                "objects: 2 non-zero byte(s); carried 3 / -1; kit 0x0000 / 0x0041; mask 0x0400",
            }));
}

// Only the folders of the series are made; a single output file needs a folder that exists.
TEST_F(RunnerTest, PictureAndSnapshotFoldersAreCreated) {
  RunnerRequest request;
  request.shot_every = EveryTicks{26, out.path() / "new" / "deeper" / "shots"};
  request.demo_ds = out.path() / "other" / "ds";
  lines(request, no_input(26));
  // Tick 26 is both on the interval and the last one played, and it completes game frame 1, so one
  // run fills both folders.
  EXPECT_TRUE(std::filesystem::exists(request.shot_every->path / "frame_00026.bmp"));
  EXPECT_TRUE(std::filesystem::exists(*request.demo_ds / "f00001.bin"));
}

TEST_F(RunnerTest, AWriteFailureIsTheOnlyResult) {
  ASSERT_TRUE(write_file(path("plain"), std::string_view("x")));
  // A plain file used as a folder makes the write fail without relying on permissions.
  const std::filesystem::path under = path("plain") / "t.csv";
  RunnerRequest request;
  // A run that succeeds returns the layout lines too; the failed trace has to discard them and
  // leave the error alone.
  request.layout = true;
  request.trace = under;
  EXPECT_EQ(run(request, no_input(5)).error(), under.string() + ": Not a directory");

  RunnerRequest shots;
  shots.shot_every = EveryTicks{1, path("plain") / "shots"};
  const auto failed = run(shots, no_input(5));
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().ends_with(": Not a directory")) << failed.error();
}

TEST_F(RunnerTest, ADumpCheckPlaysNoTick) {
  ASSERT_TRUE(write_file(path("ds_short"), Bytes(10, 0)));
  RunnerRequest request;
  // A dump check takes the place of the run: five ticks and a trace are asked for, but a good dump
  // gives an empty list without the summary, and no trace is written. A dump of the wrong size is
  // an error that names the size found.
  request.dump_check = DumpCheckRequest{.dump = path("ds_short"), .strip_out = {}};
  request.trace = path("t.csv");
  EXPECT_EQ(run(request, no_input(5)).error(), "a data-segment dump must be 65536 bytes, this is 10");

  ASSERT_TRUE(write_file(path("ds_whole"), sandbox::make_data_segment()));
  request.dump_check = DumpCheckRequest{.dump = path("ds_whole"), .strip_out = {}};
  EXPECT_EQ(lines(request, no_input(5)), std::vector<std::string>{});
  EXPECT_FALSE(std::filesystem::exists(path("t.csv")));
}

}  // namespace
}  // namespace nivolt
