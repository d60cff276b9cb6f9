#include "frontend/online_play.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/replay.hpp"
#include "frontend/fake_window.hpp"
#include "frontend/recording.hpp"
#include "net/transport.hpp"
#include "render/palette.hpp"
#include "render/picture_file.hpp"
#include "util/files.hpp"
#include "test_support/sandbox_game.hpp"
#include "test_support/temp_dir.hpp"

namespace nivolt {
namespace {

using namespace std::chrono_literals;
using testing::FakeWindow;
using ::testing::HasSubstr;

const net::PeerAddress host_address{false, {127, 0, 0, 1}, 7620};
const net::PeerAddress joiner_address{false, {127, 0, 0, 1}, 50000};
constexpr std::uint64_t token = 0x5eed'1234'abcd'0001;

// The wire between the two machines, on one fake clock: what one side sends the other reads
// on its next tick, unless the wire is cut.
struct Wire {
  TickTime now{};
  std::deque<net::Datagram> to_host;
  std::deque<net::Datagram> to_joiner;
  bool cut = false;

  net::Transport transport(bool host) {
    net::Transport t;
    t.send = [this, host](const net::PeerAddress&, ByteView bytes) {
      if (cut) return;
      (host ? to_joiner : to_host).push_back(net::Datagram{host ? host_address : joiner_address, Bytes(bytes.begin(), bytes.end())});
    };
    t.receive = [this, host](net::NetTime) {
      auto& inbox = host ? to_host : to_joiner;
      net::Received received;
      if (inbox.empty()) return received;
      received.datagram = std::move(inbox.front());
      inbox.pop_front();
      return received;
    };
    t.now = [this] { return now; };
    t.sleep_until = [this](net::NetTime until) { now = std::max(now, until); };
    return t;
  }
};

// One machine: its window, its selector and settings, its end of the link and its game.
struct Machine {
  bool host;
  FakeWindow fake;
  Window window;
  SelectorState selector{};
  PlaySettings settings;
  net::Transport transport;
  net::Link link;
  OnlineGameHandle game;
  std::vector<std::string> lines;
  std::vector<RoundRecording> recordings;
  std::vector<SelectorState> drawn;
  std::optional<OnlineResult> result;

  Machine(bool is_host, Wire& wire, const RoundSetup& base, const std::filesystem::path& shots,
          const OnlineSettings& online)
      : host(is_host), transport(wire.transport(is_host)) {
    fake.clock = wire.now;
    window = fake.window();
    settings.base_setup = base;
    settings.exe_image = sandbox_exe();
    settings.verbose = true;
    settings.preferences.sound = false;
    settings.shot_folder = shots;
    settings.print = [this](std::string_view line) { lines.emplace_back(line); };
    settings.draw_selector = [this](const SelectorState& state) {
      drawn.push_back(state);
      Frame frame{};
      frame.fill(static_cast<std::uint8_t>(state.island));
      return frame;
    };
    settings.keep_recording = [this](const RoundRecording& recording) -> std::expected<void, std::string> {
      recordings.push_back(recording);
      return {};
    };
    link.transport = &transport;
    link.session = net::start_session(is_host, token, is_host ? joiner_address : host_address, wire.now);
    game = start_online_game(window, selector, settings, online, link, std::nullopt);
  }

