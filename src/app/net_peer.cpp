/*
 * Plays one headless round against another machine over UDP, from opening the socket to writing
 * the outputs. run_net_peer connects, takes the host's setup and tick count as the round for both
 * sides, builds it and hands over to play. One Peer holds the state the steps share, and service
 * is the step play repeats to take in traffic, settle frames, collect confirmed keys and send.
 * When both sides are done, finish runs the whole round again from the confirmed keys to produce
 * the outputs. Failures travel up as a Failure carrying the exit status.
 */
#include "app/net_peer.hpp"

#include <cstdio>
#include <map>
#include <utility>

#include <fmt/format.h>

#include "app/console.hpp"
#include "app/headless_round.hpp"
#include "app/round_runner.hpp"
#include "engine/prng.hpp"
#include "engine/speaker_trace.hpp"
#include "frontend/game_files.hpp"
#include "frontend/make_round.hpp"
#include "frontend/recording.hpp"
#include "engine/state_line.hpp"
#include "net/disagreement.hpp"
#include "net/link.hpp"
#include "net/net_round.hpp"
#include "net/transport.hpp"
#include "util/files.hpp"
#include "util/random.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

using namespace std::chrono_literals;
using net::NetTime;

constexpr auto host_waits = 60s;
constexpr auto go_waits = 10s;
constexpr auto finish_waits = 5s;
constexpr auto linger = 300ms;
constexpr auto texts_wait = 5s;
// An unpaced round has no deadline to sleep towards, so this short wait keeps it from spinning
// while it can run no tick.
constexpr auto unpaced_stall_wait = 2ms;
// A paced round further behind than this gives up the lost time instead of running all the missed
// ticks in a burst.
constexpr auto catch_up_limit = 250ms;

struct Failure {
  int status = status_online_failed;
  std::string message;
};

// What this side logs of each frame for the measurements (--net-log).
struct FrameLog {
  // The other side's keys as they stood when the frame's last tick ran here; log_confirmed
  // compares them with the word finally used to see whether the frame had to be corrected.
  std::uint8_t live_remote = 0;
  std::int64_t edge_us = 0;  // the first tick of the frame whose keys differ from the last frame's word
  std::int64_t shown_us = 0;
  bool shown = false;
};

std::int64_t micros(NetTime time) {
  return std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
}

// --- the peer ----------------------------------------------------------------------

struct Peer {
  // Borrowed, as are the references inside it, so the caller's run must outlive the peer.
  const NetPeerRun& run;
  net::Transport transport;
  net::Link link;
  net::RoundStart start;
  std::optional<Round> round{};  // as made, for its play screen
  std::optional<net::NetRound> net{};
  InputRuns played{};  // the confirmed keys of every tick
  bool paced = false;
  bool peer_done = false;
  bool done_sent = false;
  // Set once both sides are done and all events and key words are acknowledged; the linger is
  // counted from here.
  std::optional<NetTime> both_done_at{};
  // Set when play first finds both sides done, acknowledged or not; finish_waits is counted from
  // here.
  std::optional<NetTime> peer_done_at{};
  net::PeerStateTexts texts{};
  std::map<std::uint32_t, FrameLog> frame_logs{};  // the frames run here and not yet confirmed
  std::uint32_t logged = 0;                         // the frames confirmed and logged
  std::string log_text{};
  // When catch_up last reported a correction, in microseconds; log_confirmed takes it as the time
  // a wrongly shown frame became right.
  std::int64_t last_correction_us = 0;
  // The whole second of silence last reported, or 0 when there is nothing to take back once the
  // other side is heard again.
  std::int64_t waiting_told = 0;
  std::uint8_t last_frame_word = 0;
  NetTime started_at{};

  void say(const std::string& text) const {
    if (run.verbose) {
      print_text(stdout, "nivolt: {}\n", text);
      std::fflush(stdout);
    }
  }
};

// Moves the confirmed ticks into played, joining equal neighbours: three ticks with the same keys
// and one with others become runs of 3 and 1. Each tick is popped as it is counted, so calling
// this often never counts one twice, and the front-first order keeps the runs in playing order.
void keep_confirmed_keys(Peer& peer) {
  auto& ticks = peer.net->confirmed_ticks;
  while (!ticks.empty()) {
    const net::ConfirmedTick& tick = ticks.front();
    if (!peer.played.empty() && peer.played.back().keys == tick.keys) {
      ++peer.played.back().ticks;
    } else {
      peer.played.push_back(InputRun{tick.keys, 1});
    }
    ticks.pop_front();
  }
}

