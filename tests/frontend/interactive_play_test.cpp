// Interactive start-up with a scripted platform: the exit status and messages of each
// way an interactive run can end, without a real window.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/console.hpp"
#include "app/startup.hpp"
#include "engine/round_setup.hpp"
#include "frontend/fake_window.hpp"
#include "render/palette.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

using testing::FakeWindow;
using ::testing::HasSubstr;

// Each test scripts the fake window, calls start() and then checks the exit status, the two
// captured streams and the opened_ fields. Those fields are filled by the open_window callback
// alone, so an opened_title that is still empty shows that start-up stopped before a window was
// opened.
struct InteractiveStart : ::testing::Test {
  TempDir game;
  FakeWindow fake;
  std::string window_error;  // non-empty: opening the window fails with it
  std::string opened_title;
  int opened_scale = 0;
  WindowLook opened_look{};
  Controls opened_controls{};
  std::string settings_text;  // the settings file every start reads (--config)
  std::string out;
  std::string err;

  // The ASSERT makes a failed write fatal, and GoogleTest then skips the test body, so no test
  // runs against half a game folder.
  void SetUp() override { ASSERT_TRUE(sandbox::write_game(game.path())); }

  // The callback holds a pointer to the fixture, so the platform must not outlive it; start()
  // builds a new one for each run. The speaker callback returns an empty optional, so a run gets
  // no speaker line.
  Platform platform() {
    return Platform{
        .open_window = [this](std::string_view title, const WindowLook& look,
                              const Controls& controls) -> std::expected<Window, std::string> {
          // A refused window returns before the assignments below, which leaves the opened_ fields
          // as they were.
          if (!window_error.empty()) return std::unexpected(window_error);
          opened_title = title;
          opened_scale = look.scale;
          opened_look = look;
          opened_controls = controls;
          return fake.window(look.scale);
        },
        .open_speaker = [](int) { return std::optional<SpeakerLine>{}; },
    };
  }

  // Runs start-up with the game's folder and a settings file of its own (empty unless a test
  // writes one), so that no settings file of the machine's user is read.
  int start(std::vector<std::string> args) {
    // The file is rewritten on each start, so a test has to set settings_text before it calls
    // start().
    const auto settings = game.path() / "settings.toml";
    EXPECT_TRUE(write_file(settings, settings_text));
    // args is a copy made for this call, so the options added here do not pile up in a table of
    // cases that passes its own lists in.
    args.insert(args.end(), {"--assets", game.path().string(), "--no-verify", "--config", settings.string()});
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The captures surround this one run. Both must be collected before returning, because
    // GoogleTest allows one capture of each stream at a time and some tests start twice. out and
    // err therefore hold the latest run's text only.
    const int status = run_startup(args, platform());
    out = ::testing::internal::GetCapturedStdout();
    err = ::testing::internal::GetCapturedStderr();
    return status;
  }
};

TEST_F(InteractiveStart, AWindowThatCannotOpenEndsWithStatus7AndTheAdvice) {
  window_error = "SDL window: no room";
  EXPECT_EQ(start({}), 7);
  EXPECT_THAT(err, HasSubstr("nivolt: SDL could not open a window: SDL window: no room. Is a display available?\n"
                             "nivolt: set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland)"));
  EXPECT_THAT(err, HasSubstr("`nivolt --scene setup --shot FILE`.\n"));
}

TEST_F(InteractiveStart, ClosingTheWindowDuringTheIntroEndsWithSuccessBeforeTheSelector) {
  // Ten idle polls fall well inside the card's hold of 3,600 ticks, so the close arrives while the
  // card is still up.
  fake.idle(10).close();
  EXPECT_EQ(start({"--scale", "2"}), 0);
  EXPECT_EQ(opened_title, "nivolt — Brimfrost");
  EXPECT_EQ(opened_scale, 2);
  ASSERT_EQ(fake.presented.size(), 1u);  // the card only
  EXPECT_EQ(fake.presented[0].palette, palette_0);
}

