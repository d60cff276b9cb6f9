/*
 * Takes a window run from loaded files to an exit status, along three routes: intro and selector,
 * online game, or straight into a round. Each route loads its files and checks the recording path
 * first, opens the window after that, and then enters the local or the online play loop. A helper
 * that returns a Step reports its own failure and hands back the exit status, so callers pass the
 * number on without printing. PlayParts carries the settings, the speaker trace and the callbacks
 * through the loops, and finish_play closes the trace and picks the status.
 */
#include "app/interactive_play.hpp"

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "app/console.hpp"
#include "app/help.hpp"
#include "app/last_join.hpp"
#include "app/net_peer.hpp"
#include "app/online_window.hpp"
#include "app/round_setup_from_options.hpp"
#include "engine/speaker_trace.hpp"
#include "frontend/demo_stream.hpp"
#include "frontend/game_files.hpp"
#include "frontend/intro_player.hpp"
#include "frontend/online_play.hpp"
#include "frontend/play_loop.hpp"
#include "frontend/selector_state.hpp"
#include "frontend/selector_view.hpp"
#include "intro/intro_state.hpp"
#include "net/disagreement.hpp"
#include "originals/data_dir.hpp"
#include "render/palette.hpp"
#include "render/selector_draw.hpp"
#include "util/files.hpp"
#include "util/native_file.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

constexpr int status_trace = 2;
constexpr int status_files = 3;
constexpr int status_selector = 5;
constexpr int status_play = 7;

// A step that failed has already said why; this is the status to exit with.
template <typename T>
using Step = std::expected<T, int>;

Step<IntroState> load_intro_engine(const std::filesystem::path& folder, const ConsoleMode& console) {
  auto intro = load_intro(folder);
  if (intro) return std::move(*intro);
  // TITLE.DAT tells two failures apart: if it is present, the intro's own error is shown; if it is
  // absent, the user gets the not-found text for the folder searched. Both exit with status 3.
  if (is_regular_file_at(folder / "TITLE.DAT")) {
    report(console, fmt::format("cannot run the intro engine: {}", intro.error()));
  } else {
    const std::filesystem::path looked_in[] = {folder};
    report2(console, not_found_console_text(read_user_environment(), looked_in),
            not_found_box_text(read_user_environment(), looked_in));
  }
  return std::unexpected(status_files);
}

// The selector's pictures, checked by drawing the default state once; on failure the problem text.
std::expected<SelectorFiles, std::string> checked_selector(const std::filesystem::path& folder,
                                                           std::optional<Bytes> executable = std::nullopt) {
  auto files = load_selector_files(folder, std::move(executable));
  if (!files) return std::unexpected(files.error());
  // A picture set can load and still fail to draw. Trying it here turns that into a start-up
  // error, as both wrappers below are called before the window opens.
  if (!draw_selector(files->inputs, SelectorState{})) {
    return std::unexpected(std::string("the selector's own draw code refused the default state"));
  }
  return std::move(*files);
}

Step<SelectorFiles> load_selector(const std::filesystem::path& folder, std::optional<Bytes> executable,
                                  const ConsoleMode& console) {
  auto inputs = checked_selector(folder, std::move(executable));
  if (inputs) return std::move(*inputs);
  const std::string& problem = inputs.error();
  report2(console,
          fmt::format("{}\n(the selector is drawn from vantor.exe + TRAP.PIC: {})", path_text(folder), problem),
          fmt::format("nivolt could not draw the setup screen.\n\n{}", problem));
  return std::unexpected(status_selector);
}

// The round scene with --play reports pictures it cannot load in one line, with no message box.
Step<SelectorFiles> load_selector_for_round(const std::filesystem::path& folder, Bytes executable) {
  auto inputs = checked_selector(folder, std::move(executable));
  if (inputs) return std::move(*inputs);
  print_text(stderr, "cannot draw the selector: {}\n", inputs.error());
  return std::unexpected(status_selector);
}

Step<Window> open_window(const Run& run) {
  const Options& options = run.options;
  // Once released, the console may no longer show text, so anything worth printing from a detached
  // run must come before this; a verbose run keeps it. The failure below goes through report2,
  // which is given box text as well.
  if (run.console.detached && !run.console.verbose) release_console();
  const Platform& platform = run.platform;
  auto window = platform.open_window
                    ? platform.open_window(window_title, options.window, options.controls)
                    : std::expected<Window, std::string>(std::unexpected("no window on this platform"));
  if (window) return std::move(*window);
  report2(run.console,
          fmt::format("nivolt: SDL could not open a window: {}. Is a display available?\nnivolt: set DISPLAY (X11) or "
                      "WAYLAND_DISPLAY (Wayland) and make sure the SDL2 video backends are installed (Debian/Ubuntu: "
                      "libsdl2-2.0-0). On a machine with no display, the headless modes need no window: `nivolt "
                      "--scene setup --shot FILE`.",
                      window.error()),
          fmt::format("nivolt could not open its window, so the game cannot start.\n\n{}\n\nIf another full-screen "
                      "program is running, close it and try again. If this keeps happening, restart the computer and "
                      "update your graphics driver.",
                      window.error()));
  return std::unexpected(status_play);
}