// Logs the frames confirmed since the last call, each once its last tick has run here, and
// forgets them.
void log_confirmed(Peer& peer) {
  while (peer.logged < peer.net->confirmed) {
    const std::uint32_t frame = peer.logged + 1;
    const auto found = peer.frame_logs.find(frame);
    if (found != peer.frame_logs.end()) {
      // The other side's keys can confirm a frame before its last tick has run here. Its shown
      // time is not known yet, so logging stops and takes it up again on a later call; going past
      // it would lose the line.
      if (!found->second.shown) break;
      // The frames are a ring indexed by remainder: with 64 slots, frame 70 would sit in slot 6.
      const auto& slot = peer.net->frames[frame % peer.net->frames.size()];
      const FrameLog& log = found->second;
      // If the keys used live were the final ones, the frame was right when shown. If it ran with
      // remote word 0 and the final word is 4, it became right only at the last correction.
      const std::int64_t right = log.live_remote == slot.remote_used ? log.shown_us : peer.last_correction_us;
      if (peer.run.options.net_log) {
        peer.log_text += fmt::format("{},{},{},{},{},{}\n", frame, slot.local_word, slot.remote_used, log.edge_us,
                                     log.shown_us, right);
      }
      peer.frame_logs.erase(found);
    }
    ++peer.logged;
  }
}

// Empties the session's event queue and applies each event to the peer. A failure returned here
// ends the round, except in disagree, which ignores the result so that it can go on collecting the
// state texts.
std::optional<Failure> take_events(Peer& peer) {
  while (auto event = net::take_event(peer.link.session)) {
    switch (event->kind) {
      case net::EventKind::quit:
      case net::EventKind::leave_round:
        return Failure{status_online_failed, "the other player left the game"};
      case net::EventKind::round_done:
        peer.peer_done = true;
        break;
      case net::EventKind::go:
      case net::EventKind::restart:
        // Only the host starts a round, and only once here.
        if (!peer.link.session.host && !peer.net && peer.start.round == 0) {
          const auto& start = std::get<net::RoundStart>(event->body);
          // The setup comes from the other machine, so it is checked here, before it is stored and
          // make_round builds from it.
          if (!net::is_online_setup(start.setup))
            return Failure{status_online_failed, "the host sent a round that is not a game for two players"};
          // A round number other than 0 is what ends the joiner's wait in agree_on_round, and it
          // also makes a repeated go or restart have no effect.
          peer.start = start;
        }
        break;
      case net::EventKind::state_text:
        net::take_state_text(peer.texts, std::get<net::StateText>(event->body));
        break;
      // These are taken off the queue and dropped; the headless round acts on neither.
      case net::EventKind::selector:
      case net::EventKind::pause:
        break;
    }
  }
  return std::nullopt;
}

// Reads what came in until `until`, acts on it and sends what is due.
std::optional<Failure> service(Peer& peer, NetTime until) {
  net::pump(peer.link, until);
  // Read after pump, which may have waited until the given time; the silence and correction times
  // below would otherwise be too early.
  const NetTime now = peer.transport.now();
  if (peer.link.port_closed) return Failure{status_online_failed, "the other player's port closed: they left the game"};
  if (auto failed = take_events(peer)) return failed;
  if (peer.net) {
    // Catching up comes first: it can correct frames and confirm them, and log_confirmed needs the
    // time of that correction. The newly confirmed ticks are then moved into played.
    if (net::catch_up(*peer.net, peer.link.session)) peer.last_correction_us = micros(now);
    log_confirmed(peer);
    keep_confirmed_keys(peer);
  }
  const auto silent = net::silent_for(peer.link.session, now);
  if (silent >= net::silence_limit) {
    return Failure{status_online_failed,
                   fmt::format("the other player has been silent for {} s; the game ends", net::silence_limit.count())};
  }
  if (const auto notice = net::waiting_notice(peer.link.session, now)) {
    const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(silent).count();
    // service runs many times a second, so the notice is given once for each whole second:
    // silences of 5.1 s and 5.9 s both count as 5 and print one line.
    if (seconds != peer.waiting_told) peer.say(*notice);
    peer.waiting_told = seconds;
  } else if (peer.waiting_told != 0) {
    peer.say("the other player is back; the game goes on");
    peer.waiting_told = 0;
  }
  net::flush(peer.link, now);
  return std::nullopt;
}

