/*
 * Builds a round for the play loop, moves it by ticks and passes on what a tick changed. A scene
 * comes from create_round_scene and is then driven either by advance_round_scene, which feeds the
 * speaker, trace, narrator and window, or by tick_round_scene, which moves the engine alone. The
 * engine changes its state in place, so the notes about items and rooms are differences against a
 * small copy taken before the tick. Running and paused rounds share one drawing helper, so a
 * screenshot holds the same frame that goes to the window.
 */
#include "frontend/play_round.hpp"

#include <array>

#include "engine/items.hpp"
#include "engine/round.hpp"
#include "engine/speaker_word.hpp"
#include "engine/state_line.hpp"
#include "engine/world.hpp"
#include "frontend/make_round.hpp"
#include "render/palette.hpp"
#include "render/picture_file.hpp"
#include "render/round_frame.hpp"

namespace nivolt {

struct RoundScene {
  Round round;
};

// The deleter sits here because RoundScene is complete only in this file; a handle elsewhere knows
// just the declared name.
void RoundSceneDelete::operator()(RoundScene* scene) const noexcept { delete scene; }

namespace {

constexpr double panel_timeout_seconds = 33.333;
// The same wait cut to whole seconds for the panel line; the demo line prints 33.333 as 33.3.
constexpr int panel_timeout_whole_seconds = 33;
constexpr double demo_frames_per_second = 9.23;

// What a vantor's changes are told against: the screen and hands before the tick.
struct VantorWatch {
  std::uint16_t screen = 0;
  std::uint16_t carried = 0;
  std::uint16_t kit = 0;
  std::uint16_t dynamite = 0;
};

// The keys held while a round begins count as already down, so holding fire through a
// restart does not fire at once in the new round.
void carry_held_keys(RoundState& state, const HeldKeys& held) {
  for (std::size_t index = 0; index < 2; ++index) {
    // Held bytes lie vantor by vantor, so the second one's begin at keys_per_vantor. The sixth key
    // is not taken over, and held_text in recording.cpp writes it as up to match.
    const std::size_t base = index * keys_per_vantor;
    VantorState& v = state.vantors[index];
    v.previous_keys = {held[base + key_up] != 0, held[base + key_down] != 0, held[base + key_left] != 0,
                       held[base + key_right] != 0};
    v.previous_fire = held[base + key_fire] != 0;
  }
  state.forced_keys = {};
}

const char* end_reason_text(EndReason reason) {
  switch (reason) {
    case EndReason::clock:
      return "the clock reached 00:00";
    case EndReason::launch:
      return "the rocket went up";
    case EndReason::both_out:
      return "both vantors are out";
    case EndReason::none:
      // A round with no end reason leaves the switch and is told as "unknown".
      break;
  }
  return "unknown";
}

std::array<VantorWatch, 2> watch_vantors(const RoundState& state) {
  std::array<VantorWatch, 2> watch{};
  for (std::size_t index = 0; index < 2; ++index) {
    const VantorState& v = state.vantors[index];
    watch[index] = {v.screen, v.carried, v.kit, v.dynamite};
  }
  return watch;
}

// An empty hand prints as -1, so it cannot be read as an item number.
int shown_item(std::uint16_t carried) { return carried == empty_hand ? -1 : carried; }

void tell_vantor_changes(const RoundState& state, const std::array<VantorWatch, 2>& before, const Narrator& narrator) {
  // The cap of 2 keeps the index inside the two-entry arrays whatever the player count; with one
  // player, vantor 2 goes untold.
  for (std::size_t index = 0; index < state.players && index < 2; ++index) {
    const VantorState& v = state.vantors[index];
    const VantorWatch& old = before[index];
    // One changed field is enough to print the whole line. The slot is half of trap_cursor, so a
    // cursor of 6 is told as slot 3.
    if (old.carried != v.carried || old.kit != v.kit || old.dynamite != v.dynamite) {
      narrator.say(
          "nivolt: items P{} -- held {} -> {} ({}), kit {:#06x} -> {:#06x}, sticks {}, panel {} at slot {}, mask "
          "{:#06x}\n",
          index + 1, shown_item(old.carried), shown_item(v.carried), item_name(v.carried), old.kit, v.kit, v.dynamite,
          v.trap_open ? "open" : "closed", v.trap_cursor / 2, state.mask);
    }
    if (old.screen != v.screen) {
      narrator.say("nivolt: room change P{} screen {} -> {} (x {} y {})\n", index + 1, old.screen, v.screen,
                   to_units(v.x), to_units(v.y));
    }
  }
}

void tell_round_over(const RoundState& state, const RoundSceneOutputs& outputs) {
  const Narrator& narrator = outputs.narrator;
  narrator.say("nivolt: round over ({}) — back to the selector, no winner\n", end_reason_text(state.end_reason));
  if (state.demo) {
    // One recorded word counts as one frame: 923 words are told as 100.0 s.
    const std::size_t words = state.demo->size();
    narrator.say(
        "nivolt: demo over after {} frames ({:.1f} s of recorded input) — the panel is up again with its {:.1f} s "
        "wait restarted\n",
        words, static_cast<double>(words) / demo_frames_per_second, panel_timeout_seconds);
  }
  if (outputs.panel_auto) {
    narrator.say("nivolt: panel — GO! starts it, or it starts itself in {} s\n", panel_timeout_whole_seconds);
  }
}

PresentResult draw_round(const Round& round, RoundSceneOutputs& outputs) {
  const Frame frame = compose_round_frame(round.state, round.surround, outputs.marker);
  if (outputs.shot_pending) {
    // Cleared before the write, so a failed save is not tried again on the next frame; its error
    // returns at once and this frame is not presented.
    outputs.shot_pending = false;
    const std::string name = next_screenshot_name(outputs.shot_count, outputs.shot_format);
    if (auto saved = write_picture(outputs.shot_folder / name, frame, palette_1); !saved) return saved;
    outputs.narrator.say("nivolt: saved {}\n", name);
  }
  return outputs.window.present(frame, palette_1);
}

}  // namespace

std::expected<RoundSceneHandle, std::string> create_round_scene(ByteView exe_image, const RoundSetup& setup,
                                                                const std::optional<Surround>& surround,
                                                                const std::optional<HeldKeys>& held, bool verbose) {
  auto made = make_round(exe_image, setup, surround, verbose);
  if (!made) return std::unexpected(std::move(made.error()));
  RoundSceneHandle scene(new RoundScene{std::move(*made)});
  // Must follow make_round, since it writes into the finished state; without held keys the state
  // stays as made.
  if (held) carry_held_keys(scene->round.state, *held);
  return scene;
}

std::expected<RoundProgress, std::string> advance_round_scene(RoundScene& scene, const InputSnapshot& input,
                                                              RoundSceneOutputs& outputs) {
  RoundState& state = scene.round.state;
  // Has to come before the tick: state refers to the live round, which the tick overwrites.
  const auto before = watch_vantors(state);
  const bool new_frame = tick(state, tick_keys_from_bytes(input.held));
  // Speaker and trace are fed on each tick, not only when a game frame ran, so sound can change
  // between two pictures.
  if (outputs.speaker) update_speaker_word(*outputs.speaker->word, state.speaker);
  if (outputs.trace != nullptr) write_speaker_trace(*outputs.trace, state.tick, state.speaker);
  tell_vantor_changes(state, before, outputs.narrator);
  // Tested before new_frame, so the tick that ends a round draws nothing and a pending screenshot
  // stays pending. Silencing replaces the speaker word set just above.
  if (state.phase == Phase::over) {
    if (outputs.speaker) silence_speaker_word(*outputs.speaker->word);
    tell_round_over(state, outputs);
    return RoundProgress::over;
  }
  if (!new_frame) return RoundProgress::playing;
  if (auto shown = draw_round(scene.round, outputs); !shown) return std::unexpected(shown.error());
  return RoundProgress::playing;
}

PresentResult redraw_round_scene(RoundScene& scene, RoundSceneOutputs& outputs) {
  return draw_round(scene.round, outputs);
}

bool tick_round_scene(RoundScene& scene, const HeldKeys& held) {
  // Whether a game frame ran is ignored here, as nothing is drawn.
  tick(scene.round.state, tick_keys_from_bytes(held));
  return scene.round.state.phase == Phase::over;
}

std::string round_state_line(const RoundScene& scene) {
  std::string line = state_line(scene.round.state, scene.round.surround.has_value());
  while (line.ends_with('\n')) line.pop_back();
  return line;
}

// Reads the start value kept in the round's state, while round_island_clock reads the one kept
// with its world.
std::uint16_t round_start_clock(const RoundScene& scene) { return scene.round.state.clock_secs_start; }

std::uint16_t island_clock_seconds(ByteView exe_image, std::uint64_t island) {
  // Builds a whole world to read one field, then drops it together with any error text.
  const auto world = build_world(exe_image, island);
  return world ? world->clock_seconds : 0;
}

std::size_t round_demo_words(const RoundScene& scene) {
  return scene.round.state.demo ? scene.round.state.demo->size() : 0;
}

std::uint16_t round_island_clock(const RoundScene& scene) { return scene.round.state.world.clock_seconds; }

}  // namespace nivolt