// --record: a file that cannot be written is found out before the console is released and the
// window opens, so a player who started from a shortcut sees why in the box.
Step<KeepRecording> prepare_recording(const Run& run) {
  if (!run.options.record) return KeepRecording{};
  const std::filesystem::path path = utf8_path(*run.options.record);
  if (auto checked = check_writable(path); !checked) {
    report(run.console, checked.error());
    return std::unexpected(status_trace);
  }
  // The path is captured by value because the callback is called after this function has returned.
  return [path](const RoundRecording& recording) { return write_file(path, recording_text(recording)); };
}

// What both interactive branches and online play run with: the seeding note, the speaker
// trace, the demo stream and the play settings. Fails with the status to exit with.
// Where online play keeps the last address joined and a disagreement's states.
std::optional<std::filesystem::path> online_data_folder(const Run& run) {
  return per_user_data_dir(as_path(run.options.data_dir), run.environment);
}

// Must stay at one address: settings.trace points at the trace beside it, and the online_menu
// callback holds a reference to settings. That is why play_parts makes it on the heap and passes
// on only the unique_ptr; moving or copying the object would leave both referring to the old one.
struct PlayParts {
  std::optional<SpeakerTrace> trace;
  PlaySettings settings;
};

// Takes the pictures, the executable and the callback by value and moves them in, so the result
// does not depend on the caller's loaded files. Only a speaker trace that cannot be opened makes
// it fail.
Step<std::unique_ptr<PlayParts>> play_parts(const Run& run, SelectorInputs selector_inputs, Bytes exe_image,
                                            const RoundSetup& setup, bool go, KeepRecording keep_recording,
                                            std::optional<RoundSetup> first_round) {
  const Options& options = run.options;
  const bool verbose = run.console.verbose;
  if (run.clock_seeding && verbose) {
    print_text(
        stdout,
        "nivolt: item placement seeded from the DOS clock (int 21h ah=2ch), sampled once per round — a fresh layout "
        "on every GO! and every restart; `--seed N` pins it\n");
  }
  auto parts = std::make_unique<PlayParts>();
  if (options.sound_dump) {
    auto opened = open_speaker_trace(utf8_path(*options.sound_dump));
    if (!opened) {
      print_text(stderr, "{}\n", opened.error());
      return std::unexpected(status_trace);
    }
    parts->trace = std::move(*opened);
  }
  // A missing demo is not an error: settings.demo stays empty and only a verbose run mentions it.
  std::optional<DemoStream> demo;
  if (auto loaded = load_demo(run.originals.folder)) {
    demo = std::move(*loaded);
  } else if (verbose) {
    print_text(stderr, "nivolt: {} — the panel's idle timeout is inert\n", loaded.error());
  }
  if (verbose && run.panel_auto && !demo) {
    print_text(stdout, "nivolt: no demo stream — a finished round will wait on the panel\n");
  }
  std::fflush(stdout);

  PlaySettings& settings = parts->settings;
  settings.base_setup = setup;
  settings.exe_image = std::move(exe_image);
  settings.preferences = options.preferences;
  settings.go = go;
  settings.first_round = std::move(first_round);
  settings.panel_auto = run.panel_auto;
  settings.demo = std::move(demo);
  // Points into the parts, not at `opened`, whose contents were moved out. Null means no trace was
  // asked for.
  settings.trace = parts->trace ? &*parts->trace : nullptr;
  settings.surround = load_surround(run.originals.folder);
  settings.verbose = verbose;
  settings.keep_recording = std::move(keep_recording);
  // The closure owns the pictures, so the selector can be redrawn after the files they came from
  // are gone.
  settings.draw_selector = [inputs = std::move(selector_inputs)](const SelectorState& state) {
    return draw_selector(inputs, state);
  };
  // The settings live as long as the parts, which outlive the loop that calls this.
  settings.online_menu = [&settings, folder = run.originals.folder, data = online_data_folder(run), verbose](
                             Window& window, SelectorState& selector, const std::optional<SpeakerLine>& speaker) {
    // Worked out anew each time the menu opens, from the version, the executable and the game
    // folder. run_interactive_online builds its identity from the same three, so a change to one
    // must be made to both.
    const OnlineMenuContext context{.identity = net::game_identity(program_version(), settings.exe_image, folder),
                                    .data_folder = data,
                                    .verbose = verbose};
    return run_online_menu(window, selector, settings, speaker, context);
  };
  return parts;
}

