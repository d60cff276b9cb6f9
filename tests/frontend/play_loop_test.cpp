/*
 * Runs the whole play loop against a scripted window: presses, holds and idle polls go in, and the
 * tests look at the printed lines, presented frames, selector state and saved files that come out.
 * Polls count from 1 and stand for time, so many expected numbers are sums over the script. A
 * script has to be filled before the loop runs, and a second run in one test needs the poll count
 * and script reset, and the selector too where its old state would matter. Separate helpers run
 * rounds of their own to compare outcomes, and a derived fixture adds a speaker and the pause.
 */
#include "frontend/play_loop.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings_file.hpp"
#include "engine/mini_json.hpp"
#include "frontend/demo_stream.hpp"
#include "frontend/fake_window.hpp"
#include "render/png.hpp"
#include "test_support/full_match.hpp"
#include "test_support/sandbox_game.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

using testing::FakeWindow;
using testing::fire_held;
using ::testing::HasSubstr;

// One run of the loop against a scripted window, collecting what it said and showed.
struct PlayFixture : ::testing::Test {
  FakeWindow fake;
  SelectorState selector;
  PlaySettings settings;
  std::vector<std::string> lines;
  std::vector<std::size_t> line_polls;  // the poll count when each line was said
  std::vector<SelectorState> drawn_selectors;
  std::vector<RoundSetup> go_setups;
  TempDir shots;

  PlayFixture() {
    settings.exe_image = sandbox_exe();
    settings.verbose = true;
    // With sound off, play() can hand the loop an empty speaker opener.
    settings.preferences.sound = false;
    settings.shot_folder = shots.path();
    // Both lists grow together here, so line_polls[i] belongs to lines[i]. Code that replaces this
    // callback has to push to both, or said_at() reads the wrong poll.
    settings.print = [this](std::string_view line) {
      lines.emplace_back(line);
      line_polls.push_back(fake.polls);
    };
    settings.draw_selector = [this](const SelectorState& state) {
      drawn_selectors.push_back(state);
      Frame frame{};
      // Filled with the zone's number, a presented frame tells which zone was highlighted without
      // needing the real artwork.
      frame.fill(state.cursor_zone);
      return frame;
    };
    // Notes the rounds begun from GO! while still building them with the real setup_for_go().
    // Rounds started by the demo, by --go or by R do not pass through here, so the size of
    // go_setups tells them apart.
    settings.go_setup = [this](const RoundSetup& base, const SelectorState& state) {
      go_setups.push_back(setup_for_go(base, state));
      return go_setups.back();
    };
  }

  // Builds the window from the fake at the time of the call, so a test may replace or refill the
  // fake between two runs. The selector keeps what the run left in it, which the tests read
  // afterwards.
  std::expected<void, std::string> play() {
    Window window = fake.window();
    return run_play(window, {}, selector, settings);
  }

  // The poll at which the first line containing the text was said; 0 when none was.
  std::size_t said_at(std::string_view text) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find(text) != std::string::npos) return line_polls[i];
    }
    // Polls count from 1, which leaves 0 free for "not found". A line said before the first poll
    // would give 0 as well, so ask said() about such a line.
    return 0;
  }
  bool said(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }
};

TEST(SetupForGo, TakesTheSelectorsChoicesAndGivesVantorTwoToTheComputerForOnePlayer) {
  RoundSetup base;
  base.seed = 77;
  const SelectorState one{.island = 4, .launch_show = true, .two_players = false, .difficulty = 3};
  const RoundSetup setup = setup_for_go(base, one);
  EXPECT_EQ(setup.island, 4u);
  // A round has two vantors even with one player; the second is then played by the computer, which
  // cpu2 tells.
  EXPECT_EQ(setup.players, 2u);
  EXPECT_TRUE(setup.launch_show);
  EXPECT_EQ(setup.difficulty, 3);
  EXPECT_TRUE(setup.cpu2);
  EXPECT_FALSE(setup.cpu1);
  EXPECT_EQ(setup.seed, 77u);

  SelectorState two = one;
  two.two_players = true;
  // The same choices with a second player leave vantor 2 to that player, so the one changed field
  // has to be enough to clear cpu2.
  EXPECT_FALSE(setup_for_go(base, two).cpu2);
}

