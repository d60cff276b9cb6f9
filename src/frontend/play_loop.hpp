#pragma once
// The interactive game after the intro: one loop, once per tick, that moves between the
// setup selector and a round until the player quits.

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/round_setup.hpp"
#include "engine/speaker_trace.hpp"
#include "frontend/pause.hpp"
#include "frontend/play_preferences.hpp"
#include "frontend/recording.hpp"
#include "frontend/selector_state.hpp"
#include "frontend/speaker.hpp"
#include "frontend/window.hpp"
#include "render/frame.hpp"
#include "render/surround.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// Draws the selector's picture for a state; nothing when it cannot be drawn.
using DrawSelector = std::function<std::optional<Frame>(const SelectorState&)>;
// Keeps a round that was played; its error ends the play loop.
using KeepRecording = std::function<std::expected<void, std::string>(const RoundRecording&)>;
// The set-up of a round started with GO!, from the run's set-up and the selector.
using GoSetup = std::function<RoundSetup(const RoundSetup& base_setup, const SelectorState& selector)>;

// F3 on the selector: the online menu and the game played from it, over the loop's window,
// selector and speaker. True when the window was closed meanwhile.
using OnlineMenuRun =
    std::function<std::expected<bool, std::string>(Window&, SelectorState&, const std::optional<SpeakerLine>&)>;

struct PlaySettings {
  RoundSetup base_setup;  // never changed by the loop
  Bytes exe_image;        // vantor.exe; every round gets its own copy
  PlayPreferences preferences;
  bool go = false;  // start in a round made from base_setup, skipping the selector
  // With go: the first round's set-up when it is not base_setup (the recorded demo); R
  // restarts it, a GO! on the selector afterwards starts from base_setup.
  std::optional<RoundSetup> first_round;
  bool panel_auto = false;  // the idle selector starts the attract demo
  std::optional<DemoStream> demo;
  SpeakerTrace* trace = nullptr;     // --sound-dump, or none
  std::optional<Surround> surround;  // the play screen around the views
  bool verbose = false;
  DrawSelector draw_selector;
  GoSetup go_setup;                             // setup_for_go when empty
  std::function<void(std::string_view)> print;  // informational lines; stdout when empty
  std::filesystem::path shot_folder;            // F2 screenshots; the current folder when empty
  // Every round played (not the attract demo) is handed here when it ends: by its own
  // end, Escape, R or the window closing. None: nothing is recorded.
  KeepRecording keep_recording;
  // Pauses the round; shared with whatever else may pause play. None: the loop keeps its own.
  PauseSwitch* pause = nullptr;
  // F3 on the selector opens it. None: F3 does nothing.
  OnlineMenuRun online_menu;
};

// The run's set-up with the selector's island, launch site and difficulty, both vantors
// in play, and the computer on vantor 2 when the selector is set to one player.
RoundSetup setup_for_go(const RoundSetup& base_setup, const SelectorState& selector);

// Runs until Escape on the selector or the window is closed (success), or until a round
// cannot be created, a frame cannot be presented or a screenshot cannot be written.
// The speaker is opened before the first tick when sound is on. P pauses a round: the
// picture stays, the speaker is silent, the title says so and the window sleeps until
// input comes; P again resumes on a fresh schedule, without catching up on the pause.
std::expected<void, std::string> run_play(Window& window, const OpenSpeaker& open_speaker, SelectorState& selector,
                                          const PlaySettings& settings);

}  // namespace nivolt