// --- the games disagree -------------------------------------------------------------

Failure disagree(Peer& peer) {
  net::Session& session = peer.link.session;
  const std::uint32_t bad = *session.disagreed_frame;
  const std::uint32_t good = session.agreed_frame;
  const std::string mine_good = net::kept_state_text(*peer.net, good);
  const std::string mine_bad = net::kept_state_text(*peer.net, bad);
  net::send_state_texts(session, *peer.net, good, bad);
  const NetTime until = peer.transport.now() + texts_wait;
  // Both conditions matter: having the other side's texts is not enough, since leaving before this
  // side's events are acknowledged could leave the other without its copy. An other side that is
  // gone costs at most texts_wait.
  while (peer.transport.now() < until && !(peer.texts.complete() && net::all_events_acknowledged(session))) {
    net::pump(peer.link, peer.transport.now() + 10ms);
    take_events(peer);
    net::flush(peer.link, peer.transport.now());
  }
  const auto folder = per_user_data_dir(as_path(peer.run.options.data_dir), peer.run.environment);
  std::string where = "no data folder to write the states into ($HOME is not set)";
  if (folder) {
    const std::filesystem::path path = net::disagreement_file_name(*folder, bad);
    const std::string report = net::disagreement_report(
        good, bad, mine_good, mine_bad, peer.texts.complete() ? peer.texts.text[0] : "(not received)\n",
        peer.texts.complete() ? peer.texts.text[1] : "(not received)\n");
    auto made = create_folders(*folder);
    // If the folder could not be made, nothing is written and that error is passed on, so the
    // message names the step that failed.
    auto written = made ? write_file(path, report) : made;
    where = written ? fmt::format("both sides' states are in {}", path_text(path)) : written.error();
  }
  return Failure{status_games_disagree, fmt::format("the two games disagree from frame {}; {}", bad, where)};
}

// --- starting ----------------------------------------------------------------------

std::expected<net::Transport, Failure> open_socket(const NetPeerRun& run, std::optional<net::PeerAddress>& host) {
  // Hosting wins if both options are set; otherwise join must hold a value, as it is read
  // unchecked. A target that cannot be parsed is a usage error with status 2, while a socket that
  // cannot be opened gives status_online_failed. The host address is filled in only on the joining
  // side, where connect relies on it.
  if (run.options.host_port) {
    auto opened = net::open_host_socket(*run.options.host_port);
    if (!opened) return std::unexpected(Failure{status_online_failed, opened.error().message});
    return std::move(*opened);
  }
  const auto target = net::parse_join_target(*run.options.join);
  if (!target) return std::unexpected(Failure{2, target.error()});
  auto opened = net::open_join_socket(*target);
  if (!opened) return std::unexpected(Failure{status_online_failed, opened.error().message});
  host = opened->host;
  return std::move(opened->transport);
}

std::optional<Failure> connect(Peer& peer, const std::optional<net::PeerAddress>& host) {
  const NetPeerRun& run = peer.run;
  const net::Identity identity = net::game_identity(run.version, run.executable, run.originals_folder);
  const auto secret = system_random_u64();
  if (!secret) return Failure{status_online_failed, "the system's random source failed; no session token"};
  const NetTime now = peer.transport.now();
  if (run.options.host_port) {
    peer.say(fmt::format("hosting on UDP port {}; waiting up to {} s for the other player", *run.options.host_port,
                         host_waits.count()));
    // A joiner with another copy is told so and leaves; the host is told at once and waits on.
    const auto refused = [](const std::string& text) {
      print_text(stderr, "nivolt: {}\n", text);
      std::fflush(stderr);
    };
    // The lowest bit is set so that the host's token can never be 0: 6 becomes 7, and 7 stays 7.
    auto link = net::wait_for_joiner(peer.transport, identity, *secret | 1, now + host_waits, {}, refused);
    if (!link) {
      const std::string waited = fmt::format("nobody joined within {} s", host_waits.count());
      // A plain timeout and one after refused joiners are told apart, so that a host whose friend
      // had the wrong copy learns why the wait failed.
      if (link.error().kind == net::ConnectFailure::timed_out) return Failure{status_online_failed, waited};
      if (link.error().kind == net::ConnectFailure::refused)
        return Failure{status_online_failed, fmt::format("{} (the last to try: {})", waited, link.error().message)};
      return Failure{status_online_failed, link.error().message};
    }
    peer.link = std::move(*link);
    peer.say(fmt::format("{} joined", net::address_text(peer.link.session.peer)));
    return std::nullopt;
  }
  peer.say(fmt::format("joining {}", net::address_text(*host)));
  auto link = net::join_host(peer.transport, *host, identity, *secret, now + net::join_limit);
  if (!link) return Failure{status_online_failed, link.error().message};
  peer.link = std::move(*link);
  return std::nullopt;
}

