/*
 * Plays rounds through run_play with a scripted window, turns the recordings it keeps into text
 * and hands that text to replay_recording, which must arrive at the same state line. Text is the
 * link between the two halves, so writing and reading the format are tested along with the play.
 * Further tests damage a good recording and expect a refusal naming the line, or compare pairs of
 * state lines with first_difference.
 */
#include "app/replay.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/fake_window.hpp"
#include "frontend/play_loop.hpp"
#include "frontend/recording.hpp"
#include "test_support/sandbox_game.hpp"

namespace nivolt {
namespace {

using testing::FakeWindow;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Turns key numbers into held flags. Numbers 0 to 5 belong to the first player and 6 to 11 to the
// second: keys({0, 6}) is written as "up 2:up". The index is not checked, so it must stay below
// 12.
HeldKeys keys(std::initializer_list<std::size_t> down) {
  HeldKeys held{};
  for (const std::size_t k : down) held[k] = 1;
  return held;
}

// Rounds played through the play loop with a scripted window, each kept as it ended.
std::vector<RoundRecording> play_and_record(FakeWindow& fake, RoundSetup base_setup) {
  // Filled by the callback below, which holds a reference to it; run_play returns before this
  // function does, so the reference stays valid throughout.
  std::vector<RoundRecording> kept;
  PlaySettings settings;
  settings.base_setup = std::move(base_setup);
  settings.exe_image = sandbox_exe();
  settings.go = true;
  settings.preferences.sound = false;
  settings.print = [](std::string_view) {};
  // Copies the recording, since it arrives by reference, and returns an empty expected to report
  // success to the loop.
  settings.keep_recording = [&kept](const RoundRecording& recording) -> std::expected<void, std::string> {
    kept.push_back(recording);
    return {};
  };
  SelectorState selector;
  Window window = fake.window();
  const auto played = run_play(window, {}, selector, settings);
  EXPECT_TRUE(played.has_value()) << played.error();
  return kept;
}

// Replaces the first match only. A missing match fails the test, so a change of format cannot
// leave a case running on undamaged text; the second check avoids calling replace with npos, which
// would throw.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A round seeded from the time of day, with the computer on vantor 2, restarted with fire
// held, then one ending by its clock; and one left with Escape, then the window closed.
TEST(RecordAndReplay, RoundsPlayedThroughTheLoopReplayToTheirStateLines) {
  RoundSetup setup;
  setup.players = 2;
  setup.cpu2 = true;
  setup.clock_seeding = true;
  setup.ticks_given = true;
  setup.ticks_per_frame = 2;
  // Two seconds, short enough for the long last hold to outlast the round.
  setup.clock = 2;
  FakeWindow fake;
  // 30 + 17 + 9 = 56 ticks, the length expected of the first recording.
  fake.hold(keys({3, 4}), 30).hold(keys({0}), 17).hold(keys({1, 3, 10}), 9);
  // R ends the first round and starts the second with key 4 held, which must turn up as
  // held_at_start.
  fake.press({"r"}, keys({4})).hold(keys({4, 2}), 25).hold(keys({6, 1}), 600);
  const std::vector<RoundRecording> clock_rounds = play_and_record(fake, setup);

  setup.cpu2 = false;
  // Without the short clock the next two rounds end by Escape and by the script running out.
  setup.clock.reset();
  FakeWindow escaped;
  escaped.hold(keys({2, 9}), 40).hold(keys({6, 10, 4}), 21).press({"escape"});
  FakeWindow closed;
  closed.hold(keys({1, 7}), 33);
  std::vector<RoundRecording> recordings = clock_rounds;
  for (FakeWindow* window : {&escaped, &closed}) {
    for (RoundRecording& kept : play_and_record(*window, setup)) recordings.push_back(std::move(kept));
  }

  // Two clock rounds, one left with Escape and one closed. The indexes below rely on this count.
  ASSERT_EQ(recordings.size(), 4u);
  EXPECT_EQ(recorded_ticks(recordings[0]), 56u);
  EXPECT_FALSE(recordings[0].held_at_start.has_value()) << "--go starts with no keys taken over";
  EXPECT_EQ(recordings[1].held_at_start, keys({4}));
  EXPECT_THAT(recordings[1].last_state_line, HasSubstr("\"phase\":\"over\""));
  EXPECT_EQ(recorded_ticks(recordings[2]), 61u);
  EXPECT_EQ(recorded_ticks(recordings[3]), 33u);
  for (const RoundRecording& recording : recordings) {
    // The seed came from the time of day, so that time has to be in the recording for a replay to
    // start alike.
    ASSERT_TRUE(recording.setup.pinned_dos_time.has_value());
    const std::string text = recording_text(recording);
    const auto outcome = replay_recording(text, sandbox_exe(), std::nullopt);
    ASSERT_TRUE(outcome.has_value()) << outcome.error().message << "\n" << text;
    EXPECT_EQ(outcome->state_line, recording.last_state_line);
    EXPECT_FALSE(outcome->difference.has_value()) << *outcome->difference;
    EXPECT_FALSE(outcome->strayed.has_value()) << *outcome->strayed;
  }
  // Whole division: a last stretch shorter than the interval has no checkpoint.
  ASSERT_EQ(recordings[1].checkpoints.size(), recorded_ticks(recordings[1]) / checkpoint_ticks);
  EXPECT_GE(recordings[1].checkpoints.size(), 1u);

  // A key changed by hand plays a different round: the replay says when it strayed and
  // where it ends up apart.
  const std::string edited = replaced(recording_text(recordings[1]), "left fire *25", "right fire *25");
  const auto outcome = replay_recording(edited, sandbox_exe(), std::nullopt);
  // The edited text is still well formed, so the replay succeeds and reports the change as a
  // difference, not as an error.
  ASSERT_TRUE(outcome.has_value()) << outcome.error().message;
  ASSERT_TRUE(outcome->difference.has_value());
  EXPECT_THAT(*outcome->difference, StartsWith("`"));
  ASSERT_TRUE(outcome->strayed.has_value());
  EXPECT_THAT(*outcome->strayed, StartsWith("between ticks 0 and 240 (line "));
}

// The sixth key, bound to a key, is kept and replayed; held while R restarts the round, it is
// not taken over into the new round.
TEST(RecordAndReplay, ARoundPlayedWithTheSixthKeyReplaysToItsStateLine) {
  RoundSetup setup;
  setup.players = 2;
  setup.ticks_given = true;
  setup.ticks_per_frame = 1;
  FakeWindow fake;
  // Key 5 is the first player's sixth and key 11 the second's, giving lines such as "right sixth
  // *20".
  fake.hold(keys({3}), 12).hold(keys({3, 5}), 20).hold(keys({9, 11}), 15);
  fake.press({"r"}, keys({5, 4})).hold(keys({2, 5}), 30).press({"escape"});
  const std::vector<RoundRecording> recordings = play_and_record(fake, setup);
  ASSERT_EQ(recordings.size(), 2u);
  for (const RoundRecording& recording : recordings) {
    const std::string text = recording_text(recording);
    // The sixth key stands last among a player's keys, directly before the run length, in both
    // rounds.
    EXPECT_THAT(text, HasSubstr("sixth *"));
    const auto outcome = replay_recording(text, sandbox_exe(), std::nullopt);
    ASSERT_TRUE(outcome.has_value()) << outcome.error().message << "\n" << text;
    EXPECT_EQ(outcome->state_line, recording.last_state_line);
    EXPECT_FALSE(outcome->difference.has_value()) << *outcome->difference;
  }
  // Of keys 5 and 4 held during the restart only 4 remains, the fifth digit of the first group.
  EXPECT_THAT(recording_text(recordings[1]), HasSubstr("\n# held 000010 000000\n"));
}

struct BadRecording {
  const char* what;
  // Receives the good text and returns the damaged one, so each case starts from the same
  // recording.
  std::function<std::string(const std::string&)> damage;
  std::string message;
};

TEST(RecordAndReplay, ABadRecordingIsRefusedNamingItsLine) {
  RoundRecording recording;
  recording.setup.players = 2;
  recording.clock_seconds = 300;
  // 26 + 4 = 30 ticks, matching the tick in the made-up state line.
  recording.runs = {{keys({3}), 26}, {keys({0, 6}), 4}};
  recording.last_state_line = R"({"tick":30})";
  const std::string good = recording_text(recording);
  // 2 lines of format and remark, 28 settings, the two key lines, the state line.
  ASSERT_THAT(good, HasSubstr("# igloo_entry walk\nright *26\nup 2:up *4\n# end {\"tick\":30}\n"));
  // Keeps the newline before the marker, so the last key line is still complete.
  const auto without_last_line = [](const std::string& text) { return text.substr(0, text.rfind("# end")); };
  // Line numbers refer to the damaged text. Removing "# launch hide" moves the first key line from
  // 31 to 30, where the gap is noticed, and a second seed is reported on its own line, 11. A text
  // cut after "up 2:u" counts as stopping early, not as an unknown key "u".
  const BadRecording cases[] = {
      {"empty", [](const std::string&) { return std::string(); }, "line 1: the recording is empty"},
      {"an input script", [](const std::string&) { return std::string("right *5\n"); },
       "line 1: not a nivolt recording (it should begin with `# nivolt recording 1`)"},
      {"another version", [](const std::string& t) { return replaced(t, "recording 1", "recording 2"); },
       "line 1: a recording in format 2 from another version; this nivolt reads format 1"},
      {"cut before the state line", without_last_line,
       "line 32: the recording stops here without its closing state line (cut short?)"},
      {"cut inside the state line", [](const std::string& t) { return t.substr(0, t.size() - 4); },
       "line 33: the state line is cut short"},
      {"cut inside a key line",
       [&](const std::string& t) { return without_last_line(t).substr(0, t.find("up 2:u") + 6); },
       "line 32: the recording stops here without its closing state line (cut short?)"},
      {"a key edited", [](const std::string& t) { return replaced(t, "up 2:up", "up 2:jump"); },
       "line 32: unknown key jump (up/down/left/right/fire/wait)"},
      {"a setting edited", [](const std::string& t) { return replaced(t, "# island 1", "# island 8"); },
       "line 3: `island` cannot be `8`"},
      {"a held key that does not exist",
       [](const std::string& t) { return replaced(t, "# held none", "# held 000001 000000"); },
       "line 12: `held` cannot be `000001 000000`"},
      {"a setting given twice", [](const std::string& t) { return replaced(t, "# seed 0\n", "# seed 0\n# seed 1\n"); },
       "line 11: `seed` is given twice"},
      {"a setting taken out", [](const std::string& t) { return replaced(t, "# launch hide\n", ""); },
       "line 30: the setting `launch` is missing before the keys"},
      {"a setting after the keys",
       [](const std::string& t) { return replaced(t, "up 2:up *4\n", "up 2:up *4\n# parts on\n"); },
       "line 33: `parts` comes after the keys"},
      {"lines after the state line", [](const std::string& t) { return t + "wait *3\n"; },
       "line 34: more lines after the closing state line"},
  };
  for (const BadRecording& c : cases) {
    const auto outcome = replay_recording(c.damage(good), sandbox_exe(), std::nullopt);
    ASSERT_FALSE(outcome.has_value()) << c.what;
    // The flag must mark the fault as one of the recording itself, in addition to the right
    // message.
    EXPECT_TRUE(outcome.error().bad_recording) << c.what;
    EXPECT_EQ(outcome.error().message, c.message) << c.what;
  }
}

// Places are written as a path, with dots for members and indexes from 0, and the search ends at
// the first one: where x and y both differ, only `p1.x` is named. A value missing on the recorded
// side reads "nothing". If the texts differ but no single value can be named, as with a missing
// closing brace, a general message is returned.
TEST(RecordAndReplay, FirstDifferenceNamesThePlaceInTheStateLine) {
  const struct {
    const char* recorded;
    const char* replayed;
    std::optional<std::string> expected;
  } cases[] = {
      {R"({"tick":5,"p1":{"x":3}})", R"({"tick":5,"p1":{"x":3}})", std::nullopt},
      {R"({"tick":5,"p1":{"x":3,"y":1}})", R"({"tick":5,"p1":{"x":4,"y":2}})", "`p1.x`: recorded 3, replayed 4"},
      {R"({"hazards":[1,2,3]})", R"({"hazards":[1,2,5]})", "`hazards[2]`: recorded 3, replayed 5"},
      {R"({"hazards":[1,2]})", R"({"hazards":[1,2,5]})", "`hazards[2]`: recorded nothing, replayed 5"},
      {R"({"seq":"idle"})", R"({"seq":"bear"})", "`seq`: recorded \"idle\", replayed \"bear\""},
      {R"({"a":1,"b":2})", R"({"a":1,"c":2})", "`b`: the replay has `c` in its place"},
      {R"({"tick":5)", R"({"tick":5})", "the lines differ in form, not in any one value"},
  };
  for (const auto& c : cases) EXPECT_EQ(first_difference(c.recorded, c.replayed), c.expected) << c.recorded;
}

}  // namespace
}  // namespace nivolt
