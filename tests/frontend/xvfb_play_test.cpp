// Short real games under a virtual X display, with keys typed through the X test
// extension: skip the intro, GO!, then what each test does in the round, Escape to the
// selector, Escape to quit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "sandbox/sandbox.hpp"
#include "test_support/run_program.hpp"
#include "test_support/temp_dir.hpp"
#include "test_support/xvfb_display.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

using ::testing::HasSubstr;

// Starts a virtual X display and the program on it. $1 the program, $2 the game folder,
// then more arguments for the program. Each key is typed once the line it waits for has been
// printed, so a slow machine only makes the run slower.
constexpr char session_arguments[] = R"sh(
program=$1; game=$2; shift 2
)sh";
constexpr char session_program[] = R"sh(
SDL_AUDIODRIVER=dummy "$program" --assets "$game" --no-verify -v --scale 1 "$@" > out.txt 2> err.txt &
game_pid=$!
# Waits until the line has been printed $2 times (once when not given).
wait_for() {
  for i in $(seq 400); do [ "$(grep -c "$1" out.txt)" -ge "${2:-1}" ] && return 0; sleep 0.05; done
  echo "never printed: $1"; kill -KILL $game_pid; exit 91
}
# The window, with the pointer in it, so that typed keys go to it.
find_window() {
  window=
  for i in $(seq 200); do window=$(xdotool search --name nivolt 2>/dev/null | head -1); [ -n "$window" ] && break; sleep 0.05; done
  xdotool mousemove --window "$window" 5 5
}
)sh";
std::string session_launch() { return std::string(session_arguments) + xvfb_display_script + session_program; }

// Skips the intro, then GO!; ends in the round, just started. The intro is skipped with a
// click, repeated until the program says it was skipped: a click made before the window can
// take it is lost, and one that comes after does nothing on the setup screen.
constexpr char session_start[] = R"sh(
wait_for "intro — the QUOR card"
find_window
for i in $(seq 100); do grep -q "intro skipped" out.txt && break; xdotool click 1; sleep 0.1; done
wait_for "setup selector"
xdotool key Down Down Return
wait_for "GO! island"
)sh";

// From the selector: Escape quits.
constexpr char session_end[] = R"sh(
xdotool key Escape
for i in $(seq 200); do kill -0 $game_pid 2>/dev/null || break; sleep 0.05; done
kill -KILL $game_pid 2>/dev/null
wait $game_pid
echo "status=$?"
unset DISPLAY
)sh";

bool on_path(const char* tool) { return run_program("/bin/sh", {"-c", std::string("command -v ") + tool}).status == 0; }

struct XvfbPlay : ::testing::Test {
  TempDir home;
  TempDir game;
  ProgramRun run;

  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "types into an X server's window";
#endif
    if (!on_path("Xvfb") || !on_path("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are not installed";
    ASSERT_TRUE(sandbox::write_game(game.path()));
  }

  // Plays the session with `in_round` typed in the round; `afterwards` runs once the game has ended.
  void play(const std::string& in_round, const std::string& afterwards, std::vector<std::string> arguments = {}) {
    run_script(session_launch() + session_start + in_round + session_end + afterwards, std::move(arguments));
  }

  void run_script(const std::string& script, std::vector<std::string> arguments) {
    // The X and D-Bus client libraries keep a few allocations until the process ends; with
    // the sanitizers on, the leak check would count them against the game.
    const auto suppressions = home.path() / "lsan.supp";
    ASSERT_TRUE(write_file(suppressions, std::string_view("leak:libdbus-1.so\nleak:libX11.so\n")));
    ProgramEnvironment environment;
    environment.changes = {{"HOME", home.path().string()},
                           {"APPDATA", std::nullopt},
                           {"LSAN_OPTIONS", "suppressions=" + suppressions.string()}};
    environment.working_folder = home.path();
    std::vector<std::string> args = {"-c", script, "session", NIVOLT_BINARY, game.path().string()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    run = run_program("/bin/sh", args, environment);
  }

  std::string text(const char* name) const {
    const auto bytes = read_file(home.path() / name);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }
};

TEST_F(XvfbPlay, AShortGameTypedThroughARealWindow) {
  play(R"sh(
xdotool key F2
wait_for "saved nivolt-shot-000.bmp"
xdotool key Escape
wait_for "round abandoned"
)sh",
       "");
  const std::string printed = text("out.txt");
  const std::string errors = text("err.txt");
  EXPECT_THAT(run.out, HasSubstr("status=0")) << run.out << printed << errors;
  EXPECT_THAT(printed, HasSubstr("nivolt: intro skipped\n"));
  EXPECT_THAT(printed, HasSubstr("nivolt: GO! island 1 2 player(s), launch site HIDE, "));
  EXPECT_THAT(printed, HasSubstr("nivolt: round abandoned (Escape) — back to the selector\n"));
  EXPECT_TRUE(std::filesystem::is_regular_file(home.path() / "nivolt-shot-000.bmp"));
}

// Right held, fire tapped, up held: a round that moves; Escape keeps it, then the replay
// runs without a display.
TEST_F(XvfbPlay, ARoundRecordedInARealWindowReplaysHeadlessToItsStateLine) {
  play(R"sh(
xdotool keydown Right; sleep 0.6; xdotool key Return; sleep 0.3; xdotool keyup Right
xdotool keydown Up; sleep 0.5; xdotool keyup Up
xdotool key Escape
wait_for "recorded .* ticks of the round"
)sh",
       R"sh(
"$program" --assets "$game" --no-verify --replay round.txt > replay.txt 2> replay-err.txt
echo "replay=$?"
)sh",
       {"--record", "round.txt"});
  EXPECT_THAT(run.out, HasSubstr("status=0")) << run.out << text("out.txt") << text("err.txt");
  EXPECT_THAT(run.out, HasSubstr("replay=0")) << text("replay-err.txt");
  const std::string recording = text("round.txt");
  ASSERT_TRUE(recording.starts_with("# nivolt recording 1\n")) << recording;
  EXPECT_THAT(recording, HasSubstr("\nright ")) << "the held key was recorded";
  const std::size_t end = recording.rfind("# end ");
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(text("replay.txt"), recording.substr(end + 6));
  EXPECT_FALSE(std::filesystem::exists(home.path() / "round.txt.part"));
}

