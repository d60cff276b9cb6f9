/*
 * Runs the local game as one loop with two scenes: a setup selector, and a round while loop.round
 * holds one. run_play polls the input once per turn and hands it to round_tick or selector_tick,
 * then waits for the next tick. The selector's started and demo switches carry the choice into a
 * round, and leave_round clears them and drops the round, which brings the selector back. Loop is
 * the state the helpers share. A recording must be handed over before its round is dropped or
 * replaced, because it takes its last line from that round.
 */
#include "frontend/play_loop.hpp"

#include <chrono>
#include <utility>

#include <fmt/format.h>

#include "engine/prng.hpp"
#include "engine/speaker_word.hpp"
#include "frontend/demo_stream.hpp"
#include "frontend/play_round.hpp"
#include "render/palette.hpp"

namespace nivolt {

namespace {

// 1000 steps of 8 ticks are 8000 ticks, which at 240 ticks a second last the 33.333 s given below.
constexpr std::uint32_t panel_timeout_frames = 1000;
constexpr double panel_timeout_seconds = 33.333;
constexpr std::uint64_t idle_step_ticks = 8;
constexpr std::uint64_t selector_redraw_ticks = 8;
// A paused loop looks at its input and its pause switch this often, and sleeps in between.
constexpr std::chrono::milliseconds pause_look_interval{50};

using PlayResult = std::expected<void, std::string>;

// The window, selector, settings and pause switch are references, so they must outlive the loop.
// What is held by value lasts for one call of run_play.
struct Loop {
  Window& window;
  SelectorState& selector;
  const PlaySettings& settings;
  PauseSwitch& pause;
  Narrator narrator;
  std::optional<SpeakerLine> speaker{};
  // The setup the last round was started from; R starts it again.
  RoundSetup current_setup;
  // Empty while the selector is shown; run_play picks the scene by this.
  RoundSceneHandle round{};
  bool marker = false;
  std::uint64_t tick_count = 0;
  std::uint32_t shot_count = 0;
  // Stays set between frames, so a request made on a tick that draws nothing is not lost.
  bool shot_pending = false;
  std::optional<RoundRecording> recording{};
  bool paused = false;                  // the pause as the loop has put it into effect
  std::uint32_t word_before_pause = 0;  // what the speaker sounded when the pause began
};

void silence(Loop& loop) {
  if (loop.speaker) silence_speaker_word(*loop.speaker->word);
}

// Sound is optional: with it switched off, no opener given or no device found, loop.speaker stays
// empty and the later steps check for that instead of failing.
void open_sound(Loop& loop, const OpenSpeaker& open_speaker) {
  if (!loop.settings.preferences.sound) {
    loop.narrator.say("nivolt: sound off (--no-sound)\n");
    return;
  }
  if (open_speaker) loop.speaker = open_speaker(loop.settings.preferences.volume);
  if (!loop.speaker) {
    loop.narrator.say("nivolt: no audio device — running silent\n");
    return;
  }
  loop.narrator.say("nivolt: PC speaker on ({} Hz, square wave)\n", loop.speaker->rate);
}

// The time of day a clock-seeded round lays its items out from, read here rather than by
// the engine so that a recording can name it; the round comes out the same either way.
RoundSetup with_clock_reading(RoundSetup setup) {
  if (!setup.obj_state && setup.clock_seeding && !setup.pinned_dos_time) setup.pinned_dos_time = dos_time_now();
  return setup;
}

// Builds the round from current_setup and, when recordings are wanted and it is not a demo, opens
// a fresh recording beside it. If the scene cannot be created, the error is returned before
// loop.round is touched.
PlayResult start_round(Loop& loop, const std::optional<HeldKeys>& held) {
  // The clock reading goes into this copy only. current_setup keeps no pinned time from it, so a
  // restart with R reads the clock again.
  const RoundSetup setup = with_clock_reading(loop.current_setup);
  auto created =
      create_round_scene(loop.settings.exe_image, setup, loop.settings.surround, held, loop.settings.verbose);
  if (!created) return std::unexpected(created.error());
  loop.round = std::move(*created);
  if (loop.settings.keep_recording && !setup.demo) {
    loop.recording = RoundRecording{.setup = setup,
                                    .clock_seconds = round_start_clock(*loop.round),
                                    .held_at_start = held,
                                    .runs = {},
                                    .ticks = 0,
                                    .checkpoints = {},
                                    .last_state_line = {}};
  }
  return {};
}

// Hands the running round's recording over with the state the round ended in.
PlayResult keep_recording(Loop& loop) {
  // Without a recording or a round there is nothing to hand over, and that counts as success, so
  // callers need not check first.
  if (!loop.recording || !loop.round) return {};
  RoundRecording recording = std::move(*loop.recording);
  // Moving out of an optional leaves it engaged; the reset is what makes a second call for the
  // same round do nothing.
  loop.recording.reset();
  recording.last_state_line = round_state_line(*loop.round);
  if (auto kept = loop.settings.keep_recording(recording); !kept) return kept;
  loop.narrator.say("nivolt: recorded {} ticks of the round\n", recorded_ticks(recording));
  return {};
}

RoundSceneOutputs scene_outputs(Loop& loop) {
  return RoundSceneOutputs{.window = loop.window,
                           .narrator = loop.narrator,
                           .speaker = loop.speaker,
                           .trace = loop.settings.trace,
                           .marker = loop.marker,
                           .shot_pending = loop.shot_pending,
                           .shot_count = loop.shot_count,
                           .shot_folder = loop.settings.shot_folder,
                           .shot_format = loop.settings.preferences.screenshot_format,
                           .panel_auto = loop.settings.panel_auto};
}

// --- pause -------------------------------------------------------------------------

void set_title(Loop& loop, std::string_view title) {
  if (loop.window.set_title) loop.window.set_title(title);
}

void begin_pause(Loop& loop) {
  loop.paused = true;
  // The exchange silences the speaker and fetches the word it was sounding in one step, so
  // end_pause can put the same tone back.
  if (loop.speaker) loop.word_before_pause = loop.speaker->word->exchange(silent_speaker_word);
  set_title(loop, fmt::format("{} — paused", window_title));
  loop.narrator.say("nivolt: paused — P resumes; the round's state: {}\n", round_state_line(*loop.round));
}

// The round goes on where it stopped, on a schedule that starts now: the time paused is not
// made up in a burst of ticks.
void end_pause(Loop& loop) {
  loop.paused = false;
  if (loop.speaker) loop.speaker->word->store(loop.word_before_pause);
  set_title(loop, window_title);
  // The deadline may have stood still during the pause. After a pause of 200 ms it would lag by 48
  // ticks, and those would run without sleep.
  loop.window.pacer = start_pacer(loop.window.now());
  loop.narrator.say("nivolt: resumed\n");
}

// A round that ends or restarts takes its pause with it.
void drop_pause(Loop& loop) {
  // Cleared even when the loop has not acted on it yet, so a switch set in the same moment does
  // not pause the next round at its start.
  loop.pause.paused.store(false);
  if (!loop.paused) return;
  loop.paused = false;
  set_title(loop, window_title);
}

// Puts a change of the switch, by P or from elsewhere, into effect.
void follow_pause(Loop& loop) {
  const bool wanted = loop.pause.paused.load();
  if (wanted == loop.paused) return;
  if (wanted) {
    begin_pause(loop);
  } else {
    end_pause(loop);
  }
}

// While paused only F1 and F2 act: the marker shows at once, a screenshot is saved at once.
PlayResult paused_tick(Loop& loop, const InputSnapshot& input) {
  if (was_pressed(input, key_name::screenshot)) loop.shot_pending = true;
  // A shot asked for just before the pause counts here too, so it need not wait for the round to
  // resume. The marker itself was already flipped by run_play; this only redraws.
  if (!loop.shot_pending && !was_pressed(input, key_name::marker)) return {};
  RoundSceneOutputs outputs = scene_outputs(loop);
  return redraw_round_scene(*loop.round, outputs);
}

// The round's end or Escape: the selector comes back as it was, its switches cleared.
void leave_round(Loop& loop) {
  drop_pause(loop);
  silence(loop);
  // If either switch stayed set, the next selector tick would start another round at once.
  loop.selector.started = false;
  loop.selector.demo = false;
  loop.shot_pending = false;
  loop.round.reset();
}

// --- round scene -------------------------------------------------------------------

PlayResult round_tick(Loop& loop, const InputSnapshot& input) {
  // Escape and R are handled before the pause, so both also work in a paused round.
  if (was_pressed(input, key_name::escape)) {
    loop.narrator.say("nivolt: round abandoned (Escape) — back to the selector\n");
    // Handed over before leave_round drops the round. An error is held back until the selector has
    // been restored, and then returned.
    const PlayResult kept = keep_recording(loop);
    leave_round(loop);
    return kept;
  }
  if (was_pressed(input, key_name::restart)) {
    loop.narrator.say("nivolt: restarting the round\n");
    drop_pause(loop);
    silence(loop);
    // start_round replaces both the round and the recording, so the old ones must be handed over
    // first.
    if (auto kept = keep_recording(loop); !kept) return kept;
    return start_round(loop, input.held);
  }
  // The press and its effect are separate steps. With no owner set on the switch, P pauses in this
  // same tick; with one, nothing changes until the owner stores a new value.
  if (was_pressed(input, key_name::pause)) press_pause(loop.pause);
  follow_pause(loop);
  // Paused ticks return before record_tick, so the time paused does not enter the recording.
  if (loop.paused) return paused_tick(loop, input);
  // The keys are recorded before the round advances on them, and the checkpoint below is taken
  // afterwards, so its digest is the state after the tick it names.
  if (loop.recording) record_tick(*loop.recording, input.held);
  // A frame is drawn only every few ticks; a screenshot asked for in between waits for it.
  if (was_pressed(input, key_name::screenshot)) loop.shot_pending = true;
  RoundSceneOutputs outputs = scene_outputs(loop);
  const auto progress = advance_round_scene(*loop.round, input, outputs);
  if (!progress) return std::unexpected(progress.error());
  if (loop.recording && checkpoint_due(*loop.recording)) {
    loop.recording->checkpoints.push_back(Checkpoint{
        .tick = recorded_ticks(*loop.recording), .digest = state_digest(round_state_line(*loop.round)), .line = 0});
  }
  if (*progress == RoundProgress::over) {
    const PlayResult kept = keep_recording(loop);
    leave_round(loop);
    return kept;
  }
  return {};
}

// --- selector scene ----------------------------------------------------------------

bool passes_to_selector(std::string_view name) {
  // These keys belong to the loop or to a round, so the selector does not get to see them.
  return name != key_name::restart && name != key_name::pause && name != key_name::marker;
}

// The idle counter steps every 8th tick while a demo could be shown; at 1000 steps the
// attract demo is asked for.
void count_idle(Loop& loop) {
  SelectorState& selector = loop.selector;
  const bool may_time_out = loop.settings.panel_auto && loop.settings.demo && !selector.started && !selector.demo;
  // tick_count also runs on during rounds, so the first step after one comes up to 8 ticks later.
  // While no demo may be shown the count stands still; it is not cleared here.
  if (!may_time_out || loop.tick_count % idle_step_ticks != 0) return;
  if (++selector.panel_frames < panel_timeout_frames) return;
  selector.panel_frames = 0;
  selector.island = 0;
  selector.launch_show = true;
  selector.demo = true;
  loop.narrator.say(
      "nivolt: panel timeout — {} frames ({:.1f} s) of no input: the attract demo, island 1, launch site SHOW, {} "
      "recorded frames\n",
      panel_timeout_frames, panel_timeout_seconds, loop.settings.demo->size());
}

// Replaces current_setup, so R during the demo starts the demo again. Without a recorded stream in
// the settings, an empty one is used.
PlayResult start_demo(Loop& loop, const HeldKeys& held) {
  loop.current_setup = demo_setup(loop.settings.base_setup, loop.settings.demo.value_or(DemoStream{}));
  if (auto started = start_round(loop, held); !started) return started;
  loop.narrator.say(
      "nivolt: demo — island {}, site SHOW, both vantors on the recorded stream ({} frames), clock {} s, placement "
      "state {:#06x}\n",
      loop.current_setup.island + 1, round_demo_words(*loop.round), round_island_clock(*loop.round), demo_obj_state);
  return {};
}

// A go_setup from the settings takes the place of setup_for_go. The chosen setup is stored before
// the start, so R repeats this round even though the selector's switches are not read again.
PlayResult start_go(Loop& loop, const HeldKeys& held) {
  const SelectorState& selector = loop.selector;
  RoundSetup setup = loop.settings.go_setup ? loop.settings.go_setup(loop.settings.base_setup, selector)
                                            : setup_for_go(loop.settings.base_setup, selector);
  loop.narrator.say("nivolt: GO! island {} {} player(s), launch site {}, {} clock\n", setup.island + 1, setup.players,
                    setup.launch_show ? "SHOW" : "HIDE", island_clock_seconds(loop.settings.exe_image, setup.island));
  loop.current_setup = std::move(setup);
  return start_round(loop, held);
}

// With no drawing function, or no frame from it, nothing is presented and the tick still succeeds.
PlayResult draw_selector(Loop& loop) {
  if (!loop.settings.draw_selector) return {};
  const std::optional<Frame> frame = loop.settings.draw_selector(loop.selector);
  if (!frame) return {};
  return loop.window.present(*frame, palette_1);
}

// What a selector tick tells run_play; failures travel beside it as the error of the expected.
enum class Next { go_on, quit };

// The online menu takes over the window until its game ends; the selector then goes on.
std::expected<Next, std::string> go_online(Loop& loop) {
  const auto closed = loop.settings.online_menu(loop.window, loop.selector, loop.speaker);
  if (!closed) return std::unexpected(closed.error());
  if (*closed) return Next::quit;
  loop.selector.started = false;
  loop.selector.demo = false;
  loop.selector.panel_frames = 0;
  set_title(loop, window_title);
  // Time spent in the menu is not made up by ticks without sleep.
  loop.window.pacer = start_pacer(loop.window.now());
  if (auto drawn = draw_selector(loop); !drawn) return std::unexpected(drawn.error());
  return Next::go_on;
}

// Applies the keys in the order they were pressed, then counts idle time, then acts on the
// switches. A choice or a timeout therefore starts its round in the same tick.
std::expected<Next, std::string> selector_tick(Loop& loop, const InputSnapshot& input) {
  if (was_pressed(input, key_name::escape)) return Next::quit;
  if (was_pressed(input, key_name::online) && loop.settings.online_menu) return go_online(loop);
  for (const std::string_view name : input.pressed) {
    if (passes_to_selector(name)) apply_key(loop.selector, name);
  }
  count_idle(loop);
  PlayResult done;
  if (loop.selector.demo) {
    done = start_demo(loop, input.held);
  } else if (loop.selector.started) {
    done = start_go(loop, input.held);
  } else if (loop.tick_count % selector_redraw_ticks == 0 || !input.pressed.empty()) {
    done = draw_selector(loop);
  }
  if (!done) return std::unexpected(done.error());
  return Next::go_on;
}

// --- the loop ----------------------------------------------------------------------

PlayResult begin(Loop& loop, const OpenSpeaker& open_speaker) {
  const int scale = loop.window.scale;
  loop.narrator.say("nivolt: window {}x ({}x{}) — F1 vantor marker, F2 save a BMP, R restart, Esc back\n", scale,
                    static_cast<int>(frame_width) * scale, static_cast<int>(frame_height) * scale);
  open_sound(loop, open_speaker);
  if (!loop.settings.go) {
    loop.narrator.say(
        "nivolt: setup selector — arrows move, RETURN acts on the highlighted zone, RETURN on GO! starts the "
        "round\n");
    return {};
  }
  loop.narrator.say("nivolt: starting the round directly (--go)\n");
  // No input has been polled yet, so there are no held keys to pass on.
  return start_round(loop, std::nullopt);
}

void toggle_marker(Loop& loop) {
  loop.marker = !loop.marker;
  loop.narrator.say("nivolt: vantor marker {}\n", loop.marker ? "on" : "off");
}

}  // namespace

RoundSetup setup_for_go(const RoundSetup& base_setup, const SelectorState& selector) {
  RoundSetup setup = base_setup;
  setup.island = selector.island;
  setup.players = 2;
  setup.launch_show = selector.launch_show;
  setup.difficulty = static_cast<std::uint16_t>(selector.difficulty);
  // Only ever switches cpu2 on: a base setup that already has it set keeps it, even with two
  // players chosen.
  if (!selector.two_players) setup.cpu2 = true;
  return setup;
}

std::expected<void, std::string> run_play(Window& window, const OpenSpeaker& open_speaker, SelectorState& selector,
                                          const PlaySettings& settings) {
  // Declared before the loop, which may hold a reference to it when the settings bring no switch.
  PauseSwitch own_pause;
  Loop loop{.window = window,
            .selector = selector,
            .settings = settings,
            .pause = settings.pause != nullptr ? *settings.pause : own_pause,
            .narrator = {settings.verbose, settings.print},
            .current_setup = settings.go && settings.first_round ? *settings.first_round : settings.base_setup,
            .marker = settings.preferences.marker};
  if (auto begun = begin(loop, open_speaker); !begun) return begun;
  for (;;) {
    const InputSnapshot input = window.poll();
    // Closing the window in the middle of a round still hands its recording over; with none
    // running this simply returns success.
    if (input.quit) return keep_recording(loop);
    // Flipped before either scene runs, so F1 works on the selector and in a paused round as well.
    if (was_pressed(input, key_name::marker)) toggle_marker(loop);
    ++loop.tick_count;
    if (loop.round) {
      if (auto ticked = round_tick(loop, input); !ticked) return ticked;
    } else {
      const auto next = selector_tick(loop, input);
      if (!next) return std::unexpected(next.error());
      if (*next == Next::quit) return {};
    }
    if (loop.paused && window.await_input) {
      // The tick deadline is not moved on this path, which is why end_pause starts a new schedule.
      // Without await_input, a paused loop keeps turning at the tick rate.
      window.await_input(window.now() + pause_look_interval);
    } else {
      wait_next_tick(window);
    }
  }
}

}  // namespace nivolt
