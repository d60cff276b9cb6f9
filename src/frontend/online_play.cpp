/*
 * Runs a game between two machines over a link: the host's selector is mirrored on the joiner, and
 * rounds start, pause and end on both by events. Each online_tick reads the link, handles the
 * events that came in, then does one of three things (finish a disagreement, run the round or run
 * the selector) and flushes what it queued. Between ticks online_wait goes on reading, so late
 * keys correct the round without waiting for the next tick. All of it works on one OnlineGame, in
 * which an engaged round means play and an empty one the selector. An empty result means the game
 * goes on; a filled one ends it.
 */
#include "frontend/online_play.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include <fmt/format.h>

#include "engine/prng.hpp"
#include "engine/keys.hpp"
#include "engine/speaker_trace.hpp"
#include "engine/speaker_word.hpp"
#include "engine/state_line.hpp"
#include "frontend/make_round.hpp"
#include "frontend/narrator.hpp"
#include "frontend/overlay.hpp"
#include "frontend/play_round.hpp"
#include "net/disagreement.hpp"
#include "net/net_round.hpp"
#include "render/palette.hpp"
#include "render/picture_file.hpp"
#include "render/round_frame.hpp"
#include "util/files.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

using namespace std::chrono_literals;

// At 240 ticks a second this redraws an unchanged selector 30 times a second; a change is drawn on
// its own tick.
constexpr std::uint64_t selector_redraw_ticks = 8;
constexpr std::uint64_t title_refresh_ticks = 240;
// After the games disagree, how long the other side's states are waited for.
constexpr auto texts_wait = 5s;
// The longest that leaving may hold up the program when the other side does not answer.
constexpr auto goodbye_wait = 300ms;

using Result = std::expected<std::optional<OnlineResult>, std::string>;

// The last frame both sides agreed on and the first they did not, with this side's state texts for
// both. The texts are taken when the disagreement is found, and `until` is when waiting for the
// other side's stops.
struct Disagreement {
  std::uint32_t agreed = 0;
  std::uint32_t disagreed = 0;
  std::string mine_agreed;
  std::string mine_disagreed;
  TickTime until{};
};

}  // namespace

// Everything an online game keeps from tick to tick. The window, selector, settings and link are
// references and must outlive it; the online settings are its own copy.
struct OnlineGame {
  Window& window;
  SelectorState& selector;
  const PlaySettings& settings;
  OnlineSettings online;
  net::Link& link;
  std::optional<SpeakerLine> speaker;  // a copy shares the device
  Narrator narrator;
  bool host = false;
  std::uint64_t tick_count = 0;
  std::uint16_t round_number = 0;  // the host's count of rounds started
  RoundSetup setup{};
  std::optional<net::NetRound> round{};
  std::optional<RoundRecording> recording{};
  VantorKeys carried{};              // keys held on ticks that did not run, for the next that does
  std::uint32_t ticks_not_run = 0;   // in a row: the round is frozen, waiting for the other machine
  net::PeerStateTexts their_texts{};  // the other side's states, kept whenever they come
  bool paused = false;
  bool marker = false;
  bool shot_pending = false;
  std::uint32_t shot_count = 0;
  // Filled only while a round is paused with a speaker present; leaving the round drops it, so an
  // old round's sound is not brought back.
  std::optional<std::uint32_t> word_before_pause{};
  net::SelectorMove shown_move{};  // the host's selector as the joiner last heard it or the host last sent it
  bool selector_dirty = true;
  std::optional<Disagreement> disagreement{};
  std::string title{};
  // The last whole second of silence narrated; 0 means there is no silence to announce the end of.
  std::int64_t silent_seconds_told = 0;
  std::uint64_t title_due_tick = 0;  // when the round-trip time in the title is brought up to date
  bool title_paused = false;
  bool title_waiting = false;
  Overlay overlay{};
};

// The type is complete only in this source file, so the handle's delete has to be compiled here.
void OnlineGameDelete::operator()(OnlineGame* game) const noexcept { delete game; }