TEST_F(PlayFixture, GoStartsARoundWithTheSelectorsSettings) {
  selector = {.island = 2, .launch_show = true, .two_players = false, .difficulty = 1, .cursor_zone = zone_go};
  fake.press({"return"}).idle(60);
  ASSERT_TRUE(play());
  ASSERT_EQ(go_setups.size(), 1u);
  EXPECT_EQ(go_setups[0].island, 2u);
  EXPECT_TRUE(go_setups[0].cpu2);
  // The selector counts islands from 0 and the printed line from 1, so island 2 is told as 3.
  EXPECT_EQ(said_at("nivolt: GO! island 3 2 player(s), launch site SHOW, "), 1u);
  // The round draws once per game frame of 26 ticks, the first at the 26th tick.
  ASSERT_GE(fake.presented_at_poll.size(), 2u);
  // RETURN is poll 1 and starts the round, whose ticks are polls 2, 3 and so on. The 26th tick is
  // therefore poll 27, and 26 more make 53.
  EXPECT_EQ(fake.presented_at_poll[0], 27u);
  EXPECT_EQ(fake.presented_at_poll[1], 53u);
  EXPECT_TRUE(selector.started);
}

TEST_F(PlayFixture, EscapeInARoundReturnsToTheSelectorAsItWas) {
  selector = {.island = 5, .cursor_zone = zone_go};
  // The 16 idle polls after Escape give the selector time to be drawn again, so that
  // drawn_selectors has a state from after the round.
  fake.press({"return"}).idle(30).press({"escape"}).idle(16);
  ASSERT_TRUE(play());
  EXPECT_TRUE(said("nivolt: round abandoned (Escape) — back to the selector\n"));
  ASSERT_FALSE(drawn_selectors.empty());
  const SelectorState& back = drawn_selectors.back();
  EXPECT_EQ(back.cursor_zone, zone_go);
  EXPECT_EQ(back.island, 5u);
  EXPECT_FALSE(back.started);
  EXPECT_FALSE(back.demo);
}

TEST_F(PlayFixture, EscapeInTheSelectorEndsThePlayWithSuccess) {
  fake.idle(3).press({"escape"}).idle(100);
  ASSERT_TRUE(play());
  EXPECT_EQ(fake.polls, 4u);
}

// F3 on the selector hands the window to the online menu; the selector goes on after it, or
// the loop ends when the window was closed meanwhile. Elsewhere F3 does nothing.
TEST_F(PlayFixture, F3OnTheSelectorRunsTheOnlineMenuAndTheSelectorGoesOnAfterIt) {
  std::vector<std::size_t> menu_polls;
  bool close_in_menu = false;
  settings.online_menu = [&](Window&, SelectorState& state, const std::optional<SpeakerLine>&)
      -> std::expected<bool, std::string> {
    menu_polls.push_back(fake.polls);
    state.cursor_zone = zone_go;  // what a game from the menu may leave behind
    state.started = true;
    return close_in_menu;
  };
  fake.idle(2).press({"f3"}).idle(2).press({"escape"});
  ASSERT_TRUE(play());
  EXPECT_EQ(menu_polls, std::vector<std::size_t>{3});
  EXPECT_FALSE(said("nivolt: GO! island")) << "a round started online does not start again locally";
  // Two idle polls, F3 at 3, two more idle polls after the menu, and Escape at 6.
  EXPECT_EQ(fake.polls, 6u);

  // A new fake begins with no polls and an empty script. The menu callback refers to the fixture's
  // member, so it reads the count of the new one.
  fake = FakeWindow{};
  menu_polls.clear();
  close_in_menu = true;
  fake.press({"f3"}).idle(5);
  ASSERT_TRUE(play());
  EXPECT_EQ(fake.polls, 1u) << "the window closed in the menu ends the loop";

  fake = FakeWindow{};
  menu_polls.clear();
  fake.press({"return"}).press({"f3"}).press({"escape"}).press({"escape"});
  // Earlier runs left their state in the selector, so it is put back on GO! for RETURN to start a
  // round. The first Escape then leaves that round and the second ends the loop.
  selector.cursor_zone = zone_go;
  selector.started = false;
  ASSERT_TRUE(play());
  EXPECT_TRUE(menu_polls.empty()) << "F3 in a round does nothing";
}

TEST_F(PlayFixture, ClosingTheWindowEndsThePlayWithSuccessInARound) {
  settings.go = true;
  fake.idle(5).close().idle(100);
  ASSERT_TRUE(play());
  EXPECT_EQ(fake.polls, 6u);
  EXPECT_TRUE(said("nivolt: starting the round directly (--go)\n"));
}