// The host announces the round; the joiner waits for it.
std::optional<Failure> agree_on_round(Peer& peer, RoundSetup setup, std::uint64_t ticks) {
  net::Session& session = peer.link.session;
  if (session.host) {
    // Checked before anything is sent, so a setup with too many gifts never reaches the joiner.
    if (setup.gifts.size() > net::max_gifts) {
      return Failure{2, fmt::format("online play hands out at most {} scheduled items (--carry-at, --carry2-at)",
                                    net::max_gifts)};
    }
    // The host reads its own clock once and the result travels inside the setup, so both sides
    // build from the same values. The joiner's own setup and tick count are not used.
    peer.start = net::RoundStart{1, net::online_setup(std::move(setup), dos_time_now()), ticks};
    net::send_event(session, net::EventKind::go, peer.start);
  } else {
    const NetTime until = peer.transport.now() + go_waits;
    while (peer.start.round == 0) {
      if (peer.transport.now() >= until) return Failure{status_online_failed, "the host never started the round"};
      // Calling service here also keeps the link going while the joiner waits: it answers, watches
      // the silence limit and picks up the go event that sets the round number.
      if (auto failed = service(peer, peer.transport.now() + 10ms)) return failed;
    }
  }
  net::begin_round(session, peer.start.round);
  return std::nullopt;
}

// --- playing -------------------------------------------------------------------------

void note_frame(Peer& peer, const net::TickOutcome& outcome, std::uint64_t tick, std::uint8_t keys_word, NetTime now) {
  const std::uint32_t t = peer.net->ticks_per_frame;
  // Ticks and frames both count from 1: with 4 ticks to a frame, ticks 1 to 4 are frame 1 and tick
  // 5 opens frame 2.
  const auto frame = static_cast<std::uint32_t>((tick - 1) / t + 1);
  FrameLog& log = peer.frame_logs[frame];
  // A key pressed: held now and not in the last frame's word.
  if (log.edge_us == 0 && (keys_word & ~peer.last_frame_word) != 0) log.edge_us = micros(now);
  // Only the last tick of a frame shows it, so the rest is filled in then. Until that happens,
  // shown stays false and log_confirmed holds the frame back.
  if (tick % t != 0) return;
  (void)outcome;
  const auto& slot = peer.net->frames[frame % peer.net->frames.size()];
  log.live_remote = slot.remote_used;
  log.shown_us = micros(now);
  log.shown = true;
  peer.last_frame_word = slot.local_word;
}

// The division drops a last frame that is not full: 10 ticks at 4 to a frame need 2 confirmed
// frames, and play settles the 2 ticks left over with confirm_tail.
bool finished(const Peer& peer) {
  const net::NetRound& net = *peer.net;
  return net.state.tick == peer.start.ticks && net.confirmed == peer.start.ticks / net.ticks_per_frame;
}

bool round_over_on_both(const Peer& peer) { return peer.net && finished(peer) && peer.done_sent && peer.peer_done; }

