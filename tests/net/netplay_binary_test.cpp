// Online play through the built program, on loopback only: two headless peers play a round
// through the misbehaving relay and end in the state of a local run of the merged script, and
// the ways a game cannot start or is cut short end with their message and status and leave
// no output behind.

#ifdef NIVOLT_RELAY_BINARY

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>

#include "net/messages.hpp"
#include "net/transport.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/process.hpp"
#include "test_support/free_port.hpp"
#include "test_support/run_program.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

// A file that can't be read comes back as "(missing)", so a comparison with a real file fails and
// shows the absence in its message instead of stopping the test.
std::string text_of(const std::filesystem::path& path) {
  const auto bytes = read_file(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(missing)");
}

// Keys that change every so often, as an input script for player 1 (or player 2 with "2:").
std::vector<std::string> wandering(std::size_t ticks, std::uint32_t seed) {
  // Eight entries to match the modulo below. "wait" stands twice, so a player stands still in two
  // draws out of eight, and "up left" is two keys held at once, which with_player has to split.
  static const char* const names[] = {"up", "down", "left", "right", "fire", "up left", "wait", "wait"};
  std::mt19937 random(seed);
  std::vector<std::string> per_tick;
  while (per_tick.size() < ticks) {
    const std::string keys = names[random() % 8];
    // A run lasts 5 to 104 ticks. The loop below also stops at `ticks`, so the last run is cut
    // short and the script has exactly the length asked for.
    const std::size_t run = 5 + random() % 100;
    for (std::size_t n = 0; n < run && per_tick.size() < ticks; ++n) per_tick.push_back(keys);
  }
  return per_tick;
}

// Marks each key of a tick as player 2's: "up left" becomes "2:up 2:left". "wait" means no keys
// and stays bare, which lets script_of recognise a standing second player by comparing with
// "wait".
std::string with_player(const std::string& keys, bool second) {
  if (!second || keys == "wait") return keys;
  std::string out;
  std::size_t at = 0;
  while (at < keys.size()) {
    // After the last key find gives npos. Clamping it to the size makes substr take the rest and
    // puts `at` past the end, which ends the loop.
    const std::size_t space = std::min(keys.find(' ', at), keys.size());
    out += (out.empty() ? "2:" : " 2:") + keys.substr(at, space - at);
    at = space + 1;
  }
  return out;
}

// One line per run of equal ticks.
std::string script_of(const std::vector<std::string>& p1, const std::vector<std::string>* p2) {
  std::string text;
  std::string last;
  std::size_t count = 0;
  // Before the first tick the count is 0, so the first flush writes nothing and no line with an
  // empty key list gets into the script.
  auto flush = [&] {
    if (count > 0) text += last + " *" + std::to_string(count) + "\n";
  };
  for (std::size_t n = 0; n < p1.size(); ++n) {
    std::string line = p1[n];
    if (p2 != nullptr) {
      // Indexed by player 1's tick, so p2 needs at least as many ticks as p1.
      const std::string second = with_player((*p2)[n], true);
      // A standing player adds nothing to the line: "wait" with "2:up" gives "2:up", "fire" with
      // "2:left" gives "fire 2:left", and only two waits together stay "wait".
      if (line == "wait") line = second;
      else if (second != "wait") line += " " + second;
    }
    if (line == last) {
      ++count;
      continue;
    }
    flush();
    last = line;
    count = 1;
  }
  // The loop writes a run when the next one begins, so the last run has to be written here.
  flush();
  return text;
}

// Gives each test a freshly written sandbox game and an empty work folder. The programs get that
// folder both as HOME and as working folder, so a relative name such as host.json in their
// arguments is the file the test then looks for under work.path().
class Netplay : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes the framework skip the test body, so no program is started
    // without a game to load.
    ASSERT_TRUE(sandbox::write_game(game.path()));
    environment.changes["HOME"] = work.path().string();
    environment.working_folder = work.path();
  }
  // Puts the options shared by both peers and the local run in front. A test that needs another
  // assets folder, or no scene, writes its whole list itself.
  std::vector<std::string> args(std::vector<std::string> more) const {
    std::vector<std::string> all = {"--assets", game.path().string(), "--no-verify", "--scene", "round"};
    all.insert(all.end(), more.begin(), more.end());
    return all;
  }
  // Returns while the program is still running; wait_for_run later collects its status and output.
  BackgroundRun start(const std::string& name, std::vector<std::string> more) {
    return start_nivolt_in_background(args(std::move(more)), environment, work.path(), name);
  }
  std::string path(const std::string& name) const { return (work.path() / name).string(); }
  void write(const std::string& name, const std::string& text) const { ASSERT_TRUE(write_file(path(name), text)); }

  TempDir game;
  TempDir work;
  ProgramEnvironment environment;
};

