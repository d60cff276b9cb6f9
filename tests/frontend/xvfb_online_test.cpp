// Two real windows under one virtual X display playing each other over loopback: the host
// chooses and presses GO!, both players hold keys, P pauses both and each saves a screenshot,
// the short round ends on both, and both recordings replay to the state line the round ended in.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "net/transport.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/free_port.hpp"
#include "test_support/run_program.hpp"
#include "test_support/temp_dir.hpp"
#include "test_support/xvfb_display.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

using ::testing::HasSubstr;

// $1 the program, $2 the game folder, $3 the port, $4 a folder to copy the screenshots to
// (or "-"). Each step waits for the line that says the last one took effect.
constexpr char two_windows_arguments[] = R"sh(
program=$1; game=$2; port=$3; keep=$4
)sh";
constexpr char two_windows[] = R"sh(
mkdir -p host joiner
start() { # folder, arguments...
  folder=$1; shift
  (cd "$folder" && HOME="$PWD" SDL_AUDIODRIVER=dummy exec "$program" --play --assets "$game" --no-verify -v --scale 1 \
     --clock 3 --record round.txt "$@" > out.txt 2> err.txt) &
}
wait_for() { # folder, text, times
  for i in $(seq 600); do [ "$(grep -c "$2" "$1/out.txt")" -ge "${3:-1}" ] && return 0; sleep 0.05; done
  echo "$1 never printed: $2"; kill -KILL $host_pid $joiner_pid 2>/dev/null; exit 91
}
window_named() {
  for i in $(seq 200); do w=$(xdotool search --name "$1" 2>/dev/null | head -1); [ -n "$w" ] && break; sleep 0.05; done
  echo "$w"
}
focus() { xdotool windowfocus --sync "$1"; xdotool mousemove --window "$1" 5 5; sleep 0.1; }

start host --host "$port"; host_pid=$!
wait_for host "waiting for the other player to join on UDP port $port"
start joiner --join "127.0.0.1:$port"; joiner_pid=$!
wait_for host "joined"
hw=$(window_named "you play vantor 1"); jw=$(window_named "you play vantor 2")
xdotool windowmove "$hw" 0 0; xdotool windowmove "$jw" 330 0
focus "$hw"; xdotool key Down Down Return
wait_for host "round 1 — "; wait_for joiner "round 1 — "
xdotool keydown Right; sleep 0.4; xdotool keyup Right
focus "$jw"; xdotool keydown Left; sleep 0.4; xdotool keyup Left
xdotool key p
wait_for joiner "paused at frame"; wait_for host "paused at frame"
sleep 0.5
xdotool key F2; wait_for joiner "saved nivolt-shot-000"
focus "$hw"; xdotool key F2; wait_for host "saved nivolt-shot-000"
if [ "$keep" != "-" ]; then
  mkdir -p "$keep"; cp host/nivolt-shot-000.bmp "$keep/host.bmp"; cp joiner/nivolt-shot-000.bmp "$keep/joiner.bmp"
  sleep 0.3; command -v import > /dev/null && import -window root -crop 660x210+0+0 "$keep/screen.png"
fi
xdotool key p
wait_for host "resumed"; wait_for joiner "resumed"
wait_for host "round over"; wait_for joiner "round over"
xdotool key Escape
for i in $(seq 100); do kill -0 $host_pid 2>/dev/null || break; sleep 0.05; done
focus "$jw"; xdotool key Escape; sleep 0.5; xdotool key Escape
for i in $(seq 100); do kill -0 $joiner_pid 2>/dev/null || break; sleep 0.05; done
kill -KILL $host_pid $joiner_pid 2>/dev/null
wait $host_pid; echo "host=$?"
wait $joiner_pid; echo "joiner=$?"
unset DISPLAY
for side in host joiner; do
  "$program" --assets "$game" --no-verify --replay $side/round.txt > $side/replay.txt 2> $side/replay-err.txt
  echo "$side-replay=$?"
done
)sh";

bool on_path(const char* tool) { return run_program("/bin/sh", {"-c", std::string("command -v ") + tool}).status == 0; }