TEST_F(PlayFixture, SelectorKeysMoveTheSelectorAndRedrawAtOnce) {
  // The five keys arrive in one poll and are handled in order: two downs reach GO!, and F1 still
  // takes effect after P and R. The redraw comes at poll 1 instead of waiting for the eighth tick.
  fake.press({"down", "down", "p", "r", "f1"}).idle(2);
  ASSERT_TRUE(play());
  ASSERT_FALSE(drawn_selectors.empty());
  EXPECT_EQ(drawn_selectors[0].cursor_zone, zone_go);
  EXPECT_EQ(fake.presented_at_poll[0], 1u);
  EXPECT_TRUE(said("nivolt: vantor marker on\n"));
  EXPECT_FALSE(said("paused")) << "P pauses only a round";
  EXPECT_TRUE(fake.titles.empty());
}

TEST_F(PlayFixture, TheIdleSelectorIsRedrawnEveryEighthTick) {
  fake.idle(24);
  ASSERT_TRUE(play());
  EXPECT_EQ(fake.presented_at_poll, (std::vector<std::size_t>{8, 16, 24}));
}

// Runs a round (one game frame per tick) in which vantor 1 starts with an item in hand
// and R is pressed on the third tick, with the keys held then and for three ticks after,
// then released; gives back whether vantor 1's hands changed after the restart. A fresh
// fire press marks the item to be put away, which happens once fire is let go.
bool hands_change_after_restart(const HeldKeys& held_at_restart, const HeldKeys& held_after) {
  FakeWindow fake;
  SelectorState selector;
  PlaySettings settings;
  settings.exe_image = sandbox_exe();
  settings.preferences.sound = false;
  settings.verbose = true;
  settings.go = true;
  settings.base_setup.ticks_given = true;
  settings.base_setup.ticks_per_frame = 1;
  settings.base_setup.carry = 1;
  bool changed = false;
  settings.print = [&](std::string_view line) {
    // Two idle polls and the R press make three, so a change of hands counts only from the fourth
    // poll on, after the restart.
    if (fake.polls > 3 && line.starts_with("nivolt: items P1")) changed = true;
  };
  fake.idle(2).press({"r"}, held_at_restart).hold(held_after, 3).idle(9);
  Window window = fake.window();
  EXPECT_TRUE(run_play(window, {}, selector, settings));
  return changed;
}

TEST(PlayRestart, FireHeldThroughARestartIsNotAFreshPress) {
  EXPECT_FALSE(hands_change_after_restart({}, {}));
  // A fresh press does show, so the last check can tell.
  EXPECT_TRUE(hands_change_after_restart({}, fire_held()));
  // Fire is already down when R comes and stays down, so the new round must not take it for a
  // press; otherwise the release would put the item away as in the check above.
  EXPECT_FALSE(hands_change_after_restart(fire_held(), fire_held()));
}

TEST_F(PlayFixture, F2InARoundSavesNumberedScreenshots) {
  settings.go = true;
  settings.base_setup.ticks_given = true;
  settings.base_setup.ticks_per_frame = 1;
  // With one tick a game frame there is a new frame at each poll of the round, so even presses on
  // neighbouring polls have a frame of their own to save.
  fake.idle(2).press({"f2"}).idle(1).press({"f2"}).press({"f2"}).idle(1);
  ASSERT_TRUE(play());
  for (const char* name : {"nivolt-shot-000.bmp", "nivolt-shot-001.bmp", "nivolt-shot-002.bmp"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(shots.path() / name)) << name;
    EXPECT_TRUE(said(std::string("nivolt: saved ") + name + "\n")) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(shots.path() / "nivolt-shot-003.bmp"));
}

TEST_F(PlayFixture, F2SavesThePresentedFrameAsPngWhenAsked) {
  settings.go = true;
  settings.base_setup.ticks_given = true;
  settings.base_setup.ticks_per_frame = 1;
  settings.preferences.screenshot_format = PictureFormat::png;
  fake.idle(2).press({"f2"}).idle(1);
  ASSERT_TRUE(play());
  EXPECT_TRUE(said("nivolt: saved nivolt-shot-000.png\n"));
  ASSERT_EQ(fake.presented.size(), 4u);
  // One frame is drawn a tick from poll 1 on, so index 2 is the frame of poll 3, the one F2 was
  // pressed at.
  const auto& shown = fake.presented[2];
  EXPECT_EQ(read_file(shots.path() / "nivolt-shot-000.png"), build_png(shown.frame, shown.palette).value());
}