// The joiner talks to the relay's port and the relay to the host's, so traffic between the peers
// goes through the loss and reordering. The measure is a third, purely local run of both players'
// keys in one script.
TEST_F(Netplay, TwoPeersThroughALossyReorderingRelayEndInTheStateOfTheMergedScript) {
  // 10407 ticks: 400 blocks of 26 and 7 over, so the scripts end neither on a multiple of 26 nor
  // on one of the 260 given to --state-every.
  constexpr std::size_t ticks = 26 * 400 + 7;
  // Different seeds give the players different keys, so a mix-up of the two sides would change the
  // final state.
  const auto host_keys = wandering(ticks, 1);
  const auto joiner_keys = wandering(ticks, 2);
  write("host.script", script_of(host_keys, nullptr));
  write("joiner.script", script_of(joiner_keys, nullptr));
  write("merged.script", script_of(host_keys, &joiner_keys));
  const std::uint16_t host_port = free_port();
  // The relay and the host can't share a port, so an equal one is drawn again. If host_port is 0
  // the loop doesn't run, as it might never end, and the assertions below stop the test.
  std::uint16_t relay_port = free_port();
  while (relay_port == host_port && host_port != 0) relay_port = free_port();
  ASSERT_NE(host_port, 0);
  ASSERT_NE(relay_port, 0);

  BackgroundRun relay = start_program_in_background(
      NIVOLT_RELAY_BINARY,
      {"--listen", std::to_string(relay_port), "--to", std::to_string(host_port), "--delay", "4", "--jitter", "4",
       "--loss", "0.05", "--duplicate", "0.05", "--reorder", "0.2", "--seed", "5", "--for", "90"},
      {}, work.path(), "relay");
  // Only the host and the local run are given these. The joiner starts without them, so its
  // matching state also shows that it plays the host's setup and not its own defaults.
  const std::vector<std::string> setup = {"--island", "2", "--seed", "7", "--clock", "120"};
  auto host_args = setup;
  for (const char* a : {"--script", "host.script", "--state", "host.json", "--sound-dump", "host.speaker.csv",
                        "--record", "host.rec", "--state-every", "260", "host.jsonl"})
    host_args.push_back(a);
  host_args.insert(host_args.begin(), {"--host", std::to_string(host_port)});
  BackgroundRun host = start("host", host_args);
  // Gives the host time to open its port before the first hello goes out.
  std::this_thread::sleep_for(300ms);
  BackgroundRun joiner = start("joiner", {"--join", "127.0.0.1:" + std::to_string(relay_port), "--script",
                                          "joiner.script", "--state", "joiner.json", "--sound-dump",
                                          "joiner.speaker.csv", "--record", "joiner.rec", "--state-every", "260",
                                          "joiner.jsonl"});
  // Both peers finish the same round, so the long wait is spent on the joiner and the host then
  // needs only a short one. The relay must live until both are done, since it carries their last
  // datagrams too.
  const ProgramRun joined = wait_for_run(joiner, 80s);
  const ProgramRun hosted = wait_for_run(host, 10s);
  kill_program(relay.program);
  wait_for_end(relay.program);
  ASSERT_EQ(hosted.status, 0) << hosted.err;
  ASSERT_EQ(joined.status, 0) << joined.err;

  auto local_args = setup;
  for (const char* a : {"--players", "1", "--script", "merged.script", "--state", "local.json", "--sound-dump",
                        "local.speaker.csv", "--state-every", "260", "local.jsonl"})
    local_args.push_back(a);
  const ProgramRun local = run_nivolt(args(local_args), environment);
  ASSERT_EQ(local.status, 0) << local.err;

  // Each peer is held against the local run and not just against the other peer, so a mistake that
  // both peers make alike shows as well.
  EXPECT_EQ(text_of(work.path() / "host.json"), text_of(work.path() / "local.json"));
  EXPECT_EQ(text_of(work.path() / "joiner.json"), text_of(work.path() / "local.json"));
  // The states written along the way are compared too, so a difference that has vanished again by
  // the last tick is still found.
  EXPECT_EQ(text_of(work.path() / "joiner.jsonl"), text_of(work.path() / "local.jsonl"));
  EXPECT_EQ(text_of(work.path() / "host.speaker.csv"), text_of(work.path() / "local.speaker.csv"));
  EXPECT_EQ(text_of(work.path() / "joiner.speaker.csv"), text_of(work.path() / "local.speaker.csv"));
  // The summary lines name the same round; only the files they wrote differ.
  EXPECT_EQ(hosted.out.substr(hosted.out.rfind("engine:")), local.out.substr(local.out.rfind("engine:")));
  // rfind skips whatever was printed earlier and starts at the last "engine:". Without one, substr
  // throws and the test fails.
  EXPECT_EQ(joined.out.substr(joined.out.rfind("engine:")), local.out.substr(local.out.rfind("engine:")));

  // Both recordings replay to the state they close with.
  for (const char* recording : {"host.rec", "joiner.rec"}) {
    // Neither setup nor scene is passed, so the replay has only the recording to go by. The exit
    // status is the whole check here.
    const ProgramRun replayed = run_nivolt({"--assets", game.path().string(), "--no-verify", "--replay", recording},
                                           environment);
    EXPECT_EQ(replayed.status, 0) << recording << ": " << replayed.err;
  }
}