namespace {

TickTime now_of(const OnlineGame& game) { return game.window.now(); }

// Two players is fixed at true whatever the selector holds, since the second player is the one on
// the other machine.
net::SelectorMove move_of(const SelectorState& selector) {
  return net::SelectorMove{.island = static_cast<std::uint8_t>(selector.island),
                           .launch_show = selector.launch_show,
                           .two_players = true,
                           .difficulty = static_cast<std::uint8_t>(selector.difficulty),
                           .cursor = selector.cursor_zone};
}

void follow_move(SelectorState& selector, const net::SelectorMove& move) {
  selector.island = move.island;
  selector.launch_show = move.launch_show;
  selector.two_players = true;
  selector.difficulty = move.difficulty;
  selector.cursor_zone = move.cursor;
  // Copying a move must not start anything on the joiner: its rounds begin only from the host's go
  // and restart events.
  selector.started = false;
  selector.demo = false;
}

OnlineResult broken(std::string message, bool disagreed = false) {
  return OnlineResult{.end = OnlineEnd::broken, .message = std::move(message), .disagreed = disagreed};
}

void send(OnlineGame& game, net::EventKind kind, net::EventBody body) {
  // The queue holds far more than a player can press; a full one means the peer is gone,
  // which the silence check reports.
  (void)net::send_event(game.link.session, kind, std::move(body));
}

// --- the speaker and the pause --------------------------------------------------------------

void silence(OnlineGame& game) {
  if (game.speaker) silence_speaker_word(*game.speaker->word);
}

void set_paused(OnlineGame& game, bool paused) {
  // Asking for the state already in force does nothing, so a pause event that arrives after this
  // side has paused cannot overwrite the saved speaker word with silence.
  if (paused == game.paused || !game.round) return;
  game.paused = paused;
  if (paused) {
    // The exchange saves the sounding word and silences the speaker in one step, so no value
    // stored in between can be lost.
    if (game.speaker) game.word_before_pause = game.speaker->word->exchange(silent_speaker_word);
    game.narrator.say("nivolt: paused at frame {} — P resumes, on both machines\n",
                      game.round->state.tick / game.round->ticks_per_frame);
  } else {
    if (game.speaker && game.word_before_pause) game.speaker->word->store(*game.word_before_pause);
    game.word_before_pause.reset();
    // A fresh schedule: the time paused is not made up in a burst of ticks.
    game.window.pacer = start_pacer(now_of(game));
    game.narrator.say("nivolt: resumed\n");
  }
}

// --- rounds ---------------------------------------------------------------------------------

Frame round_picture(const OnlineGame& game) {
  return compose_round_frame(game.round->state, game.settings.surround, game.marker);
}

PresentResult show_round(OnlineGame& game) {
  const Frame frame = round_picture(game);
  if (game.shot_pending) {
    // The request is cleared before the write, so one key press makes at most one attempt. If the
    // write fails, the error is returned and this picture is not presented.
    game.shot_pending = false;
    const std::string name = next_screenshot_name(game.shot_count, game.settings.preferences.screenshot_format);
    if (auto saved = write_picture(game.settings.shot_folder / name, frame, palette_1); !saved) return saved;
    game.narrator.say("nivolt: saved {} (frame {})\n", name, game.round->state.tick / game.round->ticks_per_frame);
  }
  return game.window.present(frame, palette_1);
}

// Takes each confirmed tick off the queue once, oldest first, and passes it to the trace and the
// recording. The queue is emptied even when neither is wanted, or it would grow for the whole
// round.
void keep_confirmed_ticks(OnlineGame& game) {
  auto& ticks = game.round->confirmed_ticks;
  while (!ticks.empty()) {
    const net::ConfirmedTick& tick = ticks.front();
    if (game.settings.trace != nullptr) write_speaker_trace(*game.settings.trace, tick.tick, tick.speaker);
    if (game.recording) {
      HeldKeys held{};
      // A confirmed tick holds the keys of both vantors, so the recording gets both players' input
      // and not just this machine's.
      for (std::size_t i = 0; i < held.size(); ++i) held[i] = tick.keys[i] ? 1 : 0;
      record_tick(*game.recording, held);
    }
    ticks.pop_front();
  }
}

// Closes the recording and hands it to the settings' callback. Without a recording or a round it
// succeeds and does nothing, so the several paths out of a round may each call it.
std::expected<void, std::string> keep_recording(OnlineGame& game) {
  if (!game.recording || !game.round) return {};
  // The tail is confirmed before the queue is drained, so that ticks confirmed here still get into
  // the recording.
  net::confirm_tail(*game.round);
  keep_confirmed_ticks(game);
  RoundRecording recording = std::move(*game.recording);
  // Emptied before the callback runs: if keeping fails, a later call does not try the same
  // recording again.
  game.recording.reset();
  // The recording holds the confirmed ticks only: its last line is of the state they lead to.
  std::string line = state_line(net::confirmed_state(*game.round), game.settings.surround.has_value());
  while (line.ends_with('\n')) line.pop_back();
  recording.last_state_line = std::move(line);
  if (auto kept = game.settings.keep_recording(recording); !kept) return kept;
  game.narrator.say("nivolt: recorded {} ticks of the round\n", recorded_ticks(recording));
  return {};
}

// Puts the round's fields back to their state on the selector. It discards the recording, so a
// caller that wants it must call keep_recording first.
void leave_round(OnlineGame& game) {
  // Set directly and not through set_paused, which would put the old round's sound back on the
  // speaker.
  game.paused = false;
  game.carried = {};
  game.ticks_not_run = 0;
  game.their_texts = {};
  game.word_before_pause.reset();
  silence(game);
  game.round.reset();
  game.recording.reset();
  game.shot_pending = false;
  // A `started` left set would make the host's next selector tick start another round at once.
  game.selector.started = false;
  game.selector.demo = false;
  game.selector_dirty = true;
}

std::expected<void, std::string> end_round(OnlineGame& game) {
  auto kept = keep_recording(game);
  // The round is left even when the recording could not be kept; the error is passed on
  // afterwards.
  leave_round(game);
  return kept;
}

// Both machines make the round from the host's set-up, clock reading included.
std::expected<void, std::string> begin_round(OnlineGame& game, const net::RoundStart& start) {
  // Checked before anything is torn down, so a refused set-up leaves the current round and its
  // recording untouched.
  if (!net::is_online_setup(start.setup))
    return std::unexpected(std::string("the host sent a round that is not a game for two players"));
  // A restart arrives with the old round still in place: its recording has to be kept before
  // leave_round discards it.
  if (auto kept = keep_recording(game); !kept) return kept;
  leave_round(game);
  auto made = make_round(game.settings.exe_image, start.setup, game.settings.surround, game.settings.verbose);
  if (!made) return std::unexpected(made.error());
  game.setup = start.setup;
  // The session is moved to the new round's number before the round is made, so both are in step
  // from its first tick.
  net::begin_round(game.link.session, start.round);
  // The host always plays index 0 and the joiner index 1; were both to take the same one, each
  // would drive the same vantor.
  game.round = net::start_net_round(std::move(made->state), game.host ? 0 : 1);
  // A recording exists only when there is a callback to take it, which is why keep_recording can
  // call the callback without testing it.
  if (game.settings.keep_recording) {
    game.recording = RoundRecording{.setup = start.setup,
                                    .clock_seconds = game.round->state.clock_secs_start,
                                    .held_at_start = std::nullopt,
                                    .runs = {},
                                    .ticks = 0,
                                    .checkpoints = {},
                                    .last_state_line = {}};
  }
  // Starts the schedule afresh, so the time spent making the round is not caught up in a burst of
  // ticks.
  game.window.pacer = start_pacer(now_of(game));
  game.narrator.say("nivolt: round {} — island {}, launch site {}, you play vantor {}\n", start.round,
                    start.setup.island + 1, start.setup.launch_show ? "SHOW" : "HIDE", game.host ? 1 : 2);
  return show_round(game);
}

// The host starts a round (GO!, or R on either machine) and tells the joiner.
std::expected<void, std::string> host_starts_round(OnlineGame& game, net::EventKind kind) {
  // The settings may supply their own way of turning the selector into a set-up; without one,
  // setup_for_go does it.
  const RoundSetup chosen = game.settings.go_setup ? game.settings.go_setup(game.settings.base_setup, game.selector)
                                                   : setup_for_go(game.settings.base_setup, game.selector);
  // The clock is read once, here on the host, and travels inside the set-up. Were each machine to
  // read its own, the two rounds could start from different states.
  const net::RoundStart start{++game.round_number, net::online_setup(chosen, dos_time_now()), 0};
  send(game, kind, start);
  return begin_round(game, start);
}

// --- what the other machine sent --------------------------------------------------------------

Result take_events(OnlineGame& game) {
  // Handles the waiting events in order until none is left. A quit, or a round that cannot begin
  // here, returns at once and leaves the rest of the queue unread.
  while (auto event = net::take_event(game.link.session)) {
    switch (event->kind) {
      case net::EventKind::quit:
        return OnlineResult{.end = OnlineEnd::other_left, .message = "the other player left the game", .disagreed = false};
      case net::EventKind::leave_round:
        // Without a round there is nothing to end, as when both players press Escape at about the
        // same time and the two events cross.
        if (game.round) {
          game.narrator.say("nivolt: the other player left the round (Escape) — back to the selector\n");
          if (auto ended = end_round(game); !ended) return std::unexpected(ended.error());
        }
        // The joiner's Escape may cross a round the host has just started: the selector sent
        // now tells the joiner to leave that one too.
        if (game.host) send(game, net::EventKind::selector, game.shown_move);
        break;
      case net::EventKind::selector:
        if (!game.host) {
          // The host sends its selector only from the selector, so a round still under way
          // here is one the host has left.
          if (game.round) {
            game.narrator.say("nivolt: the host is back on the selector — so is this machine\n");
            if (auto ended = end_round(game); !ended) return std::unexpected(ended.error());
          }
          // Remembered as well as applied: shown_move is the host's selector as this machine last
          // heard it.
          game.shown_move = std::get<net::SelectorMove>(event->body);
          follow_move(game.selector, game.shown_move);
          game.selector_dirty = true;
        }
        break;
      case net::EventKind::go:
      case net::EventKind::restart:
        // The host obeys neither event as an order. A go is ignored, and a restart counts as a
        // request only while a round is under way; its body is not read.
        if (game.host) {
          // The joiner's R: a request for the host to start the round again.
          if (event->kind == net::EventKind::restart && game.round) {
            game.narrator.say("nivolt: the other player restarts the round\n");
            if (auto started = host_starts_round(game, net::EventKind::restart); !started)
              return std::unexpected(started.error());
          }
        } else if (auto begun = begin_round(game, std::get<net::RoundStart>(event->body)); !begun) {
          // The host's round cannot be played here: both machines are told, as when one leaves.
          send(game, net::EventKind::quit, net::Quit{});
          return broken(begun.error());
        }
        break;
      case net::EventKind::pause:
        // The event carries the wanted state and is not a toggle: when both players press P at
        // once, each is told to pause while already paused, and both stay paused.
        set_paused(game, std::get<net::Pause>(event->body).paused);
        break;
      case net::EventKind::state_text:
        // Kept even before this side sees the disagreement: the other may have seen it first.
        if (game.round) net::take_state_text(game.their_texts, std::get<net::StateText>(event->body));
        break;
      case net::EventKind::round_done:
        break;
    }
  }
  return std::nullopt;
}

// --- the link's health ----------------------------------------------------------------------

std::string usual_title(const OnlineGame& game) {
  const std::string side = game.host ? "online, you play vantor 1" : "online, you play vantor 2";
  if (game.paused) return fmt::format("{} — {} — paused", window_title, side);
  // The round trip is left out until the session has measured one, and a paused title does not
  // show it.
  if (game.link.session.rtt_ms) return fmt::format("{} — {} ({:.0f} ms)", window_title, side, *game.link.session.rtt_ms);
  return fmt::format("{} — {}", window_title, side);
}

void set_title(OnlineGame& game, std::string title) {
  // Called with the full title each time; comparing first keeps the window from being told the
  // same text again.
  if (title == game.title) return;
  game.title = std::move(title);
  if (game.window.set_title) game.window.set_title(game.title);
}

void set_overlay(OnlineGame& game, Overlay overlay) {
  // The same check as for the title, which lets watch_silence ask for an empty overlay on every
  // tick at no cost.
  if (overlay == game.overlay) return;
  game.overlay = std::move(overlay);
  if (game.window.set_overlay) game.window.set_overlay(game.overlay);
}

// While the other machine is silent the overlay says so, with the last round-trip time.
Overlay waiting_overlay(const OnlineGame& game, const std::string& notice) {
  Overlay overlay{.lines = {notice}};
  if (game.link.session.rtt_ms) overlay.lines.push_back(fmt::format("round trip {:.0f} ms", *game.link.session.rtt_ms));
  overlay.lines.push_back(game.round ? "Escape leaves the round" : "Escape leaves the online game");
  return overlay;
}

// Looks at how long the peer has been quiet: past the limit the game ends, at a shorter silence a
// notice goes up, and otherwise the notice comes down. Only the first returns a result; under a
// notice the tick still goes on to the round or the selector.
std::optional<OnlineResult> watch_silence(OnlineGame& game) {
  const TickTime now = now_of(game);
  const auto silent = net::silent_for(game.link.session, now);
  if (silent >= net::silence_limit)
    return broken(fmt::format("the other player has been silent for {} s; the game ends", net::silence_limit.count()));
  if (const auto notice = net::waiting_notice(game.link.session, now)) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(silent).count();
    // This runs on every tick, but the line is narrated only when the whole second changes: 2.1 s
    // and 2.9 s of silence share one line, 3.0 s gives the next.
    if (seconds != game.silent_seconds_told) game.narrator.say("nivolt: {}\n", *notice);
    game.silent_seconds_told = seconds;
    set_title(game, fmt::format("{} — {}", window_title, *notice));
    game.title_waiting = true;
    set_overlay(game, waiting_overlay(game, *notice));
    return std::nullopt;
  }
  set_overlay(game, {});
  if (game.silent_seconds_told != 0) {
    game.narrator.say("nivolt: the other player is back; the game goes on\n");
    game.silent_seconds_told = 0;
  }
  // A pause shows in the title at once; the round-trip time in it, about once a second.
  const bool due = game.tick_count >= game.title_due_tick || game.paused != game.title_paused;
  // title_waiting forces the usual title back as soon as the peer is heard again, without waiting
  // for the next refresh.
  if (due || game.title_waiting) {
    set_title(game, usual_title(game));
    game.title_due_tick = game.tick_count + title_refresh_ticks;
    game.title_paused = game.paused;
    game.title_waiting = false;
  }
  return std::nullopt;
}

