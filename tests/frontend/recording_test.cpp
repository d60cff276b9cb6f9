/*
 * Checks the text form of a recorded round in both directions. Ticks of held keys are folded into
 * runs, recording_text writes the settings, the runs and the closing state line as one script, and
 * read_recording_header parses the settings, checkpoints and state line back out. One deliberately
 * odd recording feeds several of the tests, and some change parts of it first.
 */
#include "frontend/recording.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace nivolt {
namespace {

using ::testing::HasSubstr;

// Settings count from zero here but from one in the text: island 4 is written as "# island 5" and
// difficulty 3 as "# difficulty 4". The two runs add up to 26 + 3 = 29 ticks, matching the tick in
// the state line. Changing a value here means changing the literal text expected further down.
RoundRecording unusual_recording() {
  RoundRecording recording;
  RoundSetup& setup = recording.setup;
  setup.island = 4;
  setup.launch_show = true;
  setup.players = 2;
  setup.difficulty = 3;
  setup.ticks_given = true;
  setup.ticks_per_frame = 13;
  setup.clock_seeding = true;
  setup.pinned_dos_time = DosTime{7, 93};
  // Larger than a signed 32-bit integer can hold, so writing or parsing it as one would show up in
  // the round trip.
  setup.seed = 4'000'000'000u;
  setup.cpu2 = true;
  setup.start_screen = 4;
  setup.start_x = -12;
  setup.heat2 = 40;
  setup.carry = 0;
  setup.gifts = {Gift{false, 40, 5}, Gift{true, 7, 12}};
  setup.rules.no_storm = true;
  setup.rules.visitor_draw = false;
  setup.rules.vantor_block = false;
  setup.rules.igloo_entry = igloo_entry_key;
  recording.clock_seconds = 240;
  recording.held_at_start = HeldKeys{0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0};
  recording.runs = {{HeldKeys{0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 26}, {HeldKeys{}, 3}};
  recording.last_state_line = R"({"tick":29,"p1":{"x":3}})";
  return recording;
}

TEST(Recording, TicksAreKeptAsRunsOfEqualKeysTheSixthKeyAmongThem) {
  RoundRecording recording;
  HeldKeys right{};
  right[3] = 7;  // any non-zero byte is held
  HeldKeys right_and_sixth = right;
  // Slots 5 and 11 are the sixth key of each player; the text names them "sixth" and "2:sixth".
  right_and_sixth[5] = 1;
  right_and_sixth[11] = 1;
  // Five ticks give three runs of 2, 1 and 2, because a tick extends the last run only when its
  // keys match that run's.
  for (const HeldKeys& held : {right, right, right_and_sixth, HeldKeys{}, HeldKeys{}}) record_tick(recording, held);
  ASSERT_EQ(recording.runs.size(), 3u);
  EXPECT_EQ(recording.runs[0], (KeyRun{HeldKeys{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 2}));
  EXPECT_EQ(recording.runs[1], (KeyRun{HeldKeys{0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1}, 1}));
  EXPECT_EQ(recording.runs[2], (KeyRun{HeldKeys{}, 2}));
  EXPECT_EQ(recorded_ticks(recording), 5u);
  const std::string text = recording_text(recording);
  EXPECT_THAT(text, HasSubstr("\nright sixth 2:sixth *1\n"));
}

TEST(Recording, CheckpointsFallBetweenTheKeyLinesAndReadBack) {
  RoundRecording recording = unusual_recording();
  HeldKeys up{};
  up[0] = 1;
  // The checkpoint at 240 falls inside the first run, so the text splits it into 240 and 60. The
  // one at 480 lands exactly where the second run ends (300 + 180), so nothing is split there.
  recording.runs = {{up, 300}, {HeldKeys{}, 180}, {up, 25}};
  recording.checkpoints = {{240, 0x0123456789abcdefu, 0}, {480, 42, 0}};
  const std::string text = recording_text(recording);
  EXPECT_THAT(text, HasSubstr("\nup *240\n# at 240 0123456789abcdef\nup *60\nwait *180\n"
                              "# at 480 000000000000002a\nup *25\n# end "));
  const auto header = read_recording_header(text);
  ASSERT_TRUE(header.has_value()) << header.error();
  ASSERT_EQ(header->checkpoints.size(), 2u);
  EXPECT_EQ(header->checkpoints[0].tick, 240u);
  EXPECT_EQ(header->checkpoints[0].digest, 0x0123456789abcdefu);
  EXPECT_EQ(header->checkpoints[1].digest, 42u);
  // Two key lines, "up *60" and "wait *180", stand between the checkpoints, so the second is three
  // lines below the first.
  EXPECT_GT(header->checkpoints[1].line, header->checkpoints[0].line + 2);

  for (const std::string_view bad : {"# at 240 0123\n", "# at 100 0123456789abcdef\n", "# at x 0123456789abcdef\n"}) {
    std::string damaged = text;
    // 26 characters is the whole second checkpoint line: 9 up to the digest, 16 hex digits and the
    // newline. The replacements have a short digest, a tick not after 240, and a tick that is no
    // number.
    damaged.replace(damaged.find("# at 480"), 26, bad);
    const auto refused = read_recording_header(damaged);
    ASSERT_FALSE(refused.has_value()) << bad;
    EXPECT_THAT(refused.error(), HasSubstr(": a checkpoint reads `# at TICK DIGEST`, its tick after the one before"));
  }
}

TEST(Recording, CheckpointsAreDueEverySecondOfTicks) {
  RoundRecording recording;
  std::vector<std::uint64_t> due;
  for (int tick = 0; tick < 500; ++tick) {
    record_tick(recording, HeldKeys{});
    // Asked after the tick is recorded, so the count is already 1 on the first pass and 500 passes
    // reach 240 and 480 but not 720.
    if (checkpoint_due(recording)) due.push_back(recorded_ticks(recording));
  }
  EXPECT_EQ(due, (std::vector<std::uint64_t>{240, 480}));
  EXPECT_NE(state_digest("{\"tick\":1}"), state_digest("{\"tick\":2}"));
}

TEST(Recording, TheTextIsAnInputScriptHeadedBySettingsAndClosedByTheStateLine) {
  const std::string text = recording_text(unusual_recording());
  EXPECT_TRUE(text.starts_with("# nivolt recording 1\n"));
  // Matching one unbroken block fixes the order of these lines as well as their wording.
  EXPECT_THAT(text, HasSubstr("\n# island 5\n# launch show\n# players 2\n# difficulty 4\n# clock 240\n"
                              "# frame_ticks 13\n# placement clock 07.93\n# seed 4000000000\n# computer 2\n"
                              "# held 000010 100000\n"));
  EXPECT_THAT(text, HasSubstr("\n# gifts 1:40:5 2:7:12\n"));
  EXPECT_THAT(text, HasSubstr("\nright fire *26\nwait *3\n# end {\"tick\":29,\"p1\":{\"x\":3}}\n"));
  EXPECT_TRUE(text.ends_with("}\n"));
}

TEST(Recording, TheHeaderReadsBackToTheSameSetUp) {
  const RoundRecording written = unusual_recording();
  const std::string text = recording_text(written);
  const auto header = read_recording_header(text);
  ASSERT_TRUE(header.has_value()) << header.error();
  EXPECT_EQ(header->last_state_line, written.last_state_line);
  EXPECT_EQ(header->held_at_start, written.held_at_start);
  ASSERT_TRUE(header->setup.pinned_dos_time.has_value());
  EXPECT_EQ(header->setup.pinned_dos_time->hundredths, 93);
  // The clock is written from clock_seconds, which lies outside the setup, but it is read back
  // into setup.clock.
  EXPECT_EQ(header->setup.clock, std::optional<std::uint16_t>(240));
  EXPECT_EQ(header->setup.start_x, std::optional<std::int32_t>(-12));
  EXPECT_EQ(header->setup.gifts, written.setup.gifts);
  // Every setting: what was read writes out as the same text.
  RoundRecording again = written;
  // Runs, clock_seconds and the state line still come from the original, so equal text depends on
  // the setup and held keys that were read.
  again.setup = header->setup;
  again.held_at_start = header->held_at_start;
  EXPECT_EQ(recording_text(again), text);
}

TEST(Recording, PlacementFromAStateOrASeedAndNoKeysTakenOver) {
  RoundRecording recording = unusual_recording();
  // No value is different from twelve zeros: it is written as "# held none" and must read back as
  // no value.
  recording.held_at_start.reset();
  for (const auto& [obj_state, seeding, expected] :
       {std::tuple{std::optional<std::uint16_t>(0x469), false, "# placement state 0x0469\n"},
        std::tuple{std::optional<std::uint16_t>(), false, "# placement seed\n"}}) {
    recording.setup.obj_state = obj_state;
    recording.setup.clock_seeding = seeding;
    const std::string text = recording_text(recording);
    EXPECT_THAT(text, HasSubstr(expected));
    EXPECT_THAT(text, HasSubstr("# held none\n"));
    const auto header = read_recording_header(text);
    ASSERT_TRUE(header.has_value()) << header.error();
    EXPECT_EQ(header->setup.obj_state, obj_state);
    EXPECT_FALSE(header->setup.clock_seeding);
    EXPECT_FALSE(header->held_at_start.has_value());
  }
}

}  // namespace
}  // namespace nivolt
