/*
 * Plays the intro against a scripted window and a counting engine, then checks which pictures were
 * presented, at which poll, and how the intro ended. The engine writes its frame number into the
 * first pixel, so a presented picture tells how far the scene had come. A script that runs out of
 * polls counts as a closed window, so tests that expect the end of the scene must supply enough
 * idle polls. The last test replaces the counting engine with the real one, fed with sandbox
 * files.
 */
#include "frontend/intro_player.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/fake_window.hpp"
#include "render/palette.hpp"
#include "sandbox/sandbox.hpp"

namespace nivolt {
namespace {

using testing::FakeWindow;

// An engine whose pictures carry the frame they show in their first pixel byte.
struct FakeEngine {
  std::uint32_t frame = 0;
  int steps = 0;
  // Far above the 1,841 steps of a full scene, so by default the script does not end early.
  int ends_after = 1'000'000;  // the step that reports the script's end

  // The callbacks refer back to this object, so it must outlive the engine it hands out; in
  // return, tests can read steps after the run.
  IntroEngine engine() {
    return IntroEngine{
        .seek = [this](std::uint32_t to) { frame = to; },
        .step =
            [this] {
              ++steps;
              // The step that reports the end is counted but does not advance the frame: with
              // ends_after at 3, steps reaches 3 and frame has moved twice.
              if (steps >= ends_after) return false;
              ++frame;
              return true;
            },
        .render =
            [this] {
              Frame picture{};
              // One byte holds the number, so it wraps: frame 257 shows as 1.
              picture[0] = static_cast<std::uint8_t>(frame);
              return picture;
            },
    };
  }
};

struct IntroFixture : ::testing::Test {
  FakeWindow fake;
  FakeEngine engine;
  std::vector<std::string> lines;
  Narrator narrator{.verbose = true, .print = [this](std::string_view line) { lines.emplace_back(line); }};