TEST_F(PlayFixture, F2BetweenGameFramesSavesTheNextDrawnFrame) {
  settings.go = true;  // 26 ticks a game frame
  fake.idle(4).press({"f2"}).idle(30);
  ASSERT_TRUE(play());
  EXPECT_TRUE(std::filesystem::is_regular_file(shots.path() / "nivolt-shot-000.bmp"));
  // The round starts without a RETURN poll here, so its 26th tick is poll 26 and not 27. F2 comes
  // at poll 5, between two frames, and has to be remembered until then.
  EXPECT_EQ(said_at("nivolt: saved nivolt-shot-000.bmp\n"), 26u);
  EXPECT_FALSE(std::filesystem::exists(shots.path() / "nivolt-shot-001.bmp"));
}

TEST_F(PlayFixture, F2InTheSelectorSavesNothing) {
  fake.press({"f2"}).idle(8).press({"f2"});
  ASSERT_TRUE(play());
  EXPECT_TRUE(std::filesystem::is_empty(shots.path()));
}

TEST_F(PlayFixture, AFailedScreenshotEndsThePlayWithItsError) {
  settings.go = true;
  settings.base_setup.ticks_given = true;
  settings.base_setup.ticks_per_frame = 1;
  // This folder is not created, so writing the picture fails and the error has to come out of the
  // loop.
  settings.shot_folder = shots.path() / "missing";
  fake.press({"f2"}).idle(5);
  const auto played = play();
  ASSERT_FALSE(played);
  EXPECT_THAT(played.error(), HasSubstr("nivolt-shot-000.bmp"));
}

TEST_F(PlayFixture, AFailedPresentEndsThePlayWithItsError) {
  fake.present_error = "copy: lost the device";
  fake.idle(20);
  const auto played = play();
  ASSERT_FALSE(played);
  EXPECT_EQ(played.error(), "copy: lost the device");
  // An idle selector is first presented at its eighth tick, so the error is met at poll 8 and the
  // remaining 12 polls of the script are not taken.
  EXPECT_EQ(fake.polls, 8u);
}

// One row of the attract demo test: two switches and whether they should lead to the demo. The
// name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct IdleCase {
  const char* name;
  bool panel_auto;
  bool demo;
  bool times_out;
};