// The host is told at once and waits on (a refused hello proves nothing about who sent it), so
// the right joiner still gets its game.
TEST_F(Netplay, AnotherCopyOfTheGameIsNamedOnBothSidesAndTheHostWaitsForTheRightOne) {
  TempDir other;
  ASSERT_TRUE(sandbox::write_game(other.path()));
  auto screen = read_file(other.path() / "TRAP.PIC");
  ASSERT_TRUE(screen);
  // XOR with a value other than zero is sure to change the byte. The file keeps its length, so
  // only its content tells the two copies apart.
  screen->back() ^= 0x5A;
  ASSERT_TRUE(write_file(other.path() / "TRAP.PIC", *screen));
  const std::uint16_t port = free_port();
  // This one process serves both attempts below. Only the host is told where the game ends.
  BackgroundRun host = start("host", {"--host", std::to_string(port), "--frame", "260", "--state", "host.json"});
  std::this_thread::sleep_for(300ms);
  const ProgramRun joined = run_nivolt({"--assets", other.path().string(), "--no-verify", "--scene", "round", "--join",
                                        "127.0.0.1:" + std::to_string(port), "--state", "joiner.json"},
                                       environment);
  // 9 is the status these tests expect whenever a network game can't start or is cut short.
  EXPECT_EQ(joined.status, 9);
  EXPECT_THAT(joined.err, HasSubstr("the two copies of the game differ: TRAP.PIC is not the same file"));
  // Has to be checked before the second attempt, which writes a file of the same name.
  EXPECT_FALSE(std::filesystem::exists(work.path() / "joiner.json"));

  const ProgramRun rejoined =
      run_nivolt(args({"--join", "127.0.0.1:" + std::to_string(port), "--state", "joiner.json"}), environment);
  const ProgramRun hosted = wait_for_run(host, 15s);
  EXPECT_EQ(rejoined.status, 0) << rejoined.err;
  EXPECT_EQ(hosted.status, 0);
  // The refusal is in the host's error output even though its game went on to end with status 0.
  EXPECT_THAT(hosted.err, HasSubstr("TRAP.PIC is not the same file on both machines"));
  EXPECT_EQ(text_of(work.path() / "host.json"), text_of(work.path() / "joiner.json"));
}

TEST_F(Netplay, NobodyHostingAndAPortInUseAreToldAtOnce) {
  const std::uint16_t port = free_port();
  const auto started = std::chrono::steady_clock::now();
  const ProgramRun nobody =
      run_nivolt(args({"--join", "127.0.0.1:" + std::to_string(port), "--state", "s.json"}), environment);
  EXPECT_EQ(nobody.status, 9);
  EXPECT_THAT(nobody.err, HasSubstr("nobody is hosting at 127.0.0.1:" + std::to_string(port)));
  // Well below the thirty seconds of silence that end a running game, so the joiner must have
  // noticed early that nobody answers.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 8s);

  BackgroundRun host = start("host", {"--host", std::to_string(port), "--frame", "52", "--state", "host.json"});
  std::this_thread::sleep_for(300ms);
  const ProgramRun second = run_nivolt(args({"--host", std::to_string(port)}), environment);
  EXPECT_EQ(second.status, 9);
  EXPECT_THAT(second.err, HasSubstr("UDP port " + std::to_string(port) + " is in use"));
  // The first host still takes its joiner.
  const ProgramRun joined = run_nivolt(args({"--join", "[::1]:" + std::to_string(port), "--state", "joiner.json"}),
                                       environment);
  const ProgramRun hosted = wait_for_run(host, 15s);
  EXPECT_EQ(joined.status, 0) << joined.err;
  EXPECT_EQ(hosted.status, 0) << hosted.err;
  EXPECT_EQ(text_of(work.path() / "host.json"), text_of(work.path() / "joiner.json"));
  EXPECT_FALSE(std::filesystem::exists(work.path() / "s.json"));
}