// Closes the trace before looking at the result, so a failed game still gets its trace finished. A
// default `{}` for `played` counts as success and returns 0.
int finish_play(const Run& run, PlayParts& parts, const std::expected<void, std::string>& played) {
  if (parts.trace) close_speaker_trace(*parts.trace);
  if (!played) {
    report(run.console, played.error());
    return status_play;
  }
  return 0;
}

// The steps both interactive branches end with: the play loop on the parts.
int play(const Run& run, Window& window, SelectorState& selector, SelectorInputs selector_inputs, Bytes exe_image,
         const RoundSetup& setup, bool go, KeepRecording keep_recording,
         std::optional<RoundSetup> first_round = std::nullopt) {
  auto parts = play_parts(run, std::move(selector_inputs), std::move(exe_image), setup, go, std::move(keep_recording),
                          std::move(first_round));
  if (!parts) return parts.error();
  // The parts stay in this scope until finish_play has closed the trace, as the settings refer to
  // it during the loop.
  const auto played = run_play(window, run.platform.open_speaker, selector, (*parts)->settings);
  return finish_play(run, **parts, played);
}

// The round setup the selector's rounds are made from, as the options give it.
RoundSetup selector_round_setup(const Run& run, const SelectorState& selector) {
  return round_setup_from_selector(run.options, run.clock_seeding,
                                   SelectorChoice{.island = selector.island,
                                                  .launch_show = selector.launch_show,
                                                  .two_players = selector.two_players,
                                                  .difficulty = static_cast<std::uint16_t>(selector.difficulty)});
}

std::optional<SpeakerLine> open_online_speaker(const Run& run) {
  const PlayPreferences& preferences = run.options.preferences;
  if (!preferences.sound || !run.platform.open_speaker) return std::nullopt;
  return run.platform.open_speaker(preferences.volume);
}

// The online game on a connected link; when it breaks (the other player left or went silent,
// or the games disagree) the window goes on with a local selector, and the exit status says
// how the online game ended.
int play_online(const Run& run, Window& window, SelectorState& selector, PlayParts& parts, net::Link& link) {
  const OnlineSettings online{.data_folder = online_data_folder(run)};
  // Starts as a placeholder error so the block below can assign it; run_online_play's result
  // replaces it before it is read.
  std::expected<OnlineResult, std::string> result = std::unexpected(std::string());
  {
    // The block ends this speaker's life before run_play below, which is given the platform's
    // open_speaker to open its own.
    const std::optional<SpeakerLine> speaker = open_online_speaker(run);
    result = run_online_play(window, speaker, selector, parts.settings, online, link);
  }
  if (!result) return finish_play(run, parts, std::unexpected(result.error()));
  // These two ends skip the message and the local selector and exit with 0.
  if (result->end == OnlineEnd::left || result->end == OnlineEnd::window_closed) return finish_play(run, parts, {});
  print_text(stderr, "nivolt: {}\n", result->message);
  if (window.set_title) window.set_title(fmt::format("{} — {}", window_title, result->message));
  // Cleared before the selector is drawn behind the message and handed to run_play, since the
  // online game used the same state.
  selector.started = false;
  const auto redraw = [&] {
    if (!parts.settings.draw_selector) return;
    if (auto frame = parts.settings.draw_selector(selector)) (void)window.present(*frame, palette_1);
  };
  // Worked out now, returned only after any local play. A disagreement followed by a normal local
  // exit gives status_games_disagree, while a local play error gives 7, because a non-zero
  // finish_play status wins.
  const int online_status = result->end == OnlineEnd::other_left ? 0
                            : result->disagreed                  ? status_games_disagree
                                                                 : status_online_failed;
  if (show_until_key(window, result->message, redraw)) {
    const int status = finish_play(run, parts, {});
    return status != 0 ? status : online_status;
  }
  const auto played = run_play(window, run.platform.open_speaker, selector, parts.settings);
  const int status = finish_play(run, parts, played);
  return status != 0 ? status : online_status;
}

}  // namespace