class PlayIdle : public PlayFixture, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(PlayIdle, TheAttractDemoStartsAfter8000IdleTicksOnlyWithPanelAutoAndADemo) {
  const IdleCase& c = GetParam();
  settings.panel_auto = c.panel_auto;
  if (c.demo) settings.demo = DemoStream{0x0001, 0x0002, 0x0004};
  // Both values differ from what the demo sets, island 0 and site SHOW, so the checks at the end
  // can tell that it replaced them.
  selector = {.island = 3, .launch_show = false};
  fake.idle(8100);
  ASSERT_TRUE(play());
  if (!c.times_out) {
    EXPECT_FALSE(said("panel timeout"));
    return;
  }
  // The panel counts one frame for 8 ticks, so 1000 frames are 8000 ticks, and 8000 / 240 ticks a
  // second is 33.3 s. The script's other 100 polls run inside the demo round.
  EXPECT_EQ(said_at("nivolt: panel timeout — 1000 frames (33.3 s) of no input: the attract demo, island 1, launch site "
                    "SHOW, 3 recorded frames\n"),
            8000u);
  EXPECT_EQ(said_at("nivolt: demo — island 1, site SHOW, both vantors on the recorded stream (3 frames), clock "),
            8000u);
  EXPECT_THAT(lines, ::testing::Contains(HasSubstr("placement state 0x0469\n")));
  EXPECT_EQ(selector.island, 0u);
  EXPECT_TRUE(selector.launch_show);
  EXPECT_TRUE(selector.demo);
  EXPECT_EQ(selector.panel_frames, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayIdle,
                         ::testing::Values(IdleCase{"PanelAutoWithDemo", true, true, true},
                                           IdleCase{"PanelAutoWithoutDemo", true, false, false},
                                           IdleCase{"NoPanelAuto", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayFixture, ARoundEndedByItsClockReturnsToTheSelector) {
  // The selector begins with started set, so finding it false at the end shows that the end of the
  // round cleared it. Otherwise the panel would come back with a round still marked as begun.
  selector = {.cursor_zone = zone_go, .started = true};
  settings.go = true;
  settings.panel_auto = true;
  settings.base_setup.clock = 1;
  settings.base_setup.ticks_given = true;
  settings.base_setup.ticks_per_frame = 1;
  fake.idle(600);
  ASSERT_TRUE(play());
  const std::size_t over = said_at("nivolt: round over (the clock reached 00:00) — back to the selector, no winner\n");
  ASSERT_NE(over, 0u);
  EXPECT_EQ(said_at("nivolt: panel — GO! starts it, or it starts itself in 33 s\n"), over);
  ASSERT_FALSE(drawn_selectors.empty());
  EXPECT_FALSE(drawn_selectors.back().started);
  EXPECT_EQ(drawn_selectors.back().cursor_zone, zone_go);
}

TEST_F(PlayFixture, RDuringTheDemoRestartsTheDemo) {
  settings.panel_auto = true;
  settings.demo = DemoStream{0x0001};
  // The demo starts at poll 8000, so R comes ten polls into it.
  fake.idle(8010).press({"r"}).idle(5);
  ASSERT_TRUE(play());
  EXPECT_TRUE(said("nivolt: restarting the round\n"));
  EXPECT_TRUE(selector.demo);
  // The restarted round is the demo again, so its end would tell the demo's length.
  EXPECT_EQ(go_setups.size(), 0u);
}

TEST_F(PlayFixture, TheEndOfADemoRoundTellsTheStreamsLengthAndTheRestartedWait) {
  settings.panel_auto = true;
  settings.demo = DemoStream{0x0001, 0x0002, 0x0004};
  settings.base_setup.clock = 1;
  settings.base_setup.ticks_given = true;
  settings.base_setup.ticks_per_frame = 1;
  // 8000 idle polls bring up the demo, and the other 600 let its short clock run out.
  fake.idle(8600);
  ASSERT_TRUE(play());
  const std::size_t over = said_at("nivolt: round over (the clock reached 00:00) — back to the selector, no winner\n");
  ASSERT_NE(over, 0u);
  // Both lines have to come at the same poll: the demo's length is told as its round ends, not
  // when the panel is next drawn.
  EXPECT_EQ(
      said_at("nivolt: demo over after 3 frames (0.3 s of recorded input) — the panel is up again with its 33.3 s "
              "wait restarted\n"),
      over);
}

// The recorded demo started at once (--scene round --play --demo): R restarts the demo, while
// a GO! from the selector afterwards plays a round of its own.
TEST_F(PlayFixture, AFirstRoundOtherThanTheBaseIsRestartedByRButNotPlayedByGo) {
  settings.go = true;
  // The first round is the demo, while base_setup itself holds none. R repeats the round being
  // played, but GO! builds from base_setup, so the one recorded setup must have no demo.
  settings.first_round = demo_setup(settings.base_setup, DemoStream{0x0002, 0x0002});
  selector.cursor_zone = zone_go;
  fake.idle(3).press({"r"}).idle(3).press({"escape"}).press({"return"}).idle(3);
  ASSERT_TRUE(play());
  EXPECT_TRUE(said("nivolt: restarting the round\n"));
  ASSERT_EQ(go_setups.size(), 1u);
  EXPECT_FALSE(go_setups[0].demo.has_value());
}

TEST_F(PlayFixture, AChangeInTheHandsIsToldInFull) {
  settings.go = true;
  settings.base_setup.ticks_given = true;
  settings.base_setup.ticks_per_frame = 1;
  settings.base_setup.carry = 1;
  // Fire goes down at poll 3 and is let go after poll 5. The item leaves the hand on the release,
  // so idle polls have to follow.
  fake.idle(2).hold(fire_held(), 3).idle(9);
  ASSERT_TRUE(play());
  const auto items = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& line) { return line.starts_with("nivolt: items P1"); });
  ASSERT_NE(items, lines.end());
  // carry = 1 puts item 1 in the hand, and -1 is told once it is empty. Those two values are fixed
  // here; the remaining fields are matched by their form, since they depend on the round.
  EXPECT_THAT(*items, test::FullyMatches("nivolt: items P1 -- held 1 -> -1 \\(.*\\), kit 0x[0-9a-f]{4} -> "
                                         "0x[0-9a-f]{4}, sticks [0-9]+, panel (open|closed) at slot [0-9]+, mask "
                                         "0x[0-9a-f]{4}\n"));
}

TEST_F(PlayFixture, TheOpeningLinesTellTheWindowAndTheSound) {
  fake.idle(1);
  ASSERT_TRUE(play());
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "nivolt: window 3x (960x600) — F1 vantor marker, F2 save a BMP, R restart, Esc back\n");
  EXPECT_EQ(lines[1], "nivolt: sound off (--no-sound)\n");
  EXPECT_EQ(lines[2],
            "nivolt: setup selector — arrows move, RETURN acts on the highlighted zone, RETURN on GO! starts the "
            "round\n");
}