// Traffic from others comes at two moments: before a joiner is known, when it must get no answer,
// and during the game, when it must not change the result.
TEST_F(Netplay, NoiseAndASecondJoinerDoNotDisturbAGameUnderWay) {
  const std::uint16_t port = free_port();
  BackgroundRun host = start("host", {"--host", std::to_string(port), "--frame", std::to_string(240 * 8), "--pace",
                                      "--state", "host.json"});
  std::this_thread::sleep_for(300ms);
  // Noise before anyone joined gets no answer at all.
  auto noise = net::open_join_socket({"127.0.0.1", port});
  ASSERT_TRUE(noise);
  // Two datagrams of plain filler and one well-formed Play, which is no hello and belongs to no
  // session.
  for (const Bytes& datagram : {Bytes(40, 0x55), Bytes(1500, 'N'), encode(net::Play{.token = 1, .seq = 1})})
    noise->transport.send(noise->host, datagram);
  const net::Received heard = noise->transport.receive(noise->transport.now() + 500ms);
  EXPECT_FALSE(heard.datagram);

  BackgroundRun joiner = start("joiner", {"--join", "127.0.0.1:" + std::to_string(port), "--pace", "--state",
                                          "joiner.json"});
  // Long enough for the joiner to be in the game before the third program knocks, yet short
  // against the length of the paced round.
  std::this_thread::sleep_for(2s);
  const ProgramRun third = run_nivolt(args({"--join", "127.0.0.1:" + std::to_string(port)}), environment);
  EXPECT_EQ(third.status, 9);
  EXPECT_THAT(third.err, HasSubstr("the host is already playing with someone else"));
  // Sent from the socket that never joined, in one burst of 200 large datagrams while the two
  // peers still play.
  for (int n = 0; n < 200; ++n) noise->transport.send(noise->host, Bytes(1200, static_cast<std::uint8_t>(n)));

  const ProgramRun joined = wait_for_run(joiner, 30s);
  const ProgramRun hosted = wait_for_run(host, 10s);
  EXPECT_EQ(joined.status, 0) << joined.err;
  EXPECT_EQ(hosted.status, 0) << hosted.err;
  EXPECT_EQ(text_of(work.path() / "host.json"), text_of(work.path() / "joiner.json"));
}

TEST_F(Netplay, APeerThatDisappearsEndsTheGameAfterThirtySecondsOfSilence) {
  const std::uint16_t port = free_port();
  // 240 * 120 is 28800, far more than a paced game gets through here, so the host can't reach its
  // natural end before the silence runs out.
  BackgroundRun host = start("host", {"-v", "--host", std::to_string(port), "--frame", std::to_string(240 * 120),
                                      "--pace", "--state", "host.json", "--record", "host.rec"});
  std::this_thread::sleep_for(300ms);
  BackgroundRun joiner =
      start("joiner", {"--join", "127.0.0.1:" + std::to_string(port), "--pace", "--state", "joiner.json"});
  std::this_thread::sleep_for(2s);
  // Killing the joiner leaves it no chance to say goodbye, so silence is all the host has to go
  // by.
  kill_program(joiner.program);
  wait_for_end(joiner.program);
  // Leaves ten seconds over the thirty of silence.
  const ProgramRun hosted = wait_for_run(host, 40s);
  EXPECT_EQ(hosted.status, 9);
  EXPECT_THAT(hosted.err, HasSubstr("the other player has been silent for 30 s; the game ends"));
  EXPECT_THAT(hosted.out, HasSubstr("nivolt: waiting for the other player (3 s)"));
  // Both files were asked for on the command line, but a game that is cut short must leave neither
  // of them.
  EXPECT_FALSE(std::filesystem::exists(work.path() / "host.json"));
  EXPECT_FALSE(std::filesystem::exists(work.path() / "host.rec"));
}

}  // namespace
}  // namespace nivolt

#endif