// --- the games disagree ----------------------------------------------------------------------

void start_disagreement(OnlineGame& game) {
  net::Session& session = game.link.session;
  const std::uint32_t bad = *session.disagreed_frame;
  const std::uint32_t good = session.agreed_frame;
  silence(game);
  // Once this is filled, online_tick no longer runs the round and read_link no longer corrects it,
  // so the state stands still while the texts are exchanged.
  Disagreement& d = game.disagreement.emplace();
  d.agreed = good;
  d.disagreed = bad;
  d.mine_agreed = net::kept_state_text(*game.round, good);
  d.mine_disagreed = net::kept_state_text(*game.round, bad);
  d.until = now_of(game) + texts_wait;
  // Both frames are sent, so that each side can set its two states beside the other's two.
  net::send_state_texts(session, *game.round, good, bad);
  game.narrator.say("nivolt: the two games disagree from frame {}; exchanging their states\n", bad);
}

// Once both sides' states are here (or waited for long enough): the file and the message.
std::optional<OnlineResult> finish_disagreement(OnlineGame& game) {
  Disagreement& d = *game.disagreement;
  const net::PeerStateTexts& theirs = game.their_texts;
  // Having their texts is not enough: this side's must be acknowledged too, or leaving now could
  // cost the other machine its half of the report.
  const bool complete = theirs.complete() && net::all_events_acknowledged(game.link.session);
  // After the deadline the report is written with what there is, and "(not received)" stands in
  // for the other side's texts.
  if (!complete && now_of(game) < d.until) return std::nullopt;
  std::string where = "no data folder to write the states into";
  if (game.online.data_folder) {
    const std::filesystem::path path = net::disagreement_file_name(*game.online.data_folder, d.disagreed);
    const std::string report = net::disagreement_report(
        d.agreed, d.disagreed, d.mine_agreed, d.mine_disagreed,
        theirs.complete() ? theirs.text[0] : "(not received)\n",
        theirs.complete() ? theirs.text[1] : "(not received)\n");
    auto made = create_folders(*game.online.data_folder);
    // A folder that could not be made passes its error on in place of the write's, and the closing
    // message shows it instead of the path.
    auto written = made ? write_file(path, report) : made;
    where = written ? fmt::format("both sides' states are in {}", path_text(path)) : written.error();
  }
  // Only now, as the report above reads their texts through a reference that this call empties.
  // The disagreement itself is not cleared, so its frame number can still go into the message.
  leave_round(game);
  return broken(fmt::format("the two games disagree from frame {}; {}", d.disagreed, where), true);
}

