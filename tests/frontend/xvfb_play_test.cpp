// A short real game under a virtual X display, with keys typed through the X test
// extension: skip the intro, GO!, a screenshot, Escape to the selector, Escape to quit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sandbox/sandbox.hpp"
#include "test_support/run_program.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

using ::testing::HasSubstr;

// $1 the program, $2 the game folder. Each key is typed once the line it waits for has
// been printed, so a slow machine only makes the run slower.
constexpr char session_script[] = R"(
program=$1; game=$2
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp > display.txt 2>/dev/null &
xserver=$!
trap 'kill $xserver 2>/dev/null' EXIT
for i in $(seq 200); do [ -s display.txt ] && break; sleep 0.05; done
[ -s display.txt ] || { echo "no X display"; exit 90; }
export DISPLAY=:$(cat display.txt)
unset SDL_VIDEODRIVER
SDL_AUDIODRIVER=dummy "$program" --assets "$game" --no-verify -v --scale 1 > out.txt 2> err.txt &
game_pid=$!
wait_for() {
  for i in $(seq 400); do grep -q "$1" out.txt && return 0; sleep 0.05; done
  echo "never printed: $1"; kill -KILL $game_pid; exit 91
}
wait_for "intro — the QUOR card"
window=
for i in $(seq 200); do window=$(xdotool search --name nivolt 2>/dev/null | head -1); [ -n "$window" ] && break; sleep 0.05; done
xdotool mousemove --window "$window" 5 5
sleep 0.3
xdotool key Return
wait_for "setup selector"
xdotool key Down Down Return
wait_for "GO! island"
xdotool key F2
wait_for "saved nivolt-shot-000.bmp"
xdotool key Escape
wait_for "round abandoned"
xdotool key Escape
for i in $(seq 200); do kill -0 $game_pid 2>/dev/null || break; sleep 0.05; done
kill -KILL $game_pid 2>/dev/null
wait $game_pid
echo "status=$?"
)";

bool on_path(const char* tool) { return run_program("/bin/sh", {"-c", std::string("command -v ") + tool}).status == 0; }

TEST(XvfbPlay, AShortGameTypedThroughARealWindow) {
#ifdef _WIN32
  GTEST_SKIP() << "types into an X server's window";
#endif
  if (!on_path("Xvfb") || !on_path("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are not installed";
  TempDir home;
  TempDir game;
  ASSERT_TRUE(sandbox::write_game(game.path()));
  // The X and D-Bus client libraries keep a few allocations until the process ends; with
  // the sanitizers on, the leak check would count them against the game.
  const auto suppressions = home.path() / "lsan.supp";
  ASSERT_TRUE(write_file(suppressions, std::string_view("leak:libdbus-1.so\nleak:libX11.so\n")));
  ProgramEnvironment environment;
  environment.changes = {{"HOME", home.path().string()},
                         {"APPDATA", std::nullopt},
                         {"LSAN_OPTIONS", "suppressions=" + suppressions.string()}};
  environment.working_folder = home.path();
  const ProgramRun run =
      run_program("/bin/sh", {"-c", session_script, "session", NIVOLT_BINARY, game.path().string()}, environment);
  const auto out = read_file(home.path() / "out.txt");
  const auto err = read_file(home.path() / "err.txt");
  const std::string printed = out ? std::string(out->begin(), out->end()) : "";
  const std::string errors = err ? std::string(err->begin(), err->end()) : "";
  if (errors.find("interactive play is not part of this build yet") != std::string::npos) {
    GTEST_SKIP() << "interactive play is not wired into start-up yet";
  }
  EXPECT_THAT(run.out, HasSubstr("status=0")) << run.out << printed << errors;
  EXPECT_THAT(printed, HasSubstr("nivolt: intro skipped\n"));
  EXPECT_THAT(printed, HasSubstr("nivolt: GO! island 1 2 player(s), launch site HIDE, "));
  EXPECT_THAT(printed, HasSubstr("nivolt: round abandoned (Escape) — back to the selector\n"));
  EXPECT_TRUE(std::filesystem::is_regular_file(home.path() / "nivolt-shot-000.bmp"));
}

}  // namespace
}  // namespace nivolt