TEST_F(InteractiveStart, SkippingTheIntroLeadsToTheSelectorAndEscapeEndsWithSuccess) {
  // Return skips the intro, the idle polls pass on the selector, and Escape leaves it.
  fake.press({"return"}).idle(8).press({"escape"});
  EXPECT_EQ(start({"-v"}), 0);
  EXPECT_THAT(out, HasSubstr("nivolt: intro skipped\n"));
  EXPECT_THAT(out, HasSubstr("nivolt: setup selector — arrows move"));
  // Two is a lower bound: the card, then at least one selector picture. How often the selector
  // redraws is left open, so only the last picture's palette is checked.
  ASSERT_GE(fake.presented.size(), 2u);
  EXPECT_EQ(fake.presented.back().palette, palette_1);
}

TEST_F(InteractiveStart, APresentFailureEndsWithStatus7) {
  // No input is scripted, because the run is expected to fail on presenting and not to be ended by
  // the player.
  fake.present_error = "texture upload: device lost";
  EXPECT_EQ(start({}), 7);
  EXPECT_THAT(err, HasSubstr("texture upload: device lost\n"));
}

TEST_F(InteractiveStart, ASpeakerTraceThatCannotBeCreatedEndsWithStatus2) {
  // The same script ends with status 0 in the test that skips the intro, so a status of 2 here
  // comes from the trace and not from the way the run was played.
  fake.press({"return"}).idle(8).press({"escape"});
  // The parent folder does not exist in the fresh temporary folder, which makes creating the file
  // fail.
  const auto trace = game.path() / "missing" / "trace.csv";
  EXPECT_EQ(start({"--play", "--sound-dump", trace.string()}), 2);
  // The check stops after the path and the colon, so the wording of the reason may change freely.
  EXPECT_THAT(err, HasSubstr(trace.string() + ": "));
}

TEST_F(InteractiveStart, TheRoundSceneWithPlayStartsInTheRound) {
  // The first Escape abandons the round and returns to the selector; the second leaves the
  // selector and ends the run.
  fake.idle(30).press({"escape"}).idle(3).press({"escape"});
  EXPECT_EQ(start({"--scene", "round", "--play", "-v"}), 0);
  EXPECT_THAT(out, HasSubstr("nivolt: starting the round directly (--go)\n"));
  EXPECT_THAT(out, HasSubstr("nivolt: round abandoned (Escape) — back to the selector\n"));
  // This means something only because of -v: the intro's messages are printed in verbose runs, so
  // their absence shows that the intro was passed over.
  EXPECT_THAT(out, ::testing::Not(HasSubstr("nivolt: intro")));
}

TEST_F(InteractiveStart, FullscreenAndTheFourByThreeLookReachTheWindow) {
  // The look is recorded when the window opens, so the run may be closed during the card.
  fake.idle(10).close();
  EXPECT_EQ(start({"--fullscreen", "--aspect", "4:3", "--scale", "2"}), 0);
  EXPECT_TRUE(opened_look.fullscreen);
  EXPECT_EQ(opened_look.aspect, PixelAspect::four_by_three);
  EXPECT_EQ(opened_look.scale, 2);
}

TEST_F(InteractiveStart, ARecordingKeepsTheRoundPlayedWholeWithNoTemporaryFileLeft) {
  // The round is abandoned with Escape after thirty polls, not finished, and the recording must be
  // kept all the same.
  fake.idle(30).press({"escape"}).idle(3).press({"escape"});
  const auto recording = game.path() / "round.txt";
  EXPECT_EQ(start({"--scene", "round", "--play", "--record", recording.string()}), 0) << err;
  const auto text = read_file(recording);
  // Fatal, because the next line dereferences the optional.
  ASSERT_TRUE(text.has_value());
  EXPECT_TRUE(std::string(text->begin(), text->end()).starts_with("# nivolt recording 1\n"));
  EXPECT_FALSE(std::filesystem::exists(game.path() / "round.txt.part"));
}

TEST_F(InteractiveStart, ARecordingThatCannotBeWrittenEndsWithStatus2BeforePlay) {
  fake.press({"return"}).idle(8).press({"escape"});
  const auto recording = game.path() / "missing" / "round.txt";
  EXPECT_EQ(start({"--record", recording.string()}), 2);
  EXPECT_THAT(err, HasSubstr(recording.string() + ": No such file or directory\n"));
  // The failed attempt must not create the missing parent folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(game.path() / "missing"));
  EXPECT_EQ(opened_title, "") << "found out before the window opens (and a console is released)";
}