// --- the selector -----------------------------------------------------------------------------

bool passes_to_selector(std::string_view name) {
  // These keys have their own meaning online: the marker is switched in online_tick, Escape is
  // handled in selector_tick, and the other two act only within a round.
  return name != key_name::restart && name != key_name::pause && name != key_name::marker &&
         name != key_name::escape;
}

PresentResult draw_selector(OnlineGame& game) {
  // Cleared before drawing, so a drawer that is absent or gives no frame is tried again at the
  // regular redraw and not on every tick.
  game.selector_dirty = false;
  if (!game.settings.draw_selector) return {};
  const std::optional<Frame> frame = game.settings.draw_selector(game.selector);
  if (!frame) return {};
  return game.window.present(*frame, palette_1);
}

Result selector_tick(OnlineGame& game, const InputSnapshot& input) {
  if (was_pressed(input, key_name::escape)) {
    // Only queued here; it goes out with the flush at the end of online_tick.
    send(game, net::EventKind::quit, net::Quit{});
    return OnlineResult{.end = OnlineEnd::left, .message = {}, .disagreed = false};
  }
  // Only the host's keys change the selector. The joiner's copy follows the events, and of these
  // keys it acts on Escape alone.
  if (game.host) {
    for (const std::string_view name : input.pressed) {
      if (passes_to_selector(name)) apply_key(game.selector, name);
    }
    // Set again after the keys, any of which may have changed it.
    game.selector.two_players = true;  // the other machine's player is the second
    game.selector.demo = false;
    const net::SelectorMove move = move_of(game.selector);
    // Compared with the last move sent, so an idle selector sends nothing and several keys in one
    // poll make a single event.
    if (move != game.shown_move) {
      game.shown_move = move;
      send(game, net::EventKind::selector, move);
      game.selector_dirty = true;
    }
    if (game.selector.started) {
      game.narrator.say("nivolt: GO! island {}, launch site {}, two players over the network\n",
                        game.selector.island + 1, game.selector.launch_show ? "SHOW" : "HIDE");
      // The move has been queued ahead of this, so the joiner's selector already shows the choice
      // when the go arrives.
      if (auto started = host_starts_round(game, net::EventKind::go); !started)
        return std::unexpected(started.error());
      return std::nullopt;
    }
  }
  if (game.selector_dirty || game.tick_count % selector_redraw_ticks == 0) {
    if (auto drawn = draw_selector(game); !drawn) return std::unexpected(drawn.error());
  }
  return std::nullopt;
}

