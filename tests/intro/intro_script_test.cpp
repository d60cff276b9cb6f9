// The script's commands: the swinging counters, the text strip and the two vantors' phases.

#include "intro/intro_script.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "intro/intro_fixture.hpp"

namespace nivolt {
namespace {

using intro_test::picture_row;
using intro_test::screen_row;

// A scene whose scripts all repeat one command.
IntroState repeating(std::uint8_t command) {
  // Works on a copy of the sandbox files and stops at frame 1, before any command has run, so n
  // steps afterwards are n executions. All three scripts get the command because commands 2 and 5
  // change next_script on the way; with only script 0 replaced, the scene would then leave the
  // command under test.
  intro_test::RawIntroFiles files = intro_test::sandbox_files();
  for (int script = 0; script < 3; ++script) files.set_script(script, {command});
  IntroState state = intro_test::state_of(files);
  seek_intro(state, 1);
  return state;
}

// Compares only rows 0 to 53, the strip above the title picture, and gives up at the first row
// that differs.
bool strip_shows(const IntroState& state, ByteView rows_of_80) {
  for (int row = 0; row < 54; ++row) {
    if (screen_row(state, row) != picture_row(rows_of_80, row)) return false;
  }
  return true;
}

TEST(IntroScript, CommandTwoTurnsTheTextPagesEveryFourteenSteps) {
  IntroState state = repeating(2);
  const intro_test::RawIntroFiles& files = intro_test::sandbox_files();
  // n counts from 1, while files.pages counts from 0. The rows of a page begin at the third byte
  // of its file, so the first two are skipped.
  const auto page = [&](int n) { return ByteView(files.pages[n - 1]).subspan(2); };
  const Bytes sky_row = screen_row(state, 0);
  struct Turn {
    int executions;
    std::function<bool()> shows;
  };
  // The numbers are totals since frame 1, not steps between stops. 13 and 27 are one short of a
  // turn, so a page that comes early fails as well as one that comes late.
  const std::vector<Turn> turns = {
      {13, [&] { return screen_row(state, 0) == sky_row; }}, {14, [&] { return strip_shows(state, page(1)); }},
      {27, [&] { return strip_shows(state, page(1)); }},     {28, [&] { return strip_shows(state, files.title); }},
      {42, [&] { return strip_shows(state, page(2)); }},     {56, [&] { return strip_shows(state, files.title); }},
      {70, [&] { return strip_shows(state, page(3)); }},
  };
  int executed = 0;
  for (const Turn& turn : turns) {
    for (; executed < turn.executions; ++executed) ASSERT_TRUE(step_intro(state));
    EXPECT_TRUE(turn.shows()) << "after " << turn.executions << " executions";
  }
  // 70 executions are five whole swings of 14, so the counter, which reads 1 after the first
  // execution, stands at 0 again.
  EXPECT_EQ(static_cast<std::int16_t>(intro_word(state, intro_at::counter2)), 0);
  EXPECT_EQ(intro_word(state, intro_at::next_script), 0);
  for (; executed < 84; ++executed) ASSERT_TRUE(step_intro(state));
  EXPECT_EQ(intro_word(state, intro_at::next_script), 1) << "the fifth turn hands over to script 1";
  // Unlike the turns at 28 and 56, the one at 84 does not bring the title back.
  EXPECT_TRUE(strip_shows(state, page(3)));
}

// The counter's values and the slot's moves over one full swing of each swinging command.
TEST(IntroScript, SwingingCommandsMoveTheirSlotUpThenDown) {
  struct Swing {
    std::uint8_t command;
    std::uint16_t slot;
    std::uint16_t counter;
    std::int16_t first_value;  // after the first execution
    int ups_first;             // moves up before the first move down
    int period;
  };
  // The first value and the first upward moves fit together: command 1 starts at 10 and its table
  // goes up to 12, so 10, 11 and 12 are its three moves up. Command 3 starts at 5 and goes to 10,
  // which makes six.
  for (const Swing& s : {Swing{1, 6, intro_at::counter1, 10, 3, 26}, Swing{2, 0, intro_at::counter2, 1, 6, 14},
                         Swing{3, 7, intro_at::counter3, 5, 6, 22}, Swing{4, 1, intro_at::counter4, 1, 6, 14}}) {
    IntroState state = repeating(s.command);
    const auto record = slot_record(state, s.slot);
    ASSERT_TRUE(record);
    const auto top = [&] { return static_cast<std::int16_t>(intro_word(state, *record + 2)); };
    const std::int16_t start = top();
    ASSERT_TRUE(step_intro(state));
    EXPECT_EQ(static_cast<std::int16_t>(intro_word(state, s.counter)), s.first_value) << int{s.command};
    for (int i = 1; i < s.ups_first; ++i) ASSERT_TRUE(step_intro(state));
    // The top is a screen row, so each move up makes it smaller by 1.
    EXPECT_EQ(top(), start - s.ups_first) << int{s.command};
    ASSERT_TRUE(step_intro(state));
    EXPECT_EQ(top(), start - s.ups_first + 1) << "command " << int{s.command} << " turns down";
    // ups_first + 1 steps are done and the loop adds period - 1 more. For command 1 that is 4 + 25
    // = 29, one period of 26 after the third step. A swing has as many moves up as down, so the
    // top is the same again.
    for (int i = s.ups_first + 1; i < s.ups_first + s.period; ++i) ASSERT_TRUE(step_intro(state));
    EXPECT_EQ(top(), start - s.ups_first) << "command " << int{s.command} << " is back after a whole swing";
  }
}

TEST(IntroScript, CommandsOneAndThreeTakeTheirFrameFromTheirTables) {
  for (const auto& [command, slot, table, counter, top] :
       {std::tuple{1, 6, intro_at::command1_frames, intro_at::counter1, 12},
        std::tuple{3, 7, intro_at::command3_frames, intro_at::counter3, 10}}) {
    intro_test::RawIntroFiles files = intro_test::sandbox_files();
    files.set_script0({static_cast<std::uint8_t>(command)});
    // The table's address belongs to counter value 0, so half of the entries lie before it:
    // command 1 uses offsets -13 to 12, command 3 offsets -11 to 10. Each entry gets its own
    // number, so a frame taken from a neighbouring entry would show.
    for (int value = -top - 1; value <= top; ++value) {
      files.data(table + value) = static_cast<std::uint8_t>(200 + value + 13);
    }
    IntroState state = intro_test::state_of(files);
    seek_intro(state, 1);
    const auto record = slot_record(state, static_cast<std::uint16_t>(slot));
    ASSERT_TRUE(record);
    // Thirty steps are longer than either swing, 26 and 22 steps, so the lookups go on past a wrap
    // of the counter.
    for (int i = 0; i < 30; ++i) {
      ASSERT_TRUE(step_intro(state));
      const auto value = static_cast<std::int16_t>(intro_word(state, counter));
      // The slot holds the table's byte modulo 100: at counter value 12 the byte is 225 and the
      // frame 25.
      EXPECT_EQ(intro_byte(state, *record + 10), (200 + value + 13) % 100) << "command " << command << " at " << value;
    }
  }
}

TEST(IntroScript, UnknownCommandsOnlyCountAFrame) {
  IntroState state = repeating(9);
  const IntroScreen before = state.screen;
  // Comparing the whole memory also rules out a changed counter or slot record, which the screen
  // alone would not show.
  const Bytes memory = state.memory;
  ASSERT_TRUE(step_intro(state));
  EXPECT_EQ(state.frame, 2u);
  EXPECT_EQ(state.screen, before);
  EXPECT_EQ(state.memory, memory);
}

// Command 5's vantor: where it is after each phase, and when the next script is chosen.
TEST(IntroScript, CommandFiveWalksItsVantorThroughThePhases) {
  IntroState state = repeating(5);
  const auto record = *slot_record(state, 4);
  // Both words must be read as signed, since the vantor ends with its left edge at -4.
  const auto box = [&] {
    return std::pair{static_cast<std::int16_t>(intro_word(state, record + 2)),
                     static_cast<std::int16_t>(intro_word(state, record + 6))};
  };
  struct Stop {
    int executions;  // in total
    std::uint16_t phase;
    std::int16_t top, left;
  };
  // The stops also fix the speeds: the hop rises 18 rows in 9 steps, the walk right covers 100 in
  // 25 steps, the walk back 104 in 26, and the sinking takes one step for each of its 28 rows.
  const std::vector<Stop> stops = {
      {1, 1, 148, 0},      // placed, not drawn
      {57, 2, 120, 0},     // risen 28 rows, then waited
      {66, 3, 102, 28},    // hopped up and right
      {91, 4, 102, 128},   // walked right
      {92, 5, 102, 128},   // picture shifted
      {93, 6, 102, 128},   // the sign drawn
      {119, 8, 102, 24},   // walked back
      {128, 9, 120, -4},   // hopped down
      {156, 10, 148, -4},  // sunk
  };
  int executed = 0;
  for (const Stop& stop : stops) {
    for (; executed < stop.executions; ++executed) ASSERT_TRUE(step_intro(state)) << executed;
    EXPECT_EQ(intro_word(state, intro_at::phase5), stop.phase) << "after " << stop.executions;
    EXPECT_EQ(box(), std::pair(stop.top, stop.left)) << "after " << stop.executions;
    // The next script is already chosen on the step that draws the sign. The walk back still runs
    // here because script 2 repeats command 5 too.
    EXPECT_EQ(intro_word(state, intro_at::next_script), stop.phase >= 6 ? 2 : 0) << "after " << stop.executions;
  }
  // Phase 10 begins after 156 executions, so its twentieth step is execution 176. That step
  // returns false but still counts its frame, which gives 1 + 176.
  for (; executed < 175; ++executed) ASSERT_TRUE(step_intro(state));
  EXPECT_FALSE(step_intro(state)) << "the twentieth step of phase 10 ends the scene";
  EXPECT_EQ(state.frame, 1u + 176u);
}

TEST(IntroScript, CommandFiveDrawsTheSignOverTheWholeScreen) {
  IntroState state = repeating(5);
  // Execution 93 is the one that draws the sign.
  for (int i = 0; i < 93; ++i) ASSERT_TRUE(step_intro(state));
  const auto sign = frame_record(state, 2);
  ASSERT_TRUE(sign);
  for (int row = 0; row < sign->rows; ++row) {
    const Bytes shown = screen_row(state, 97 + row);
    for (int column = 0; column < sign->width; ++column) {
      // The picture's bytes follow its two words for rows and width, hence the 4. They land from
      // row 97 and byte 22 of the screen row.
      ASSERT_EQ(shown[22 + column], intro_byte(state, sign->pointer + 4u + row * sign->width + column))
          << "row " << row << " column " << column;
    }
  }
}

TEST(IntroScript, CommandSixRepeatsItsLastPhase) {
  IntroState state = repeating(6);
  // 1 + 55 + 7 + 26 + 1 + 1 + 25 + 7 + 28 executions bring it to phase 10.
  for (int i = 0; i < 151; ++i) ASSERT_TRUE(step_intro(state));
  EXPECT_EQ(intro_word(state, intro_at::phase6), 10);
  const auto record = *slot_record(state, 5);
  const auto top = intro_word(state, record + 2);
  // Sixty steps are three times the twenty after which command 5 ends the scene from the same
  // phase.
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(step_intro(state));
  EXPECT_EQ(intro_word(state, intro_at::phase6), 10);
  EXPECT_EQ(intro_word(state, record + 2), top + 60) << "it keeps going down, out of sight";
  EXPECT_EQ(intro_word(state, intro_at::end_flag), 0);
}

// The followers: slot 8 with command 5, slot 9 with command 6.
TEST(IntroScript, FollowersAlternateTheirFramesAndSettleOnFourteen) {
  // settle counts back from the execution that reaches phase 10. The 28 before it are the sinking,
  // so slot 8 must show 14 after 19 of them, at 128 + 19 = 147, and slot 9 after 20, at 123 + 20 =
  // 143.
  for (const auto& [command, follower, settle] : {std::tuple{5, 8, 156 - 28 + 19}, std::tuple{6, 9, 151 - 28 + 20}}) {
    IntroState state = repeating(static_cast<std::uint8_t>(command));
    const auto record = *slot_record(state, static_cast<std::uint16_t>(follower));
    std::vector<int> frames;
    for (int i = 0; i < 8; ++i) {
      ASSERT_TRUE(step_intro(state));
      frames.push_back(intro_byte(state, record + 10));
    }
    // Phase 0, then phase 1 with c = 1..7: drawn from c = 4 on.
    const std::vector<int> expected = follower == 8 ? std::vector<int>{12, 12, 12, 12, 13, 12, 13, 12}
                                                    : std::vector<int>{13, 13, 13, 13, 12, 13, 12, 13};
    // Slot 8 shows 13 when c is 4 or 6 and 12 when it is 5 or 7; slot 9 has the two frames the
    // other way round.
    EXPECT_EQ(frames, expected) << "follower " << follower;
    for (int i = 8; i < settle; ++i) ASSERT_TRUE(step_intro(state));
    EXPECT_EQ(intro_byte(state, record + 10), 14) << "follower " << follower;
    ASSERT_TRUE(step_intro(state));
    EXPECT_EQ(intro_byte(state, record + 10), 14) << "follower " << follower << " is no longer drawn";
    // The clip rectangle must reach down to the last of the 200 rows again, or later drawing would
    // be cut off.
    EXPECT_EQ(intro_word(state, intro_at::clip_bottom), 199);
  }
}

}  // namespace
}  // namespace nivolt