  bool said(std::string_view text) const {
    return std::ranges::any_of(lines, [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }
  std::string title() const { return fake.titles.empty() ? std::string() : fake.titles.back(); }
};

InputSnapshot pressed(std::initializer_list<std::string_view> names) { return InputSnapshot{.pressed = names}; }

struct OnlinePlay : ::testing::Test {
  TempDir shots;
  Wire wire;
  RoundSetup base = [] {
    RoundSetup setup;
    setup.seed = 5;
    return setup;
  }();
  std::unique_ptr<Machine> host;
  std::unique_ptr<Machine> joiner;

  OnlineSettings host_online{};
  OnlineSettings joiner_online{};

  void start() {
    host = std::make_unique<Machine>(true, wire, base, shots.path(), host_online);
    joiner = std::make_unique<Machine>(false, wire, base, shots.path(), joiner_online);
  }

  void tick(Machine& m, const InputSnapshot& input) {
    if (m.result) return;
    m.fake.clock = wire.now;
    auto ticked = online_tick(*m.game, input);
    ASSERT_TRUE(ticked) << ticked.error();
    if (*ticked) m.result = **ticked;
  }

  // n ticks of both machines, the inputs given on the first (held keys on every one).
  void run(std::size_t n, const InputSnapshot& on_host = {}, const InputSnapshot& on_joiner = {}) {
    for (std::size_t i = 0; i < n; ++i) {
      wire.now += tick_length;
      InputSnapshot h{.held = on_host.held};
      InputSnapshot j{.held = on_joiner.held};
      if (i == 0) {
        h = on_host;
        j = on_joiner;
      }
      tick(*host, h);
      tick(*joiner, j);
    }
  }

  // Every round a machine kept replays, headless, to the state line it was kept with.
  void expect_recordings_replay(const Machine& m) {
    for (const RoundRecording& recording : m.recordings) {
      const auto replayed = replay_recording(recording_text(recording), m.settings.exe_image, m.settings.surround);
      ASSERT_TRUE(replayed) << replayed.error().message;
      EXPECT_FALSE(replayed->difference) << *replayed->difference;
      EXPECT_FALSE(replayed->strayed) << *replayed->strayed;
    }
  }

  // The host moves to GO! and presses it.
  void go() {
    run(2, pressed({"down", "down", "down", "down"}));
    run(4, pressed({"return"}));
  }
};

TEST_F(OnlinePlay, TheJoinerShowsTheHostsSelectorAndItsOwnSelectorKeysDoNothing) {
  start();
  run(4);
  run(4, pressed({"right"}), pressed({"down", "down", "return"}));
  run(4, pressed({"down", "return"}));
  ASSERT_FALSE(host->drawn.empty());
  ASSERT_FALSE(joiner->drawn.empty());
  const SelectorState& shown = joiner->drawn.back();
  const SelectorState& chosen = host->selector;
  EXPECT_EQ(shown.island, chosen.island);
  EXPECT_EQ(shown.launch_show, chosen.launch_show);
  EXPECT_EQ(shown.cursor_zone, chosen.cursor_zone);
  EXPECT_EQ(shown.difficulty, chosen.difficulty);
  EXPECT_TRUE(shown.two_players);
  EXPECT_FALSE(joiner->said("GO!"));
  EXPECT_EQ(chosen.cursor_zone, zone_launch) << "the joiner's keys moved nothing of the host's";
}

TEST_F(OnlinePlay, GoStartsTheSameRoundOnBothAndItsEndBringsBothBackToTheHostsSelector) {
  base.clock = 1;  // a round of about a second
  start();
  go();
  EXPECT_TRUE(host->said("round 1 — island 1"));
  EXPECT_TRUE(joiner->said("round 1 — island 1"));
  EXPECT_TRUE(joiner->said("you play vantor 2"));
  HeldKeys right{};
  right[3] = 1;
  HeldKeys left_on_pad_two{};
  left_on_pad_two[6 + 2] = 1;  // either key set drives the machine's own vantor
  run(240 * 6, InputSnapshot{.held = right}, InputSnapshot{.held = left_on_pad_two});
  ASSERT_TRUE(host->said("round over")) << "the round ended";
  ASSERT_TRUE(joiner->said("round over"));
  ASSERT_EQ(host->recordings.size(), 1u);
  ASSERT_EQ(joiner->recordings.size(), 1u);
  EXPECT_EQ(host->recordings[0].last_state_line, joiner->recordings[0].last_state_line);
  EXPECT_EQ(host->recordings[0].runs, joiner->recordings[0].runs) << "both recorded the confirmed keys";
  EXPECT_EQ(host->recordings[0].setup, joiner->recordings[0].setup);
  EXPECT_TRUE(host->recordings[0].setup.pinned_dos_time || !host->recordings[0].setup.clock_seeding);
  expect_recordings_replay(*host);
  expect_recordings_replay(*joiner);
  // Back on the selector: the host chooses again, the joiner follows.
  const std::size_t drawn = joiner->drawn.size();
  run(4, pressed({"up"}));
  EXPECT_GT(joiner->drawn.size(), drawn);
  EXPECT_EQ(joiner->drawn.back().cursor_zone, host->selector.cursor_zone);
}

TEST_F(OnlinePlay, RestartEscapeAndPauseActOnBothMachinesFromEitherSide) {
  start();
  go();
  run(100);
  run(30, {}, pressed({"r"}));  // the joiner asks, the host restarts
  EXPECT_TRUE(host->said("the other player restarts the round"));
  EXPECT_TRUE(host->said("round 2 —"));
  EXPECT_TRUE(joiner->said("round 2 —"));

  run(30, {}, pressed({"p"}));
  EXPECT_TRUE(host->said("paused"));
  EXPECT_TRUE(joiner->said("paused"));
  EXPECT_THAT(host->title(), HasSubstr("paused"));
  const std::size_t host_frames = host->fake.presented.size();
  run(240);
  EXPECT_EQ(host->fake.presented.size(), host_frames) << "a paused round shows nothing new";
  run(30, pressed({"p"}));
  EXPECT_TRUE(host->said("resumed"));
  EXPECT_TRUE(joiner->said("resumed"));
  run(60);
  EXPECT_GT(host->fake.presented.size(), host_frames);

  run(10, pressed({"escape"}));
  EXPECT_TRUE(host->said("round abandoned (Escape)"));
  EXPECT_TRUE(joiner->said("the other player left the round"));
  EXPECT_FALSE(online_in_round(*host->game));
  EXPECT_FALSE(online_in_round(*joiner->game));
  EXPECT_EQ(host->recordings.size(), 2u) << "round 1 kept at the restart, round 2 at Escape";
  expect_recordings_replay(*host);
  expect_recordings_replay(*joiner);
  EXPECT_FALSE(host->result);
  EXPECT_FALSE(joiner->result);

  // Escape on the selector leaves the game; the other machine is told.
  run(10, {}, pressed({"escape"}));
  ASSERT_TRUE(joiner->result);
  EXPECT_EQ(joiner->result->end, OnlineEnd::left);
  ASSERT_TRUE(host->result);
  EXPECT_EQ(host->result->end, OnlineEnd::other_left);
  EXPECT_EQ(host->result->message, "the other player left the game");
}

// The host's R and the joiner's Escape on their way to each other at once: both end up on the
// host's selector, neither waits in a round the other has left.
TEST_F(OnlinePlay, AnEscapeThatCrossesARestartLeavesBothOnTheSelector) {
  start();
  go();
  run(100);
  wire.cut = true;  // each press is sent before the other's arrives (and sent again later)
  wire.now += tick_length;
  tick(*host, pressed({"r"}));
  tick(*joiner, pressed({"escape"}));
  wire.cut = false;
  run(240);
  EXPECT_TRUE(host->said("round 2 —"));
  EXPECT_FALSE(online_in_round(*host->game));
  EXPECT_FALSE(online_in_round(*joiner->game));
  EXPECT_FALSE(host->result);
  EXPECT_FALSE(joiner->result);
}

TEST_F(OnlinePlay, ASilentPeerIsWaitedForThenPlayGoesOnAndAfterThirtySecondsTheGameEnds) {
  start();
  go();
  run(120);
  wire.cut = true;
  run(240 * 4);
  EXPECT_THAT(host->title(), HasSubstr("waiting for the other player (")) << host->title();
  EXPECT_TRUE(joiner->said("waiting for the other player ("));
  ASSERT_FALSE(host->fake.overlays.empty());
  ASSERT_FALSE(host->fake.overlays.back().lines.empty());
  EXPECT_THAT(host->fake.overlays.back().lines[0], HasSubstr("waiting for the other player ("));
  // A screenshot taken while the overlay is up holds the round's picture alone.
  run(1, pressed({"f2", "p"}));
  const auto shot = read_file(shots.path() / "nivolt-shot-000.bmp");
  ASSERT_TRUE(shot);
  ASSERT_TRUE(write_picture(shots.path() / "presented.bmp", host->fake.presented.back().frame, palette_1));
  EXPECT_TRUE(*shot == *read_file(shots.path() / "presented.bmp"));
  run(1, pressed({"p"}));
  wire.cut = false;
  const std::size_t frames = host->fake.presented.size();
  run(240);
  EXPECT_THAT(host->title(), ::testing::Not(HasSubstr("waiting"))) << host->title();
  EXPECT_TRUE(host->fake.overlays.back().lines.empty()) << "the overlay went with the silence";
  EXPECT_TRUE(host->said("the other player is back"));
  EXPECT_GT(host->fake.presented.size(), frames + 5) << "play went on";
  EXPECT_TRUE(online_in_round(*host->game));

  wire.cut = true;
  run(240 * 31);
  ASSERT_TRUE(host->result);
  EXPECT_EQ(host->result->end, OnlineEnd::broken);
  EXPECT_THAT(host->result->message, HasSubstr("silent for 30 s"));
  ASSERT_TRUE(joiner->result);
  EXPECT_FALSE(online_in_round(*host->game));
  EXPECT_EQ(host->recordings.size(), 1u) << "the round cut short is kept as far as it was confirmed";
  expect_recordings_replay(*host);
  expect_recordings_replay(*joiner);
}

// Fire held only while the round stands waiting for the other machine's keys reaches the round
// on its next tick, as a local round would take it.
TEST_F(OnlinePlay, KeysHeldOnlyWhileTheRoundWaitsForTheOtherMachineStillReachIt) {
  start();
  go();
  run(120);
  wire.cut = true;
  run(240 * 3);  // well past what the round runs ahead on guessed keys
  HeldKeys fire{};
  fire[4] = 1;
  run(5, InputSnapshot{.held = fire});
  run(5);
  wire.cut = false;
  run(240);
  run(10, pressed({"escape"}));
  ASSERT_EQ(host->recordings.size(), 1u);
  const auto& runs = host->recordings[0].runs;
  EXPECT_TRUE(std::ranges::any_of(runs, [](const KeyRun& run) { return run.keys[4] != 0; }))
      << "the fire held during the wait was lost";
  expect_recordings_replay(*host);
}

// Another copy of the game on the joiner's side (one byte of vantor.exe changed): the round
// stops on both with the frame named, and each writes both sides' states into its data folder.
TEST_F(OnlinePlay, TwoGamesThatDisagreeStopWithTheFrameAndTheFileNamed) {
  TempDir host_data;
  TempDir joiner_data;
  host_online.data_folder = host_data.path();
  joiner_online.data_folder = joiner_data.path();
  start();
  joiner->settings.exe_image.back() ^= 0x55;
  go();
  run(240 * 8);
  ASSERT_TRUE(host->result) << "the games were found to disagree";
  EXPECT_TRUE(host->result->disagreed);
  EXPECT_THAT(host->result->message, HasSubstr("the two games disagree from frame "));
  EXPECT_THAT(host->result->message, HasSubstr(host_data.path().string()));
  ASSERT_TRUE(joiner->result);
  EXPECT_TRUE(joiner->result->disagreed);
  const auto files = std::distance(std::filesystem::directory_iterator(host_data.path()), {});
  EXPECT_EQ(files, 1);
}
}  // namespace
}  // namespace nivolt