  std::expected<IntroOutcome, std::string> play(std::uint32_t ticks_per_frame = 26) {
    Window window = fake.window();
    return play_intro(window, engine.engine(), ticks_per_frame, narrator);
  }
  bool said(std::string_view text) const {
    for (const std::string& line : lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST(IntroStepPeriod, ScalesWithTheFrameDivisor) {
  // The divisor is applied before rounding down: 26 × 355 would give 9,230, not 9,231.
  EXPECT_EQ(intro_step_period(26), 9'231u);
  EXPECT_EQ(intro_step_period(1), 355u);
  EXPECT_EQ(intro_step_period(240), 85'211u);
  // A divisor of 0 counts as 1, which keeps the period above zero.
  EXPECT_EQ(intro_step_period(0), 355u);
}

TEST_F(IntroFixture, AKeyDuringTheCardSkipsTheWholeIntro) {
  fake.idle(5).press({"return"});
  // Comparing the returned expected with an outcome also fails if it holds an error.
  ASSERT_EQ(play(), IntroOutcome::skipped);
  ASSERT_EQ(fake.presented.size(), 1u);  // the scene's first picture never shows
  EXPECT_EQ(fake.presented[0].palette, palette_0);
  EXPECT_EQ(lines.back(), "nivolt: intro skipped\n");
}

TEST_F(IntroFixture, SkipInputsAreAClickReturnAndEscapeOnly) {
  struct Case {
    InputSnapshot input;
    bool skips;
  };
  const Case cases[] = {
      {InputSnapshot{.clicked = true}, true},
      {InputSnapshot{.pressed = {"escape"}}, true},
      {InputSnapshot{.pressed = {"up", "return"}}, true},
      {InputSnapshot{.pressed = {"p", "f1", "r"}}, false},
      {InputSnapshot{.held = testing::fire_held()}, false},  // holding is not pressing
  };
  for (const Case& c : cases) {
    // A new window drops the script and the poll count of the case before. The close that follows
    // ends the cases whose input does not skip.
    fake = FakeWindow{};
    fake.script.push_back(c.input);
    fake.close();
    EXPECT_EQ(play(), c.skips ? IntroOutcome::skipped : IntroOutcome::window_closed);
  }
}

TEST_F(IntroFixture, TheSecondScenePictureShowsOnTheTenthPass) {
  // Each pass adds 1,000 to the budget and a step costs 9,231. Nine passes give 9,000, which is
  // too little; the tenth gives 10,000 and pays for the second picture. The 12 extra polls leave
  // room for that before the script runs out.
  fake.idle(intro_card_ticks + 12);
  ASSERT_EQ(play(), IntroOutcome::window_closed);
  ASSERT_GE(fake.presented.size(), 3u);
  EXPECT_EQ(fake.presented[1].palette, palette_1);
  EXPECT_EQ(fake.presented[1].frame[0], 1);
  EXPECT_EQ(fake.presented_at_poll[1], intro_card_ticks);
  EXPECT_EQ(fake.presented_at_poll[2], intro_card_ticks + 10);
  EXPECT_EQ(fake.presented[2].frame[0], 2);
}

// A window that can sleep until input holds the card in a few waits rather than 3,600 polls,
// and for exactly as long: the scene begins on the schedule the polling card would keep.
TEST_F(IntroFixture, AWindowThatWaitsForInputHoldsTheCardWithoutPollingEveryTick) {
  fake.waits_for_input = true;
  // The card takes one poll and the second scene picture comes at poll 11, so twelve are enough.
  fake.idle(12);
  const TickTime start = fake.clock;
  ASSERT_EQ(play(), IntroOutcome::window_closed);
  ASSERT_GE(fake.presented.size(), 2u);
  EXPECT_EQ(fake.presented_at_poll[1], 1u) << "one poll held the whole card";
  EXPECT_EQ(fake.input_waits, 1u);
  EXPECT_EQ(fake.poll_times[1] - start, tick_length * std::int64_t{intro_card_ticks});
  // The scene then steps tick by tick as before: its second picture on the tenth pass.
  EXPECT_EQ(fake.presented_at_poll[2], 11u);
}

TEST_F(IntroFixture, InputCutsTheCardsWaitShort) {
  fake.waits_for_input = true;
  // P ends the wait but is not a skip input, so the card stays up and the click is what skips it.
  fake.press({"p"}).click();
  const TickTime start = fake.clock;
  ASSERT_EQ(play(), IntroOutcome::skipped);
  EXPECT_EQ(fake.polls, 2u);
  EXPECT_EQ(fake.poll_times[1] - start, tick_length) << "the click was polled on the next tick";
  EXPECT_EQ(fake.presented.size(), 1u);
}

TEST_F(IntroFixture, ClosingTheWindowDuringTheSceneIsNeitherOverNorSkipped) {
  fake.idle(intro_card_ticks + 40).close();
  ASSERT_EQ(play(), IntroOutcome::window_closed);
  EXPECT_FALSE(said("intro over"));
  EXPECT_FALSE(said("intro skipped"));
}

TEST_F(IntroFixture, TheSceneIsPlayedOutAfterItsLastFrame) {
  // With a divisor of 1, 1,841 steps take 654 ticks.
  fake.idle(intro_card_ticks + 700);
  // 1,841 steps at 355 cost 653,555. After 653 ticks the budget has received 653,000, so the last
  // step falls in tick 654, inside the 700 polls supplied.
  ASSERT_EQ(play(1), IntroOutcome::played_out);
  EXPECT_EQ(engine.steps, 1841);
  EXPECT_EQ(fake.polls, intro_card_ticks + 654);
  EXPECT_EQ(lines.back(), "nivolt: intro over — the setup selector\n");
}

TEST_F(IntroFixture, AScriptThatEndsEarlyEndsTheIntroAtTheEndOfThatTick) {
  engine.ends_after = 3;
  fake.idle(intro_card_ticks + 100);
  // The first tick pays for two steps (710) and carries 290 over; the second has 1,290 and pays
  // for the third step, which reports the end.
  ASSERT_EQ(play(1), IntroOutcome::played_out);
  EXPECT_EQ(engine.steps, 3);
  EXPECT_EQ(fake.polls, intro_card_ticks + 2);  // 1,000 of budget pay for two steps a tick
}

TEST_F(IntroFixture, TheOpeningLineGivesThePace) {
  fake.close();
  ASSERT_EQ(play(), IntroOutcome::window_closed);
  // Closing the window adds no line of its own.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "nivolt: intro — the QUOR card holds 15 s (the original's own wait), then 654 screens of the frostal "
            "scene at 9.23 a second. Return/Space/Esc or a click skips it.\n");
}

TEST_F(IntroFixture, NothingIsSaidWithoutVerbose) {
  // The print callback stays in place, so an empty list shows that the flag alone silences the
  // narrator.
  narrator.verbose = false;
  fake.idle(3).press({"escape"});
  ASSERT_EQ(play(), IntroOutcome::skipped);
  EXPECT_TRUE(lines.empty());
}

TEST_F(IntroFixture, APresentFailureEndsTheIntroWithItsText) {
  fake.present_error = "texture upload: out of memory";
  const auto played = play();
  ASSERT_FALSE(played);
  EXPECT_EQ(played.error(), "texture upload: out of memory");
}

TEST(IntroPlayer, PlaysTheSandboxIntroToItsEnd) {
  auto files = check_intro_files(sandbox::make_intro_exe(), sandbox::make_card_picture(), sandbox::make_title_picture(),
                                 {sandbox::make_text_page(1), sandbox::make_text_page(2), sandbox::make_text_page(3)});
  ASSERT_TRUE(files) << files.error();
  IntroState state = make_intro_state(std::move(*files));
  FakeWindow fake;
  // A divisor of 1 is used below, so a full scene needs 654 ticks and fits in these polls.
  fake.idle(intro_card_ticks + 700);
  Window window = fake.window();
  const auto played = play_intro(window, intro_engine(state), 1, Narrator{});
  ASSERT_TRUE(played);
  EXPECT_EQ(*played, IntroOutcome::played_out);
  ASSERT_GE(fake.presented.size(), 3u);
  // The scene must draw something other than the card, which an engine that left the picture
  // unchanged would not do.
  EXPECT_NE(fake.presented[0].frame, fake.presented[1].frame);
}

}  // namespace
}  // namespace nivolt