// Runs the round to its end on both sides. Each pass services the link, stops on a disagreement,
// then either runs one tick or, with all ticks run, works through the ending: confirm the tail,
// announce round_done, wait for the other side's, and linger for the acknowledgements.
std::optional<Failure> play(Peer& peer) {
  const net::Session& session = peer.link.session;
  InputCursor script{peer.run.inputs};
  const TickKeys* next_keys = script.next();
  // At pace 1.0 a tick lasts 4,166,666 ns, about 240 ticks a second; pace 2.0 halves that to
  // 2,083,333 ns.
  const auto period = std::chrono::duration_cast<NetTime::duration>(
      std::chrono::duration<double, std::nano>(4'166'666.0 / peer.run.options.pace.value_or(1.0)));
  NetTime deadline = peer.transport.now();
  bool stalled = false;
  for (;;) {
    const NetTime now = peer.transport.now();
    // Paced play waits for the next tick's time. Unpaced play does not wait at all, unless the
    // last pass could run no tick.
    const NetTime wake = peer.paced ? deadline : (stalled ? now + unpaced_stall_wait : now);
    if (auto failed = service(peer, wake)) {
      // Once both sides have played the whole round, the other may close as soon as it has
      // heard this side's acknowledgements: its closed port is then the end, not a failure.
      if (peer.link.port_closed && round_over_on_both(peer)) break;
      return failed;
    }
    if (peer.link.session.disagreed_frame) return disagree(peer);
    // service may come back before the deadline, and a tick run then would be early.
    if (peer.paced && peer.transport.now() < deadline) continue;
    if (peer.paced) {
      deadline += period;
      // When 200 ms behind, the deadline stays in the past and ticks follow one another until the
      // time is made up; when 300 ms behind, it jumps to now and the rest is forgotten.
      if (peer.transport.now() - deadline > catch_up_limit) deadline = peer.transport.now();
    }
    net::NetRound& net = *peer.net;
    if (net.state.tick < peer.start.ticks) {
      // Once the script has run out, the remaining ticks are played with no keys held.
      const VantorKeys keys = next_keys ? keys_of(*next_keys, 0) : VantorKeys{};
      const net::TickOutcome outcome = net::tick(net, peer.link.session, keys, peer.transport.now(), peer.paced);
      stalled = outcome.run == net::TickRun::stalled;
      if (outcome.run == net::TickRun::ran) {
        note_frame(peer, outcome, net.state.tick, net::key_word(keys), peer.transport.now());
        log_confirmed(peer);  // a frame whose keys were all here is confirmed by its own last tick
        // The script moves on only when a tick has run, so a stalled tick is tried again with the
        // same keys and no input is lost.
        next_keys = script.next();
      }
      // A frame's keys go out as soon as they are known.
      net::flush(peer.link, peer.transport.now());
      continue;
    }
    stalled = true;
    // Sent once, and only when every whole frame is confirmed, so the other side's round_done
    // means that its frames are settled too.
    if (net.confirmed == peer.start.ticks / net.ticks_per_frame && !peer.done_sent) {
      net::confirm_tail(net);
      log_confirmed(peer);
      keep_confirmed_keys(peer);
      net::send_event(peer.link.session, net::EventKind::round_done,
                      net::RoundDone{peer.start.round, peer.start.ticks});
      peer.done_sent = true;
    }
    if (!finished(peer) || !peer.done_sent || !peer.peer_done) continue;
    const NetTime at = peer.transport.now();
    if (!peer.peer_done_at) peer.peer_done_at = at;
    const bool acknowledged = net::all_events_acknowledged(session) && net::all_words_acknowledged(session);
    if (acknowledged && !peer.both_done_at) peer.both_done_at = at;
    // A little longer, so that the peer hears this side's acknowledgements too.
    if ((peer.both_done_at && at - *peer.both_done_at >= linger) || at - *peer.peer_done_at >= finish_waits) break;
  }
  return std::nullopt;
}

// --- the end -----------------------------------------------------------------------------

std::optional<Failure> write_recording(const Peer& peer, const std::string& last_state_line) {
  RoundRecording recording;
  recording.setup = peer.start.setup;
  recording.clock_seconds = peer.net->state.clock_secs_start;
  for (const InputRun& run : peer.played) {
    HeldKeys held{};
    for (std::size_t i = 0; i < held.size(); ++i) held[i] = run.keys[i] ? 1 : 0;
    recording.runs.push_back(KeyRun{held, run.ticks});
    recording.ticks += run.ticks;
  }
  recording.last_state_line = last_state_line;
  if (auto written = write_file(utf8_path(*peer.run.options.record), recording_text(recording)); !written)
    return Failure{4, written.error()};
  return std::nullopt;
}