TEST_F(InteractiveStart, AMissingIntroFileEndsWithStatus3) {
  std::filesystem::remove(game.path() / "TEXT2.DAT");
  EXPECT_EQ(start({}), 3);
  EXPECT_THAT(err, HasSubstr("cannot run the intro engine: "));
  // The missing file is found before the card is presented, so the player does not see an intro
  // that then breaks off.
  EXPECT_TRUE(fake.presented.empty());
}

TEST_F(InteractiveStart, SelectorPicturesThatCannotLoadEndWithStatus5AndTheBranchsOwnWording) {
  std::filesystem::remove(game.path() / "TRAP.PIC");
  // The reason is shared by both cases below; only the words around it depend on how the run was
  // started.
  const std::string problem = "TRAP.PIC not in " + game.path().string();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{}, game.path().string() + "\n(the selector is drawn from vantor.exe + TRAP.PIC: " + problem + ")\n"},
      {{"--scene", "round", "--play"}, "cannot draw the selector: " + problem + "\n"},
  };
  // Both cases run on one fixture. Nothing clears fake.presented between them, so the second check
  // covers both runs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(start(c.args), 5);
    // The whole of the error stream is compared, so an extra line would fail the test as well.
    EXPECT_EQ(err, c.message);
    EXPECT_TRUE(fake.presented.empty());
  }
}

// record_box is a free function and cannot reach the fixture, so the texts it receives are kept at
// namespace scope and must be cleared before each case.
std::vector<std::string> boxes_shown;

// The title is ignored. The text arrives as a view and is copied into a string, so it stays valid
// after the call.
void record_box(std::string_view, std::string_view text) { boxes_shown.emplace_back(text); }

// A start from the desktop entry shows its failures in a box (the recorder here), whether they
// come before the window opens or from the window itself; any other start never does.
TEST_F(InteractiveStart, ADesktopStartShowsItsFailuresInABoxAndNoOtherStartDoes) {
  // The recorder would stay in place for later tests, so the previous shower is put back at the
  // end. The checks in between are EXPECTs, which do not leave the function on failure, so the
  // restoring line is still reached.
  const MessageBoxShower previous = set_message_box_shower(&record_box);
  const auto recording = game.path() / "missing" / "round.txt";
  const std::string unwritable = recording.string() + ": No such file or directory";
  const std::string no_window_box =
      "nivolt could not open its window, so the game cannot start.\n\nSDL window: no room\n\nIf another full-screen "
      "program is running, close it and try again. If this keeps happening, restart the computer and update your "
      "graphics driver.";
  struct Case {
    std::vector<std::string> args;
    bool window_fails;
    int status;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      // An unwritable recording is found out before the window opens (and a console is released).
      {{"--desktop", "--record", recording.string()}, false, 2, {unwritable}},
      // The round scene names a scene, so it is not play-only and shows no box; it checks as early.
      {{"--desktop", "--scene", "round", "--play", "--record", recording.string()}, false, 2, {}},
      {{"--record", recording.string()}, false, 2, {}},
      {{"--desktop", "-v", "--record", recording.string()}, false, 2, {}},
      {{"--desktop"}, true, 7, {no_window_box}},
      {{}, true, 7, {}},
      // Not play-only: the box is not for a run asked for more than play.
      {{"--desktop", "--play", "--seed", "3"}, true, 7, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // The cases share one fixture, so the boxes and the title of the case before must go, or a
    // later case could be judged by them.
    boxes_shown.clear();
    opened_title.clear();
    window_error = c.window_fails ? "SDL window: no room" : "";
    EXPECT_EQ(start(c.args), c.status);
    EXPECT_EQ(boxes_shown, c.boxes);
    if (!c.window_fails) {
      // This holds for the case that shows a box too: the box is added to the message on the error
      // stream and does not replace it.
      EXPECT_EQ(err, unwritable + "\n");
      EXPECT_EQ(opened_title, "") << "the window never opened";
    }
  }
  EXPECT_FALSE(std::filesystem::exists(game.path() / "missing"));
  set_message_box_shower(previous);
}

TEST_F(InteractiveStart, TheSettingsFileSetsTheWindowAndTheKeysUnderTheCommandLine) {
  // The file's scale of 5 conflicts with the 2 given on the command line, while fullscreen and
  // aspect are set here alone. The expected look therefore shows both that the command line wins
  // and that the other settings survive it.
  settings_text = "scale = 5\nfullscreen = true\naspect = \"4:3\"\n[keys.player1]\nsixth = \"Right Shift\"\n";
  fake.idle(10).close();
  EXPECT_EQ(start({"--scale", "2"}), 0) << err;
  EXPECT_EQ(opened_look, (WindowLook{.scale = 2, .fullscreen = true, .aspect = PixelAspect::four_by_three}));
  Controls expected = default_controls();
  // One key of the first player is replaced; the other bindings must remain the defaults.
  expected.keys[0][key_sixth] = {*scancode_named("Right Shift")};
  EXPECT_EQ(opened_controls, expected);
}

TEST_F(InteractiveStart, ABadSettingsFileEndsWithStatus2BeforeAnyWindowOpens) {
  // The first line is valid and the fault is on the second, so the 2 in the message proves that
  // lines are counted. 101 is the first value above the range.
  settings_text = "sound = true\nvolume = 101\n";
  const std::string message =
      "nivolt: " + (game.path() / "settings.toml").string() + ":2: volume: 101 is out of range (0..100)\n";
  // Both ways into play are tried, through the intro and straight into the round, since each must
  // read the settings before opening a window.
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--scene", "round", "--play"}}) {
    EXPECT_EQ(start(args), 2);
    EXPECT_EQ(err, message);
    EXPECT_EQ(opened_title, "") << "no window was opened";
  }
}