// --- the round --------------------------------------------------------------------------------

// Either key set and any gamepad drive this machine's vantor.
VantorKeys own_keys(const HeldKeys& held) {
  VantorKeys keys{};
  // The held keys are two sets of six, one after the other: up counts as held when index 0 or
  // index 6 is.
  for (std::size_t i = 0; i < keys_per_vantor; ++i) keys[i] = held[i] != 0 || held[keys_per_vantor + i] != 0;
  return keys;
}

// Runs one tick of the round. The leave and restart keys come first, since they can replace the
// round that `round` refers to; every path that does so returns before using it again.
Result round_tick(OnlineGame& game, const InputSnapshot& input) {
  net::NetRound& round = *game.round;
  if (was_pressed(input, key_name::escape)) {
    game.narrator.say("nivolt: round abandoned (Escape) — both machines go back to the selector\n");
    send(game, net::EventKind::leave_round, net::LeaveRound{});
    if (auto ended = end_round(game); !ended) return std::unexpected(ended.error());
    return std::nullopt;
  }
  if (was_pressed(input, key_name::restart)) {
    if (game.host) {
      game.narrator.say("nivolt: restarting the round on both machines\n");
      if (auto started = host_starts_round(game, net::EventKind::restart); !started)
        return std::unexpected(started.error());
      return std::nullopt;
    }
    game.narrator.say("nivolt: asking the host to restart the round\n");
    // The body is left empty because this is only a request. The joiner plays on until the host's
    // own restart event brings the new set-up.
    send(game, net::EventKind::restart, net::RoundStart{});
  }
  if (was_pressed(input, key_name::pause)) {
    const bool want = !game.paused;
    // The wanted state is worked out once and sent as it is applied, so both machines get the same
    // value.
    send(game, net::EventKind::pause, net::Pause{want});
    set_paused(game, want);
  }
  if (was_pressed(input, key_name::screenshot)) game.shot_pending = true;
  if (game.paused) {
    // A paused picture is still, so it is drawn again only to save a screenshot or to show the
    // marker's change.
    if (game.shot_pending || was_pressed(input, key_name::marker)) {
      if (auto shown = show_round(game); !shown) return std::unexpected(shown.error());
    }
    return std::nullopt;
  }
  // When the phase is over no more ticks are run, but the steps below go on until the end is
  // confirmed.
  if (round.state.phase != Phase::over) {
    // A key held only while the round waits for the other machine still reaches it, as it
    // would a local round: it is kept until a tick runs.
    const VantorKeys held = own_keys(input.held);
    // Keys are added and not replaced: a fire tapped and released while three ticks in a row fail
    // to run is still set for the next tick that does.
    for (std::size_t i = 0; i < keys_per_vantor; ++i) game.carried[i] = game.carried[i] || held[i];
    const net::TickOutcome outcome = net::tick(round, game.link.session, game.carried, now_of(game), true);
    if (outcome.run == net::TickRun::ran) {
      game.carried = {};
      game.ticks_not_run = 0;
    } else {
      ++game.ticks_not_run;
    }
    // A round frozen for a frame's time falls silent, as a paused one does, until it runs again.
    if (game.speaker) {
      // With four ticks to a frame, three missed ticks keep the sound going and the fourth
      // silences it; the next tick that runs stores the round's word again.
      game.speaker->word->store(game.ticks_not_run >= round.ticks_per_frame ? silent_speaker_word
                                                                            : round.speaker_word);
    }
    // Several ticks make up a frame, and a picture is shown only when the last of them is done.
    if (outcome.frame_done) {
      if (auto shown = show_round(game); !shown) return std::unexpected(shown.error());
    }
  }
  // Done on every tick, also after the phase is over, because reading the link can confirm ticks
  // without a new one being run.
  keep_confirmed_ticks(game);
  if (game.link.session.disagreed_frame) {
    start_disagreement(game);
    return std::nullopt;
  }
  // The phase alone is not enough to end on: a late key from the other machine can still correct
  // the ticks that led to it.
  if (net::over_for_sure(round)) {
    game.narrator.say("nivolt: round over — back to the host's selector\n");
    if (auto ended = end_round(game); !ended) return std::unexpected(ended.error());
  }
  return std::nullopt;
}

