#include "app/console.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nivolt {
namespace {

TEST(Console, ReleasedOnlyWhenStartedAloneOnACharacterConsoleToPlay) {
  struct Case {
    ConsoleFacts facts;
    bool verbose_on;
    bool play_only;
    bool released;
  };
  const ConsoleFacts double_clicked{
      .attached_processes = 1, .output_is_character_device = true, .error_is_character_device = true};
  const Case cases[] = {
      {double_clicked, false, true, true},     // double-clicked, nothing asked but play
      {double_clicked, true, true, false},     // verbose keeps the console
      {double_clicked, false, false, false},   // headless arguments keep it
      {{2, true, true}, false, true, false},   // started from a command prompt
      {{0, true, true}, false, true, false},   // no console at all
      {{1, false, true}, false, true, false},  // output redirected to a file or pipe
      {{1, true, false}, false, true, false},  // errors redirected
  };
  for (const Case& c : cases) {
    EXPECT_EQ(may_release_console(c.facts, c.verbose_on, c.play_only), c.released)
        << c.facts.attached_processes << c.facts.output_is_character_device << c.facts.error_is_character_device
        << " verbose " << c.verbose_on << " play-only " << c.play_only;
  }
}

TEST(Console, ADesktopStartShowsBoxesOnlyWhenPlayingWithNobodyReadingStandardError) {
  struct Case {
    bool desktop_option;
    bool verbose_on;
    bool play_only;
    bool error_is_terminal;
    bool boxes;
  };
  const Case cases[] = {
      {true, false, true, false, true},    // the desktop entry's start
      {false, false, true, false, false},  // any other start: a pipe, a test harness
      {true, true, true, false, false},    // verbose: the messages are wanted as text
      {true, false, false, false, false},  // asked for more than play
      {true, false, true, true, false},    // typed in a terminal, which shows the message
  };
  for (const Case& c : cases) {
    EXPECT_EQ(may_show_desktop_boxes(c.desktop_option, c.verbose_on, c.play_only, c.error_is_terminal), c.boxes)
        << c.desktop_option << c.verbose_on << c.play_only << c.error_is_terminal;
  }
  EXPECT_FALSE(desktop_boxes_wanted(false, false, true));
}

struct ShownBox {
  std::string caption;
  std::string text;
};
std::vector<ShownBox> shown_boxes;

void record_box(std::string_view caption, std::string_view text) {
  shown_boxes.push_back({std::string(caption), std::string(text)});
}

// Puts the recorder in place of the system's box.
class BoxRecorder : public ::testing::Test {
 protected:
  void SetUp() override {
    shown_boxes.clear();
    previous_ = set_message_box_shower(&record_box);
  }
  void TearDown() override { set_message_box_shower(previous_); }

 private:
  MessageBoxShower previous_ = nullptr;
};

TEST_F(BoxRecorder, ABoxOnlyWhenTheConsoleIsDetachedOrTheStartWasTheDesktopsWithTheFriendlierText) {
  const ConsoleMode attached{.detached = false};
  report(attached, "console only");
  report2(attached, "console", "box");
  EXPECT_TRUE(shown_boxes.empty());

  for (const ConsoleMode boxed : {ConsoleMode{.detached = true}, ConsoleMode{.desktop = true}}) {
    shown_boxes.clear();
    report(boxed, "nivolt could not find the game — ü");
    report2(boxed, "short console text", "nivolt cannot start.\n\nlonger text");
    ASSERT_EQ(shown_boxes.size(), 2u);
    EXPECT_EQ(shown_boxes[0].caption, "nivolt");
    EXPECT_EQ(shown_boxes[0].text, "nivolt could not find the game — ü");
    EXPECT_EQ(shown_boxes[1].caption, "nivolt");
    EXPECT_EQ(shown_boxes[1].text, "nivolt cannot start.\n\nlonger text");
  }
}

TEST(Console, NothingToReleaseWhenOutputIsNotAConsole) {
  // The test's own output goes to a pipe or file, never to a console it owns alone.
  EXPECT_FALSE(console_may_be_released(false, true));
}

}  // namespace
}  // namespace nivolt