// The round's tick count in the n-th "paused" line (counting from 1), or -1.
long paused_tick(const std::string& printed, int n) {
  const std::string marker = "nivolt: paused — P resumes; the round's state: {\"frame\":";
  std::size_t at = 0;
  for (int k = 0; k < n; ++k) {
    at = printed.find(marker, k == 0 ? 0 : at + 1);
    if (at == std::string::npos) return -1;
  }
  return std::stol(printed.substr(at + marker.size()));
}

double seconds_in(const std::string& text, const std::string& name) {
  const std::size_t at = text.find(name + "=");
  return at == std::string::npos ? -1 : std::stod(text.substr(at + name.size() + 1));
}

// P, five seconds paused, P again; a second of play; P and a screenshot while paused, P,
// Escape. The round's tick count grows by what the unpaused time allows, not by the pause.
TEST_F(XvfbPlay, PPausesTheRoundAndPAgainGoesOnWithoutMakingUpThePause) {
  play(R"sh(
xdotool key p
wait_for "nivolt: paused"
sleep 5
resumed_at=$(date +%s.%N)
xdotool key p
wait_for "nivolt: resumed"
sleep 1
xdotool key p
paused_at=$(date +%s.%N)
wait_for "nivolt: paused" 2
xdotool key F2
wait_for "saved nivolt-shot-000.png"
xdotool key p
wait_for "nivolt: resumed" 2
xdotool key Escape
wait_for "round abandoned"
echo "resumed_at=$resumed_at paused_at=$paused_at"
)sh",
       "", {"--screenshot-format", "png"});
  const std::string printed = text("out.txt");
  EXPECT_THAT(run.out, HasSubstr("status=0")) << run.out << printed << text("err.txt");
  const long first = paused_tick(printed, 1);
  const long second = paused_tick(printed, 2);
  ASSERT_GE(first, 0) << printed;
  ASSERT_GE(second, 0) << printed;
  const double unpaused = seconds_in(run.out, "paused_at") - seconds_in(run.out, "resumed_at");
  ASSERT_GT(unpaused, 0.9) << run.out;
  // 240 ticks a second while it plays, none while paused (that would be 1,200 more).
  EXPECT_LE(second - first, std::lround(240 * unpaused) + 24) << "unpaused for " << unpaused << " s";
  EXPECT_GE(second - first, 200) << "it played on for its second";
  EXPECT_TRUE(std::filesystem::is_regular_file(home.path() / "nivolt-shot-000.png"));
}

// The recorded demo in the window, paused after a few seconds: its state is the headless
// demo's at the same game frame.
TEST_F(XvfbPlay, TheRoundSceneWithDemoPlaysTheRecordedDemoInTheWindow) {
  run_script(session_launch() + R"sh(
wait_for "starting the round directly"
find_window
sleep 3
xdotool key p
wait_for "nivolt: paused"
xdotool key Escape
wait_for "round abandoned"
)sh" + session_end,
             {"--scene", "round", "--play", "--demo"});
  const std::string printed = text("out.txt");
  EXPECT_THAT(run.out, HasSubstr("status=0")) << run.out << printed << text("err.txt");
  EXPECT_THAT(printed, HasSubstr("nivolt: demo — island 1, site SHOW, "));
  const std::string marker = "nivolt: paused — P resumes; the round's state: ";
  const std::size_t at = printed.find(marker);
  ASSERT_NE(at, std::string::npos) << printed;
  std::string windowed = printed.substr(at + marker.size(), printed.find('\n', at) - at - marker.size());
  const long ticks = paused_tick(printed, 1);
  ASSERT_GT(ticks, 26 * 10) << "the demo played some frames";

  // Between game frames nothing in the state moves but the tick count.
  const long frames = ticks / 26;
  const auto state = home.path() / "headless.json";
  const ProgramRun headless =
      run_program(NIVOLT_BINARY, {"--assets", game.path().string(), "--no-verify", "--scene", "round", "--demo",
                                  "--demo-frames", std::to_string(frames), "--state", state.string()});
  ASSERT_EQ(headless.status, 0) << headless.err;
  std::string expected = text("headless.json");
  ASSERT_TRUE(expected.ends_with("\n"));
  expected.pop_back();
  const std::string tick_field = "{\"frame\":" + std::to_string(ticks) + ",";
  ASSERT_TRUE(windowed.starts_with(tick_field)) << windowed;
  windowed.replace(0, tick_field.size(), "{\"frame\":" + std::to_string(frames * 26) + ",");
  EXPECT_EQ(windowed, expected);
}

}  // namespace
}  // namespace nivolt