// Reads what came in, and corrects the round when a late key changed it.
PresentResult read_link(OnlineGame& game, TickTime until) {
  // The link is read on the selector and during a disagreement too, as events, acknowledgements
  // and state texts come in through it.
  net::pump(game.link, until);
  if (!game.round || game.disagreement) return {};
  if (net::catch_up(*game.round, game.link.session)) {
    // The correction may have changed the sound as well as the picture; during a pause the speaker
    // has to stay silent.
    if (game.speaker && !game.paused) game.speaker->word->store(game.round->speaker_word);
    return show_round(game);
  }
  return {};
}

}  // namespace

OnlineGameHandle start_online_game(Window& window, SelectorState& selector, const PlaySettings& settings,
                                   const OnlineSettings& online, net::Link& link,
                                   const std::optional<SpeakerLine>& speaker) {
  OnlineGameHandle game(new OnlineGame{.window = window,
                                       .selector = selector,
                                       .settings = settings,
                                       .online = online,
                                       .link = link,
                                       .speaker = speaker,
                                       .narrator = {settings.verbose, settings.print},
                                       .host = link.session.host,
                                       .marker = settings.preferences.marker});
  // Clears what a local game may have left in the selector, before the host takes its first move
  // from it.
  selector.two_players = true;
  selector.started = false;
  selector.demo = false;
  if (game->host) {
    game->shown_move = move_of(selector);
    // Sent unasked, because later moves go out only when the selector changes and the joiner would
    // otherwise not see the host's first choice.
    send(*game, net::EventKind::selector, game->shown_move);
  }
  return game;
}