// Produces the outputs by running the round again from the agreed setup and the confirmed keys,
// without the network, so corrections made during play leave no mark in them. The lines are
// printed last, after the recording and the log are written, so a failed write prints none of
// them.
int finish(Peer& peer) {
  const NetPeerRun& run = peer.run;
  RunnerRequest request = runner_request(run.options);
  std::optional<SpeakerTrace> sound;
  if (run.options.sound_dump) {
    auto opened = open_speaker_trace(utf8_path(*run.options.sound_dump));
    if (!opened) {
      print_text(stderr, "{}\n", opened.error());
      return 2;
    }
    sound = std::move(*opened);
    // The request keeps only a pointer, so the trace must stay in place until run_round returns;
    // it is closed before the result is looked at, so that a failed run closes it too.
    request.sound_dump = &*sound;
  }
  const RunnerInput input{.executable = run.executable,
                          .setup = peer.start.setup,
                          .inputs = peer.played,
                          .surround = peer.round->surround,
                          .verbose = false};
  const auto lines = run_round(input, request);
  if (sound) close_speaker_trace(*sound);
  if (!lines) {
    print_text(stderr, "{}\n", lines.error());
    return 6;
  }
  std::string last_line = state_line(peer.net->state, peer.round->surround.has_value());
  while (last_line.ends_with('\n')) last_line.pop_back();
  if (run.options.record) {
    if (auto failed = write_recording(peer, last_line)) {
      print_text(stderr, "{}\n", failed->message);
      return failed->status;
    }
  }
  if (run.options.net_log) {
    const net::SessionCounters& c = peer.link.session.counters;
    const double seconds = std::chrono::duration<double>(peer.transport.now() - peer.started_at).count();
    const net::NetRound& net = *peer.net;
    const std::string text =
        "frame,local_word,remote_word,edge_us,shown_us,right_us\n" + peer.log_text +
        fmt::format("# seconds {:.3f} bytes_sent {} bytes_received {} datagrams_sent {} datagrams_received {} "
                    "stalled_frames {} stalled_ticks {} waited_ticks {} rollbacks {} rerun_ticks {} frames {} rtt_ms {:.1f}\n",
                    seconds, c.bytes_sent, c.bytes_received, c.datagrams_sent, c.datagrams_received, net.stalled_frames,
                    net.stalled_ticks,
                    net.waited_ticks, net.rollbacks, net.rerun_ticks, net.confirmed,
                    peer.link.session.rtt_ms.value_or(-1));
    if (auto written = write_file(utf8_path(*run.options.net_log), text); !written) {
      print_text(stderr, "{}\n", written.error());
      return 4;
    }
  }
  for (const std::string& line : *lines) print_text(stdout, "{}\n", line);
  return 0;
}

}  // namespace

int run_net_peer(const NetPeerRun& run) {
  std::optional<net::PeerAddress> host;
  auto transport = open_socket(run, host);
  if (!transport) {
    print_text(stderr, "nivolt: {}\n", transport.error().message);
    return transport.error().status;
  }
  Peer peer{.run = run, .transport = std::move(*transport), .link = {}, .start = {}};
  peer.paced = run.options.pace.has_value();
  const auto report = [](const Failure& failure) {
    print_text(stderr, "nivolt: {}\n", failure.message);
    return failure.status;
  };
  if (auto failed = connect(peer, host)) return report(*failed);
  // The link must point at the transport owned by peer, and this has to be set before
  // agree_on_round, whose service calls pump and flush through it.
  peer.link.transport = &peer.transport;
  const std::uint64_t ticks = ticks_to_play(run.inputs, run.options.outputs.upto);
  if (auto failed = agree_on_round(peer, run.setup, ticks)) return report(*failed);

  auto made = make_round(run.executable, peer.start.setup, load_surround(run.originals_folder), run.verbose);
  if (!made) {
    print_text(stderr, "{}\n", made.error());
    return 6;
  }
  peer.round = std::move(*made);
  // The host always plays index 0 and the joiner 1, so the two sides never claim the same vantor.
  peer.net = net::start_net_round(peer.round->state, peer.link.session.host ? 0 : 1);
  peer.started_at = peer.transport.now();
  peer.say(fmt::format("playing vantor {} for {} ticks", peer.link.session.host ? 1 : 2, peer.start.ticks));
  if (auto failed = play(peer)) return report(*failed);
  return finish(peer);
}

}  // namespace nivolt