struct XvfbOnline : ::testing::Test {
  TempDir home;
  TempDir game;

  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "types into an X server's windows";
#endif
    if (!on_path("Xvfb") || !on_path("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are not installed";
    ASSERT_TRUE(sandbox::write_game(game.path()));
  }

  // The X and D-Bus client libraries keep a few allocations until the process ends; with
  // the sanitizers on, the leak check would count them against the game.
  ProgramEnvironment program_environment() const {
    const auto suppressions = home.path() / "lsan.supp";
    EXPECT_TRUE(write_file(suppressions, std::string_view("leak:libdbus-1.so\nleak:libX11.so\n")));
    ProgramEnvironment environment;
    environment.changes = {{"APPDATA", std::nullopt}, {"LSAN_OPTIONS", "suppressions=" + suppressions.string()}};
    environment.working_folder = home.path();
    return environment;
  }

  std::string text(const std::string& name) const {
    const auto bytes = read_file(home.path() / name);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }
};

// The state line a recording ends with.
std::string recorded_end(const std::string& recording) {
  const std::size_t end = recording.rfind("# end ");
  return end == std::string::npos ? std::string() : recording.substr(end + 6);
}

TEST_F(XvfbOnline, TwoWindowsPlayEachOtherOverLoopbackToTheSameEnd) {
  const ProgramEnvironment environment = program_environment();
  const char* keep = std::getenv("NIVOLT_KEEP_ONLINE_SHOTS");
  const ProgramRun run =
      run_program("/bin/sh",
                  {"-c", std::string(two_windows_arguments) + xvfb_display_script + two_windows, "two-windows",
                   NIVOLT_BINARY, game.path().string(), std::to_string(free_port()), keep ? keep : "-"},
                  environment);
  const std::string all =
      run.out + text("host/out.txt") + text("host/err.txt") + text("joiner/out.txt") + text("joiner/err.txt");
  ASSERT_THAT(run.out, HasSubstr("host=0")) << all;
  EXPECT_THAT(run.out, HasSubstr("joiner=0")) << all;
  EXPECT_THAT(text("joiner/err.txt"), HasSubstr("the other player left the game"));

  // Paused on both, each window's screenshot is of the same frame, and the same picture.
  const auto frame_of = [&](const std::string& side) {
    const std::string printed = text(side + "/out.txt");
    const std::size_t at = printed.find("saved nivolt-shot-000.bmp (frame ");
    return at == std::string::npos ? std::string("none") : printed.substr(at, printed.find('\n', at) - at);
  };
  EXPECT_EQ(frame_of("host"), frame_of("joiner"));
  const auto host_shot = read_file(home.path() / "host/nivolt-shot-000.bmp");
  const auto joiner_shot = read_file(home.path() / "joiner/nivolt-shot-000.bmp");
  ASSERT_TRUE(host_shot && joiner_shot);
  EXPECT_TRUE(*host_shot == *joiner_shot) << "both windows show the same round";

  // Both recordings end where the round ended, the same on both, and replay to it.
  const std::string host_end = recorded_end(text("host/round.txt"));
  ASSERT_FALSE(host_end.empty()) << text("host/round.txt");
  EXPECT_EQ(recorded_end(text("joiner/round.txt")), host_end);
  EXPECT_THAT(run.out, HasSubstr("host-replay=0"));
  EXPECT_THAT(run.out, HasSubstr("joiner-replay=0"));
  EXPECT_EQ(text("host/replay.txt"), host_end);
  EXPECT_EQ(text("joiner/replay.txt"), host_end);
  EXPECT_THAT(text("host/round.txt"), HasSubstr("right")) << "the host's held key was recorded";
  EXPECT_THAT(text("host/round.txt"), HasSubstr("left")) << "the joiner's held key reached the host";
}

// The joiner's copy of the game differs (another TRAP.PIC): the joiner ends with the file
// named and the online status; the host is told the same and waits on for the right joiner
// (a refused hello proves nothing about who sent it), until its player gives up with Escape.
TEST_F(XvfbOnline, AnotherCopyOfTheGameIsNamedOnBothAndTheHostWaitsOn) {
  TempDir other;
  ASSERT_TRUE(sandbox::write_game(other.path()));
  auto trap = read_file(other.path() / "TRAP.PIC");
  ASSERT_TRUE(trap && !trap->empty());
  trap->back() ^= 0x01;
  ASSERT_TRUE(write_file(other.path() / "TRAP.PIC", *trap));
  const std::string script = std::string(R"sh(
program=$1; game=$2; other=$3; port=$4
)sh") + xvfb_display_script + R"sh(
mkdir -p host joiner
(cd host && HOME="$PWD" SDL_AUDIODRIVER=dummy exec "$program" --assets "$game" --no-verify -v --scale 1 --host "$port" > out.txt 2> err.txt) &
host_pid=$!
for i in $(seq 400); do grep -q "waiting for the other player to join" host/out.txt && break; sleep 0.05; done
(cd joiner && HOME="$PWD" SDL_AUDIODRIVER=dummy exec "$program" --assets "$other" --no-verify -v --scale 1 --join "127.0.0.1:$port" > out.txt 2> err.txt) &
joiner_pid=$!
for i in $(seq 300); do kill -0 $joiner_pid 2>/dev/null || break; sleep 0.05; done
for i in $(seq 100); do grep -q "TRAP.PIC" host/err.txt && break; sleep 0.05; done
kill -0 $host_pid 2>/dev/null && echo "host waits on"
w=$(xdotool search --name "waiting for the other player" 2>/dev/null | head -1)
[ -n "$w" ] && xdotool windowfocus --sync "$w" && xdotool key --window "$w" Escape
for i in $(seq 200); do kill -0 $host_pid 2>/dev/null || break; sleep 0.05; done
kill -KILL $host_pid $joiner_pid 2>/dev/null
wait $host_pid; echo "host=$?"
wait $joiner_pid; echo "joiner=$?"
)sh";
  ProgramEnvironment environment = program_environment();
  const ProgramRun run = run_program("/bin/sh",
                                     {"-c", script, "mismatch", NIVOLT_BINARY, game.path().string(),
                                      other.path().string(), std::to_string(free_port())},
                                     environment);
  EXPECT_THAT(run.out, HasSubstr("joiner=9")) << run.out << text("joiner/err.txt");
  EXPECT_THAT(text("joiner/err.txt"), HasSubstr("the two copies of the game differ: TRAP.PIC"));
  EXPECT_THAT(text("host/err.txt"), HasSubstr("TRAP.PIC is not the same file on both machines"));
  EXPECT_THAT(run.out, HasSubstr("host waits on")) << run.out << text("host/err.txt");
  EXPECT_THAT(run.out, HasSubstr("host=0")) << run.out << text("host/err.txt");
}

}  // namespace
}  // namespace nivolt