Result online_tick(OnlineGame& game, const InputSnapshot& input) {
  ++game.tick_count;
  // Handled before the link is read, so closing the window works whatever state the link is in.
  // The quit is only queued; run_online_play sends it through online_say_goodbye.
  if (input.quit) {
    send(game, net::EventKind::quit, net::Quit{});
    if (auto kept = keep_recording(game); !kept) return std::unexpected(kept.error());
    return OnlineResult{.end = OnlineEnd::window_closed, .message = {}, .disagreed = false};
  }
  if (auto read = read_link(game, now_of(game)); !read) return std::unexpected(read.error());
  if (game.link.port_closed) return broken("the other player's port closed: they left the game");
  if (was_pressed(input, key_name::marker)) game.marker = !game.marker;
  // Events come before the choice below, since they can begin or end a round and so decide which
  // branch this tick takes.
  Result result = take_events(game);
  // True only when there is neither an error nor an end: the outer test asks for no error, the
  // inner for an empty result.
  if (result && !*result) {
    // A disagreement comes before the silence check: it has its own deadline and must end with its
    // report, not with the silence message.
    if (game.disagreement) {
      result = finish_disagreement(game);
    } else if (auto silent = watch_silence(game)) {
      result = std::move(silent);
    } else if (game.round) {
      result = round_tick(game, input);
    } else {
      result = selector_tick(game, input);
    }
  }
  // Last, so that all that this tick queued goes out now, a quit included.
  net::flush(game.link, now_of(game));
  if (result && *result) set_overlay(game, {});
  if (result && *result && ((*result)->end == OnlineEnd::broken || (*result)->end == OnlineEnd::other_left)) {
    if (auto kept = keep_recording(game); !kept) return std::unexpected(kept.error());
    leave_round(game);
  }
  return result;
}