TEST_F(PlayFixture, SoundOnOpensTheSpeakerOrRunsSilent) {
  settings.preferences.sound = true;
  fake.idle(1);
  {
    Window window = fake.window();
    ASSERT_TRUE(run_play(
        window, [](int) { return std::optional<SpeakerLine>{}; }, selector, settings));
  }
  EXPECT_TRUE(said("nivolt: no audio device — running silent\n"));
  lines.clear();
  // The same fake serves both runs, so its count and, below, its script are set back by hand.
  // Without that the second script would be added behind the first.
  fake.polls = 0;
  // Starts at a value other than 0, so the 0 found at the end must have been stored during the
  // run. The test shares ownership of the word and can still read it after the loop is done.
  auto word = std::make_shared<std::atomic<std::uint32_t>>(0x12345u);
  settings.go = true;
  fake.script.clear();
  fake.idle(3).press({"escape"});
  Window window = fake.window();
  ASSERT_TRUE(run_play(
      window,
      [&](int) {
        return std::optional<SpeakerLine>{SpeakerLine{word, 44100}};
      },
      selector, settings));
  EXPECT_TRUE(said("nivolt: PC speaker on (44100 Hz, square wave)\n"));
  // Leaving the round silences the speaker.
  EXPECT_EQ(word->load(), 0u);
}

// --- rebound keys ------------------------------------------------------------------

// Player 2 on the keypad and player 1's sixth key on Right Shift, read from a settings file.
Controls rebound_controls() {
  const auto settings = parse_settings(
      "[keys.player2]\nup = \"Keypad 8\"\ndown = \"Keypad 2\"\nleft = \"Keypad 4\"\nright = \"Keypad 6\"\n"
      "fire = \"Keypad 0\"\n[keys.player1]\nsixth = \"Right Shift\"\n",
      "nivolt.toml");
  // The message is evaluated only if the check fails, which is the one case where there is an
  // error to read. The helper then falls back to default controls, so the calling test goes on.
  EXPECT_TRUE(settings.has_value()) << settings.error();
  return settings ? settings->controls : Controls{};
}

struct VantorPlace {
  std::int64_t x = 0;
  std::int64_t y = 0;
  bool ball_flying = false;
};

// Plays a two-player round (a game frame a tick) with the keyboard keys held for 30 ticks,
// then Escape; where each vantor ended up, from the round's last state line.
std::array<VantorPlace, 2> after_holding(const Controls& controls, std::initializer_list<std::string_view> keys,
                                         std::vector<HeldKeys>* held_seen = nullptr) {
  FakeWindow fake;
  SelectorState selector;
  PlaySettings settings;
  settings.exe_image = sandbox_exe();
  settings.preferences.sound = false;
  settings.go = true;
  settings.base_setup.players = 2;
  settings.base_setup.ticks_given = true;
  settings.base_setup.ticks_per_frame = 1;
  std::string last_state;
  // The positions come out through the round's recording, whose last state line is JSON. A caller
  // that passes held_seen also gets the keys of the recorded runs, in order.
  settings.keep_recording = [&](const RoundRecording& recording) -> std::expected<void, std::string> {
    last_state = recording.last_state_line;
    if (held_seen != nullptr) {
      for (const KeyRun& run : recording.runs) held_seen->push_back(run.keys);
    }
    return {};
  };
  fake.hold_keys(controls, keys, 30).press({"escape"});
  Window window = fake.window();
  EXPECT_TRUE(run_play(window, {}, selector, settings));
  const auto line = test::JsonReader::parse(last_state);
  EXPECT_TRUE(line.has_value()) << last_state;
  std::array<VantorPlace, 2> places{};
  if (!line) return places;
  for (std::size_t v = 0; v < 2; ++v) {
    const test::JsonValue& vantor = line->at("vantors").items.at(v);
    // A coordinate that is not an integer becomes -1. A state line that does not parse has already
    // failed the check above and leaves both places at zero.
    places[v] = {vantor.at("x").integer().value_or(-1), vantor.at("y").integer().value_or(-1),
                 vantor.at("ball").at("flying").boolean};
  }
  return places;
}

