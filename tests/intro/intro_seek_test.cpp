// Seeking: the card, the scene's first picture and stepping to later frames.

#include <gtest/gtest.h>

#include "intro/intro_fixture.hpp"
#include "intro/intro_script.hpp"
#include "intro/intro_state.hpp"

namespace nivolt {
namespace {

using intro_test::picture_row;
using intro_test::screen_row;

// Moves a state to chosen frames and looks at the raw screen rows, the slots and the intro's words
// in memory. A seek starts the intro afresh and steps to the frame asked for, so it can also go
// backwards. It returns the frame it reached, which is lower when the scene ends first or the
// request lies past the last frame. The later tests call step_intro after a seek to show what ends
// a scene: the step limit, an empty script or the end flag.
TEST(IntroSeek, FrameZeroIsTheCardInPaletteZero) {
  IntroState state = intro_test::sandbox_state();
  // Uses the state first, so the card has to replace an old screen, palette and slot list.
  seek_intro(state, 700);
  EXPECT_EQ(seek_intro(state, 0), 0u);
  EXPECT_EQ(intro_palette_flag(state), 0);
  const Bytes& card = intro_test::sandbox_files().card;
  for (int row = 0; row < 200; ++row) ASSERT_EQ(screen_row(state, row), picture_row(card, row)) << "row " << row;
  EXPECT_EQ(intro_slot_count(state), 8) << "slots 0 and 1 are registered only with the scene";
}

TEST(IntroSeek, FrameOneIsTheSkyAboveTheTitle) {
  IntroState state = intro_test::sandbox_state();
  EXPECT_EQ(seek_intro(state, 1), 1u);
  EXPECT_EQ(intro_palette_flag(state), 1);
  const Bytes& title = intro_test::sandbox_files().title;
  for (int row = 0; row < 54; ++row) {
    // Taken two bits at a time, 0xDD is 3, 1, 3, 1 and 0x77 is 1, 3, 1, 3, so the sky is a
    // checkerboard.
    ASSERT_EQ(screen_row(state, row), Bytes(80, row % 2 == 0 ? 0xDD : 0x77)) << "row " << row;
  }
  for (int row = 54; row < 200; ++row) ASSERT_EQ(screen_row(state, row), picture_row(title, row)) << "row " << row;
  EXPECT_EQ(intro_slot_count(state), 10);
  // As a signed word this is -1: no text page has been turned yet.
  EXPECT_EQ(intro_word(state, intro_at::strip_counter), 0xFFFF);
}

TEST(IntroSeek, CapturesTheTitleUnderTheTwoSwingingPieces) {
  IntroState state = intro_test::sandbox_state();
  seek_intro(state, 1);
  const Bytes& title = intro_test::sandbox_files().title;
  for (const auto& [slot, first_column] : {std::pair{0, 19}, {1, 56}}) {
    const auto record = slot_record(state, static_cast<std::uint16_t>(slot));
    ASSERT_TRUE(record);
    EXPECT_EQ(intro_word(state, *record), 28 * 14) << "slot " << slot;
    const auto frame = frame_record(state, static_cast<std::uint16_t>(slot));
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->rows, 28);
    ASSERT_EQ(frame->width, 14);
    for (int row = 0; row < 28; ++row) {
      for (int column = 0; column < 14; ++column) {
        // The piece is cut from row 166 and the slot's first byte column. For slot 0 its first
        // byte is title byte 166 * 80 + 19 = 13299.
        ASSERT_EQ(intro_byte(state, frame->pointer + 4u + row * 14u + column),
                  title.at(static_cast<std::size_t>(166 + row) * 80 + first_column + column))
            << "slot " << slot << " row " << row << " column " << column;
      }
    }
  }
}

TEST(IntroSeek, StopsAtTheLastFrameButNotBeforeTheSceneEnds) {
  IntroState endless = intro_test::endless_state();
  EXPECT_EQ(seek_intro(endless, 5'000), 1'841u);
  EXPECT_FALSE(endless.finished);
  EXPECT_EQ(seek_intro(endless, 1'841), 1'841u);
  EXPECT_EQ(seek_intro(endless, 17), 17u);

  IntroState sandbox = intro_test::sandbox_state();
  const std::uint32_t end = seek_intro(sandbox, 5'000);
  EXPECT_LT(end, 1'841u) << "the sandbox scene ends on its own";
  EXPECT_TRUE(sandbox.finished);
  // Going back one frame from a finished scene works only if the seek clears the finished state as
  // well.
  EXPECT_EQ(seek_intro(sandbox, end - 1), end - 1);
  EXPECT_FALSE(sandbox.finished) << "seeking starts afresh";
}

TEST(IntroSeek, SeekingTwiceGivesTheSamePicture) {
  IntroState state = intro_test::sandbox_state();
  seek_intro(state, 900);
  const Frame first = render_intro(state);
  seek_intro(state, 300);
  seek_intro(state, 900);
  EXPECT_EQ(render_intro(state), first);
}

TEST(IntroStep, StopsAfterTwoThousandFrames) {
  IntroState state = intro_test::endless_state();
  seek_intro(state, 1'841);
  // Stepping has its own limit, beyond the last frame a seek can reach: 159 more steps lead from
  // 1,841 to 2,000.
  while (step_intro(state)) {
  }
  EXPECT_EQ(state.frame, 2'000u);
  EXPECT_FALSE(step_intro(state));
  EXPECT_EQ(state.frame, 2'000u);
}

TEST(IntroStep, FinishesWhenTheNextScriptIsEmpty) {
  intro_test::RawIntroFiles files = intro_test::sandbox_files();
  files.set_script0({1, 3});
  files.data(intro_at::scripts[2]) = 0;
  IntroState state = intro_test::state_of(files);
  seek_intro(state, 1);
  // Set after the seek, which would otherwise reset it. The two commands of script 0 take frames 2
  // and 3; the third step then finds script 2 empty and counts no frame.
  set_intro_word(state, intro_at::next_script, 7);  // taken as script 2
  EXPECT_TRUE(step_intro(state));
  EXPECT_TRUE(step_intro(state));
  EXPECT_FALSE(step_intro(state));
  EXPECT_EQ(state.frame, 3u);
  EXPECT_EQ(state.script, 2);
  EXPECT_TRUE(state.finished);
}

TEST(IntroStep, TheEndFlagEndsTheSceneAfterItsStep) {
  IntroState state = intro_test::sandbox_state();
  seek_intro(state, 5'000);
  EXPECT_NE(intro_word(state, intro_at::end_flag), 0);
  EXPECT_EQ(intro_word(state, intro_at::phase5), 10);
  // The twentieth step of phase 10 is the one that sets the flag.
  EXPECT_EQ(intro_word(state, intro_at::counter5), 20);
  const std::uint32_t end = state.frame;
  EXPECT_FALSE(step_intro(state));
  EXPECT_EQ(state.frame, end);
}

}  // namespace
}  // namespace nivolt