// Takes the place of sleeping between ticks. Whatever arrives meanwhile is read at once, and a
// picture it corrects is shown without waiting for the tick.
PresentResult online_wait(OnlineGame& game, TickTime until) {
  while (now_of(game) < until) {
    if (auto read = read_link(game, until); !read) return read;
  }
  net::flush(game.link, now_of(game));
  return {};
}

bool online_in_round(const OnlineGame& game) { return game.round.has_value(); }

std::string online_title(const OnlineGame& game) { return game.title; }

// Gives a queued quit the chance to arrive before the program drops the link. It waits in slices
// of at most 10 ms, flushing after each, and stops early once everything is acknowledged.
void online_say_goodbye(OnlineGame& game) {
  const TickTime until = now_of(game) + goodbye_wait;
  net::flush(game.link, now_of(game));
  while (now_of(game) < until && !net::all_events_acknowledged(game.link.session)) {
    net::pump(game.link, std::min(until, now_of(game) + 10ms));
    net::flush(game.link, now_of(game));
  }
}

std::expected<OnlineResult, std::string> run_online_play(Window& window, const std::optional<SpeakerLine>& speaker,
                                                         SelectorState& selector, const PlaySettings& settings,
                                                         const OnlineSettings& online, net::Link& link) {
  OnlineGameHandle game = start_online_game(window, selector, settings, online, link, speaker);
  // Started after the game is set up, so the time that took is not counted as late ticks.
  window.pacer = start_pacer(window.now());
  for (;;) {
    const InputSnapshot input = window.poll();
    auto ticked = online_tick(*game, input);
    if (!ticked) return std::unexpected(ticked.error());
    if (*ticked) {
      // Only for ends this player chose, where the quit has just been queued and the other side
      // may still be listening.
      if ((*ticked)->end == OnlineEnd::left || (*ticked)->end == OnlineEnd::window_closed) online_say_goodbye(*game);
      return std::move(**ticked);
    }
    // The wait's callback has no way to return a failure, so it is left here and tested once the
    // wait is over.
    PresentResult waited;
    wait_next_tick(window.pacer, window.now, [&](TickTime until) { waited = online_wait(*game, until); });
    if (!waited) return std::unexpected(waited.error());
  }
}

}  // namespace nivolt