TEST(PlayBindings, ReboundKeysMoveTheVantorsAndTheSixthKeyReachesTheRound) {
  const Controls controls = rebound_controls();
  // The round without keys is the yardstick: the others are compared with it and not with fixed
  // numbers. This relies on rounds with the same setup playing out alike apart from the keys.
  const auto still = after_holding(controls, {});
  const auto walked = after_holding(controls, {"Right", "Keypad 2"});
  EXPECT_GT(walked[0].x, still[0].x) << "player 1 walks right on the arrow";
  EXPECT_GT(walked[1].y, still[1].y) << "player 2 walks down on the keypad";
  const auto old_keys = after_holding(controls, {"X", "D"});
  EXPECT_EQ(old_keys[1].x, still[1].x) << "player 2's old keys no longer play";
  EXPECT_EQ(old_keys[1].y, still[1].y);

  // The sixth key held with a direction uses what the vantor carries, here (empty hands) a
  // snowball thrown that way, instead of walking.
  std::vector<HeldKeys> held;
  const auto used = after_holding(controls, {"Right", "Right Shift"}, &held);
  EXPECT_EQ(used[0].x, still[0].x) << "with the sixth key held, right does not walk";
  ASSERT_FALSE(held.empty());
  // Right lands in slot 3 and the sixth key in slot 5, while the other ten slots stay 0. The
  // direction thus reaches the round as held even though the vantor does not walk.
  EXPECT_EQ(held.front(), (HeldKeys{0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0}));
}

// --- pause -------------------------------------------------------------------------

struct PauseFixture : PlayFixture {
  std::shared_ptr<std::atomic<std::uint32_t>> word = std::make_shared<std::atomic<std::uint32_t>>(0);
  // Begins at 1 so that a 0 seen later must have been read from the speaker. word_before begins at
  // 0 for the opposite reason, as it is expected to be found sounding.
  std::uint32_t word_when_paused = 1;  // the speaker as the "paused" line was said
  std::uint32_t word_when_resumed = 1;
  std::uint32_t word_before = 0;  // the speaker at the poll P was pressed on
  std::size_t pause_poll = 0;

  PauseFixture() {
    settings.go = true;
    settings.preferences.sound = true;
    settings.base_setup.ticks_given = true;
    settings.base_setup.ticks_per_frame = 1;
    fake.waits_for_input = true;
    // Takes the place of the base fixture's callback, so it repeats both pushes. The speaker is
    // read right here because the word may change again on a later tick.
    settings.print = [this](std::string_view line) {
      lines.emplace_back(line);
      line_polls.push_back(fake.polls);
      if (line.starts_with("nivolt: paused")) word_when_paused = word->load();
      if (line.starts_with("nivolt: resumed")) word_when_resumed = word->load();
    };
    fake.on_poll = [this](std::size_t poll) {
      // This hook counts polls from 0 while pause_poll counts from 1, so a pause_poll of 41 is
      // matched by hook poll 40.
      if (poll + 1 == pause_poll) word_before = word->load();
    };
  }

  // Hides the base fixture's play(), so tests of this fixture run with a speaker that writes to
  // word.
  std::expected<void, std::string> play() {
    Window window = fake.window();
    return run_play(
        window,
        [this](int) {
          return std::optional<SpeakerLine>{SpeakerLine{word, 48000}};
        },
        selector, settings);
  }

  // The round's tick count in the last line that tells the round's state.
  std::int64_t ticks_when_paused() const {
    for (const std::string& line : lines) {
      const std::size_t at = line.find("\"frame\":");
      // The key with its quotes and colon is 8 characters long, so {"frame":40, leaves "40," and
      // the conversion stops at the comma. The first paused line with a frame count decides.
      if (line.starts_with("nivolt: paused") && at != std::string::npos) return std::stoll(line.substr(at + 8));
    }
    return -1;
  }
};

