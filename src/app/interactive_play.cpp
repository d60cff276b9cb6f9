#include "app/interactive_play.hpp"

#include <cstdio>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "app/console.hpp"
#include "app/round_setup_from_options.hpp"
#include "engine/speaker_trace.hpp"
#include "frontend/demo_stream.hpp"
#include "frontend/game_files.hpp"
#include "frontend/intro_player.hpp"
#include "frontend/play_loop.hpp"
#include "frontend/selector_state.hpp"
#include "frontend/selector_view.hpp"
#include "intro/intro_state.hpp"
#include "originals/data_dir.hpp"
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
  return [path](const RoundRecording& recording) { return write_file(path, recording_text(recording)); };
}

// The steps both interactive branches end with: the seeding note, the speaker trace,
// the demo stream, and the play loop.
int play(const Run& run, Window& window, SelectorState& selector, SelectorInputs selector_inputs, Bytes exe_image,
         const RoundSetup& setup, bool go, KeepRecording keep_recording,
         std::optional<RoundSetup> first_round = std::nullopt) {
  const Options& options = run.options;
  const bool verbose = run.console.verbose;
  if (run.clock_seeding && verbose) {
    print_text(
        stdout,
        "nivolt: item placement seeded from the DOS clock (int 21h ah=2ch), sampled once per round — a fresh layout "
        "on every GO! and every restart; `--seed N` pins it\n");
  }
  std::optional<SpeakerTrace> trace;
  if (options.sound_dump) {
    auto opened = open_speaker_trace(utf8_path(*options.sound_dump));
    if (!opened) {
      print_text(stderr, "{}\n", opened.error());
      return status_trace;
    }
    trace = std::move(*opened);
  }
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

  PlaySettings settings;
  settings.base_setup = setup;
  settings.exe_image = std::move(exe_image);
  settings.preferences = options.preferences;
  settings.go = go;
  settings.first_round = std::move(first_round);
  settings.panel_auto = run.panel_auto;
  settings.demo = std::move(demo);
  settings.trace = trace ? &*trace : nullptr;
  settings.surround = load_surround(run.originals.folder);
  settings.verbose = verbose;
  settings.keep_recording = std::move(keep_recording);
  settings.draw_selector = [inputs = std::move(selector_inputs)](const SelectorState& state) {
    return draw_selector(inputs, state);
  };
  const auto played = run_play(window, run.platform.open_speaker, selector, settings);
  if (trace) close_speaker_trace(*trace);
  if (!played) {
    report(run.console, played.error());
    return status_play;
  }
  return 0;
}

}  // namespace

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

  const RoundSetup setup =
      round_setup_from_selector(options, run.clock_seeding,
                                SelectorChoice{.island = selector.island,
                                               .launch_show = selector.launch_show,
                                               .two_players = selector.two_players,
                                               .difficulty = static_cast<std::uint16_t>(selector.difficulty)});
  const auto outcome = play_intro(*window, intro_engine(*intro), setup.ticks_per_frame,
                                  Narrator{.verbose = run.console.verbose, .print = {}});
  if (!outcome) {
    report(run.console, outcome.error());
    return status_play;
  }
  if (*outcome == IntroOutcome::window_closed) return 0;
  *intro = IntroState{};  // the intro's memory is not needed any more

  return play(run, *window, selector, std::move(selector_files->inputs), std::move(selector_files->executable), setup,
              options.selector.go, std::move(*keep_recording));
}

int run_interactive_round(const Run& run, Bytes exe_image, const RoundSetup& setup,
                          std::optional<RoundSetup> first_round) {
  auto selector_files = load_selector_for_round(run.originals.folder, std::move(exe_image));
  if (!selector_files) return selector_files.error();
  auto keep_recording = prepare_recording(run);
  if (!keep_recording) return keep_recording.error();
  auto window = open_window(run);
  if (!window) return window.error();
  SelectorState selector = initial_selector_state(run.options.selector);
  return play(run, *window, selector, std::move(selector_files->inputs), std::move(selector_files->executable), setup,
              true, std::move(*keep_recording), std::move(first_round));
}

}  // namespace nivolt