// The files, the recording path and the socket are checked before the window, so their failures
// are reported before open_window can release the console.
int run_interactive_online(const Run& run) {
  const Options& options = run.options;
  auto selector_files = load_selector(run.originals.folder, run.executable, run.console);
  if (!selector_files) return selector_files.error();
  SelectorState selector = initial_selector_state(options.selector);
  // Set before selector_round_setup reads it, so the setup is for two players whatever the options
  // asked.
  selector.two_players = true;
  auto keep_recording = prepare_recording(run);
  if (!keep_recording) return keep_recording.error();
  auto socket = open_online_socket(options);
  if (!socket) {
    report(run.console, fmt::format("nivolt: {}", socket.error().message));
    return socket.error().status;
  }
  auto window = open_window(run);
  if (!window) return window.error();
  const RoundSetup setup = selector_round_setup(run, selector);
  // A reference into selector_files: moving `inputs` out below leaves `executable` intact, and
  // play_parts takes its own copy of it.
  const Bytes& exe = selector_files->executable;
  const net::Identity identity = net::game_identity(program_version(), exe, run.originals.folder);
  auto parts = play_parts(run, std::move(selector_files->inputs), exe, setup, false, std::move(*keep_recording),
                          std::nullopt);
  if (!parts) return parts.error();
  PlaySettings& settings = (*parts)->settings;
  settings.panel_auto = false;  // no attract demo between online rounds
  const auto redraw = [&] {
    if (!settings.draw_selector) return;
    if (auto frame = settings.draw_selector(selector)) (void)window->present(*frame, palette_1);
  };
  // Shows the selector at once; the same callback goes to connect_in_window for repainting.
  redraw();
  auto link = connect_in_window(*window, *socket, identity, redraw, run.console.verbose);
  if (!link) {
    // Nothing was played: no speaker trace is left behind.
    if ((*parts)->trace) discard_output_file((*parts)->trace->file);
    // Status 0 ends the run without a message. Any other is reported and becomes the exit status,
    // the 0 from finish_play being dropped.
    if (link.error().status == 0) return finish_play(run, **parts, {});
    report(run.console, fmt::format("nivolt: {}", link.error().message));
    finish_play(run, **parts, {});
    return link.error().status;
  }
  // Written only once the link is up, so a mistyped or unanswered address does not replace the
  // last good one.
  if (options.join) write_last_join(online_data_folder(run), *options.join, run.console.verbose);
  return play_online(run, *window, selector, **parts, *link);
}

// Loads the intro, then the selector, then checks the recording path, so with several things wrong
// the first in that order sets the status: a folder where neither the intro nor the selector loads
// exits with 3, not 5.
int run_interactive_play(const Run& run) {
  const Options& options = run.options;
  auto intro = load_intro_engine(run.originals.folder, run.console);
  if (!intro) return intro.error();
  // vantor.exe comes with the selector's pictures, read once for the selector and the rounds
  // (unless the release check has read it already).
  auto selector_files = load_selector(run.originals.folder, run.executable, run.console);
  if (!selector_files) return selector_files.error();
  SelectorState selector = initial_selector_state(options.selector);
  auto keep_recording = prepare_recording(run);
  if (!keep_recording) return keep_recording.error();
  auto window = open_window(run);
  if (!window) return window.error();

  // Made before the intro because its ticks_per_frame paces the intro as well as the rounds.
  const RoundSetup setup = selector_round_setup(run, selector);
  const auto outcome = play_intro(*window, intro_engine(*intro), setup.ticks_per_frame,
                                  Narrator{.verbose = run.console.verbose, .print = {}});
  if (!outcome) {
    report(run.console, outcome.error());
    return status_play;
  }
  // Closing the window during the intro is a normal exit. No speaker trace is open yet, so
  // finish_play is not needed.
  if (*outcome == IntroOutcome::window_closed) return 0;
  *intro = IntroState{};  // the intro's memory is not needed any more

  return play(run, *window, selector, std::move(selector_files->inputs), std::move(selector_files->executable), setup,
              options.selector.go, std::move(*keep_recording));
}

int run_interactive_round(const Run& run, Bytes exe_image, const RoundSetup& setup,
                          std::optional<RoundSetup> first_round) {
  // The caller's image goes into the loader, and what the loader returns as `executable` is what
  // the rounds get.
  auto selector_files = load_selector_for_round(run.originals.folder, std::move(exe_image));
  if (!selector_files) return selector_files.error();
  auto keep_recording = prepare_recording(run);
  if (!keep_recording) return keep_recording.error();
  auto window = open_window(run);
  if (!window) return window.error();
  SelectorState selector = initial_selector_state(run.options.selector);
  // `go` is fixed to true here, whatever options.selector.go says, and no intro is played.
  return play(run, *window, selector, std::move(selector_files->inputs), std::move(selector_files->executable), setup,
              true, std::move(*keep_recording), std::move(first_round));
}

}  // namespace nivolt