TEST_F(PauseFixture, PStopsTheRoundSilentAndStillAndPAgainGoesOnWithoutABurst) {
  // The round's own tune is sounding when P comes (the sandbox round starts with one).
  pause_poll = 41;
  // Polls 1 to 40 play, P at 41 pauses, 42 to 71 pass in the pause, P at 72 resumes, 20 more play,
  // and Escape is 93.
  fake.idle(40).press({"p"}).idle(30).press({"p"}).idle(20).press({"escape"});
  ASSERT_TRUE(play());
  EXPECT_EQ(said_at("nivolt: paused — P resumes; the round's state: {\"frame\":40,"), 41u);
  EXPECT_EQ(ticks_when_paused(), 40);
  EXPECT_EQ(said_at("nivolt: resumed\n"), 72u);
  EXPECT_EQ(fake.titles, (std::vector<std::string>{"nivolt — Brimfrost — paused", "nivolt — Brimfrost"}));

  // Silent while paused, the same sound again after.
  EXPECT_NE(word_before, 0u) << "the test needs a sounding speaker";
  EXPECT_EQ(word_when_paused, 0u);
  EXPECT_EQ(word_when_resumed, word_before);

  // Nothing is drawn while paused: a frame every tick up to P and after P again.
  for (std::size_t poll : fake.presented_at_poll) EXPECT_TRUE(poll <= 40 || poll >= 72) << poll;
  // The paused loop sleeps until input (30 idle polls, each a 50 ms wait), then every tick after
  // the pause waits its full 1/240 s: the paused time is not made up.
  EXPECT_EQ(fake.input_waits, 31u);
  // Starts after the resuming poll, so neither time of a pair lies in the pause, whose longer
  // waits would break the comparison.
  for (std::size_t poll = 73; poll < fake.poll_times.size(); ++poll) {
    EXPECT_EQ(fake.poll_times[poll] - fake.poll_times[poll - 1], tick_length) << poll;
  }
}

TEST_F(PauseFixture, WhilePausedF2SavesAtOnceF1RedrawsAndEscapeLeavesThePauseBehind) {
  // P falls on poll 6, F2 on 10, F1 on 13 and Escape on 16, while the loop is still paused.
  fake.idle(5).press({"p"}).idle(3).press({"f2"}).idle(2).press({"f1"}).idle(2).press({"escape"}).idle(8);
  ASSERT_TRUE(play());
  EXPECT_EQ(said_at("nivolt: saved nivolt-shot-000.bmp\n"), 10u);
  EXPECT_TRUE(std::filesystem::is_regular_file(shots.path() / "nivolt-shot-000.bmp"));
  // A paused round draws nothing by itself, so a frame at poll 10 can come only from F2, and one
  // at 13 only from F1.
  EXPECT_EQ(std::count(fake.presented_at_poll.begin(), fake.presented_at_poll.end(), 10u), 1);
  EXPECT_EQ(std::count(fake.presented_at_poll.begin(), fake.presented_at_poll.end(), 13u), 1);
  EXPECT_EQ(fake.titles.back(), "nivolt — Brimfrost");
  EXPECT_FALSE(said("nivolt: resumed")) << "Escape ends the round, not the pause";
  EXPECT_TRUE(said("nivolt: round abandoned (Escape) — back to the selector\n"));
}

TEST_F(PauseFixture, AnotherPartOfTheProgramMayTakeOverPAndPauseTheLoop) {
  // The loop is given a pointer to this local switch, so the switch has to live until play() has
  // returned.
  PauseSwitch shared;
  std::vector<bool> asked;
  // With this callback set, P at poll 6 no longer pauses by itself: it reports the wanted state,
  // and the loop follows the paused flag instead.
  shared.on_player_press = [&](bool want) { asked.push_back(want); };
  settings.pause = &shared;
  // The hook counts from 0, so its polls 20 and 30 are the 21st and 31st, where the lines are
  // said. Twenty ticks have run by the first of them.
  fake.on_poll = [&](std::size_t poll) {
    if (poll == 20) shared.paused = true;
    if (poll == 30) shared.paused = false;
  };
  fake.idle(5).press({"p"}).idle(40).press({"escape"});
  ASSERT_TRUE(play());
  EXPECT_EQ(asked, std::vector<bool>{true}) << "P asks, and the round goes on until the switch moves";
  EXPECT_EQ(ticks_when_paused(), 20);
  EXPECT_EQ(said_at("nivolt: paused"), 21u);
  EXPECT_EQ(said_at("nivolt: resumed\n"), 31u);
}

}  // namespace
}  // namespace nivolt