TEST_F(InteractiveStart, HeadlessRunsNeverReadTheSettingsFile) {
  // Text that cannot be parsed turns any reading of the file into a failure, so three successful
  // runs show that it was left alone.
  settings_text = "this is not TOML";
  const auto shot = game.path() / "selector.bmp";
  EXPECT_EQ(start({"--scene", "setup", "--shot", shot.string()}), 0) << err;
  EXPECT_EQ(start({"--scene", "round", "--frame", "26"}), 0) << err;
  EXPECT_EQ(start({"--where"}), 0) << err;
  EXPECT_EQ(err, "");
}

// The attract demo played in the window: the state it stands in after 40 game frames is the
// headless demo's after 40 frames.
TEST_F(InteractiveStart, TheRoundSceneWithPlayAndDemoPlaysTheRecordedDemo) {
  constexpr std::size_t frames = 40;
  // The idle polls cover exactly 40 game frames. P then pauses, which prints the round's state,
  // and the two Escapes leave the round and the selector.
  fake.idle(frames * default_ticks_per_frame).press({"p"}).press({"escape"}).press({"escape"});
  ASSERT_EQ(start({"--scene", "round", "--play", "--demo", "-v"}), 0) << err;
  EXPECT_THAT(out, HasSubstr("nivolt: demo — island 1, site SHOW, "));
  const std::string marker = "nivolt: paused — P resumes; the round's state: ";
  const std::size_t at = out.find(marker);
  ASSERT_NE(at, std::string::npos) << out;
  // The state runs from the end of the marker to the end of its line. find gives the newline's
  // position in the whole output, so both the start of the marker and its length are taken off to
  // get the count.
  const std::string windowed = out.substr(at + marker.size(), out.find('\n', at) - at - marker.size());

  const auto state = game.path() / "demo.json";
  // This second start overwrites out, which is why the windowed state was copied first.
  ASSERT_EQ(start({"--scene", "round", "--demo", "--demo-frames", std::to_string(frames), "--state", state.string()}),
            0)
      << err;
  const auto headless = read_file(state);
  ASSERT_TRUE(headless.has_value());
  // The state file ends in a newline, which was cut from the captured line and is added back here.
  EXPECT_EQ(windowed + "\n", std::string(headless->begin(), headless->end()));
  // The counter advances 26 for each game frame: 40 × 26 = 1040.
  EXPECT_THAT(windowed, HasSubstr("\"frame\":1040,"));
}

TEST_F(InteractiveStart, TheDemoInTheWindowNeedsItsStreamLikeTheHeadlessOne) {
  std::filesystem::remove(game.path() / "DEMO.DAT");
  EXPECT_EQ(start({"--scene", "round", "--play", "--demo"}), 4);
  EXPECT_THAT(err, HasSubstr("Demo.dat: "));
  // The stream is checked before the window opens, so no window flashes up for a demo that cannot
  // play.
  EXPECT_EQ(opened_title, "");
}

}  // namespace
}  // namespace nivolt
