/*
 * Turns the command line into one running mode and its exit status. Arguments are parsed first
 * and, for runs that open the window, parsed again over the settings file, so the options are
 * final before the Run is built. The Run then gathers the console, the environment, the located
 * game folder and, after verification, the executable's bytes, and the mode functions draw on it.
 * Requests that need less, such as help, writing settings, installing or showing the folder,
 * return early. dispatch makes the last choice, and its order of tests settles which mode wins.
 */
#include "app/startup.hpp"

#include <cstdio>
#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "app/console.hpp"
#include "app/cpu_probes.hpp"
#include "app/headless_intro.hpp"
#include "app/headless_round.hpp"
#include "app/help.hpp"
#include "app/input_script.hpp"
#include "app/install_mode.hpp"
#include "app/interactive_play.hpp"
#include "app/net_peer.hpp"
#include "app/notices.hpp"
#include "app/options.hpp"
#include "app/replay.hpp"
#include "app/round_setup_from_options.hpp"
#include "app/round_shot_scene.hpp"
#include "app/run.hpp"
#include "app/settings_load.hpp"
#include "app/setup_scene.hpp"
#include "frontend/demo_stream.hpp"
#include "frontend/game_files.hpp"
#include "originals/data_dir.hpp"
#include "originals/executable_image.hpp"
#include "originals/release_table.hpp"
#include "originals/verification.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

// An explicit clock or random-start option wins even when a seed is given. Otherwise only
// play-capable runs use the clock, and a seed or an object state turns it off; a plain headless
// run therefore gets false and does not vary with the time.
bool decide_clock_seeding(const Options& options, bool play_capable) {
  if (options.obj_clock || options.setup.random_start) return true;
  return play_capable && !options.seed && !options.setup.obj_state;
}

int report_not_found(const Run& run, std::span<const std::filesystem::path> extra_paths) {
  report2(run.console, not_found_console_text(run.environment, extra_paths),
          not_found_box_text(run.environment, extra_paths));
  return 4;
}

// Reads vantor.exe for the modes that need its bytes; the status to exit with on failure.
std::expected<Bytes, int> read_executable(const Run& run) {
  auto image = executable_image(run);
  if (image) return std::move(*image);
  const ImageLoadError& failure = image.error();
  // A missing file shares the report and status 4 of a game folder that was not found; a file that
  // is there but cannot be read gives status 3.
  if (failure.missing) {
    const std::filesystem::path looked_in[] = {run.originals.folder};
    return std::unexpected(report_not_found(run, looked_in));
  }
  const std::string console_text =
      run.interactive ? image_error_text(failure) : image_read_error_text(failure, run.originals.source);
  report2(run.console, console_text,
          fmt::format("nivolt could not read vantor.exe from your copy of the game.\n\n{}\n{}\n\n"
                      "Run the nivolt installer again, or choose your game folder in it.",
                      path_text(failure.path), failure.error));
  return std::unexpected(3);
}

// What the headless round is fed: the script, or ticks of no input.
std::expected<InputRuns, std::string> round_inputs(const Options& options, std::uint32_t ticks_per_frame) {
  // A script takes precedence over a frame count, and a frame count over the plain `frame` option.
  // The frame count is converted with the round's own ticks per frame, which is why the setup has
  // to be built before the inputs.
  if (options.script) return parse_script(utf8_path(*options.script));
  if (options.cpu_frames) return no_input(ticks_in_frames(*options.cpu_frames, ticks_per_frame));
  return no_input(options.frame);
}

int run_round_scene(const Run& run) {
  const Options& options = run.options;
  // This branch hands over the result of loading the image, failure included, so it must come
  // before read_executable, which would report the failure and end the run itself.
  if (options.ds && !options.script && !options.from_ds && !run.play_capable) {
    return run_round_shot_scene(options, executable_image(run), run.originals.folder);
  }
  auto image = read_executable(run);
  if (!image) return image.error();
  const RoundSetup setup = round_setup_for_round_scene(options, run.clock_seeding);
  const auto inputs = round_inputs(options, setup.ticks_per_frame);
  if (!inputs) {
    print_text(stderr, "{}\n", inputs.error());
    return 2;
  }
  // Tested before play_capable, so a round-scene run with --host or --join becomes a network peer
  // even when --play is given.
  if (options.host_port || options.join) {
    return run_net_peer(NetPeerRun{.options = options,
                                   .executable = *image,
                                   .setup = setup,
                                   .inputs = *inputs,
                                   .originals_folder = run.originals.folder,
                                   .environment = run.environment,
                                   .version = program_version(),
                                   .verbose = run.console.verbose});
  }
  if (run.play_capable) {
    // --demo plays the recorded demo in the window, both vantors on the stream.
    std::optional<RoundSetup> demo;
    if (options.demo) {
      auto stream = load_round_scene_demo(*image, run.originals.folder);
      if (!stream) return stream.error();
      demo = demo_setup(setup, std::move(*stream));
    }
    // A probe that yields a status ends the run before a window opens. The probes see the setup
    // that would be played, the demo's when there is one. They borrow the image, so they have to
    // come before the next line moves it away.
    if (const auto probed = run_cpu_probes(options, *image, demo.value_or(setup))) return *probed;
    return run_interactive_round(run, std::move(*image), setup, std::move(demo));
  }
  return run_headless_round(options, *image, setup, *inputs, run.originals.folder, run.console.verbose);
}

int run_selector_path(const Run& run) {
  if (run.interactive) return run_interactive_play(run);
  return run_setup_scene(run.options, run.originals.folder, run.console, run.executable);
}

int verify_release(Run& run, const ReleaseTable& table) {
  if (run.console.verbose && !is_pinned(table)) print_release_not_pinned_notice();
  auto verified = verify_originals(run.originals.folder, table);
  if (verified) {
    // Keeps the bytes that verification has already read, so the setup scene can be handed them
    // instead of loading the file a second time.
    run.executable = std::move(verified->executable);
    return 0;
  }
  report2(run.console, verified.error(),
          fmt::format("nivolt cannot start: its game files are not the Brimfrost 256-colour release.\n\n{}",
                      verified.error()));
  return 8;
}

int run_replay_mode(const Run& run) {
  auto image = read_executable(run);
  if (!image) return image.error();
  return run_replay(*run.options.replay, *image, load_surround(run.originals.folder), run.console.verbose);
}

int dispatch(const Run& run) {
  // Replay is tested first and so wins over the scene and network options. The network test leaves
  // the round scene alone because run_round_scene handles its own peers; for other scenes, network
  // play needs an interactive run and is otherwise refused with status 2.
  if (run.options.replay) return run_replay_mode(run);
  if ((run.options.host_port || run.options.join) && run.options.scene != "round") {
    if (run.interactive) return run_interactive_online(run);
    print_text(stderr, "nivolt: --host and --join play in the window, or a headless round with --scene round\n");
    return 2;
  }
  if (run.options.scene == "round") return run_round_scene(run);
  if (run.options.scene == "setup" || run.interactive) return run_selector_path(run);
  return run_headless_intro(run.options, run.originals.folder, run.console);
}

// Runs that open the window read the settings file; the modes that only write pictures,
// traces or files never do, so their outputs depend on the command line alone.
bool reads_settings(const Options& options, bool play_capable, bool interactive) {
  if (!play_capable || options.where || options.install || options.replay) return false;
  return interactive || options.scene == "round";
}

// Puts the settings file under the command line: its entries become the values the arguments
// are parsed over once more. The status to exit with when the file is wrong.
std::optional<int> read_settings_file(std::span<const std::string> args, const UserEnvironment& environment,
                                      const ConsoleMode& console, Options& options) {
  const auto path = settings_path(options, environment);
  if (!path) return std::nullopt;
  // Whether --config was given decides if a missing file is an error or simply means no settings.
  // An empty result from this function means start-up goes on, with or without a file.
  const auto loaded = load_settings(*path, options.config.has_value());
  if (!loaded) {
    report(console, loaded.error());
    return 2;
  }
  if (!*loaded) return std::nullopt;
  // Starts from fresh Options, not the ones already parsed, so the file sits beneath the
  // arguments. With scale 3 in the file, `--scale 2` still gives 2, and leaving the option out
  // gives 3.
  Options start;
  apply_settings(**loaded, start);
  std::string printed_again;  // the same arguments parsed before: the same lines, printed once
  auto reparsed = parse_options(args, printed_again, std::move(start));
  if (reparsed) options = std::move(*reparsed);
  if (console.verbose) print_text(stdout, "nivolt: settings read from {}\n", path_text(*path));
  return std::nullopt;
}

}  // namespace

int run_startup(std::span<const std::string> args, const Platform& platform) {
  std::string printed;
  auto parsed = parse_options(args, printed);
  if (parsed && (parsed->help || parsed->version)) {
    print_text(stdout, "{}", parsed->help ? help_text() : version_text());
    return 0;
  }
  // Flushed so that these lines come out ahead of a parse error, which goes to the separate
  // standard error stream.
  print_text(stdout, "{}", printed);
  std::fflush(stdout);
  if (!parsed) {
    print_text(stderr, "{}", parsed.error());
    return 2;
  }
  Options options = std::move(*parsed);

  const bool verbose = verbose_requested(args);
  const bool play_only = is_play_only(args);
  const ConsoleMode console{.verbose = verbose,
                            .detached = console_may_be_released(verbose, play_only),
                            .desktop = desktop_boxes_wanted(options.desktop, verbose, play_only)};
  const UserEnvironment environment = read_user_environment();
  // Comes before the settings are read, so a file that no longer parses can still be replaced with
  // the defaults.
  if (options.write_config || options.replace_config) return run_write_config(options, environment);
  const bool play_capable = play_only || options.play;
  const std::optional<std::string> headless_option = first_headless_option(args);
  const bool intro_scene = options.scene == "intro";
  // Interactive needs the intro scene, a play-capable run and no headless option. With --play and
  // a headless option the run stays play-capable but not interactive: the message below is
  // printed, and the run carries on to the headless output.
  const bool interactive = intro_scene && play_capable && !headless_option;
  if (intro_scene && play_capable && headless_option) {
    print_text(stderr,
               "nivolt: {} asks for headless output, so --play is not used here. Run `nivolt` with no arguments "
               "(or only --scale/--data-dir/--no-sound/--sound/--fps) to play.\n",
               *headless_option);
  }
  if (reads_settings(options, play_capable, interactive)) {
    if (const auto status = read_settings_file(args, environment, console, options)) return *status;
  }

  Run run{.options = options,
          .platform = platform,
          .console = console,
          .environment = environment,
          .originals = {},
          .executable = {}};
  run.play_capable = play_capable;
  run.interactive = interactive;
  run.clock_seeding = decide_clock_seeding(options, run.play_capable);

  const ReleaseTable& table = built_in_release_table();
  // Installing comes before the game files are located, so it does not depend on finding an
  // installed copy.
  if (options.install) return run_install_mode(options, run.environment, table);

  const auto located = resolve_originals(as_path(options.assets), as_path(options.data_dir), run.environment);
  if (!located) return report_not_found(run, {});
  run.originals = *located;

  // Answers before verification, so the folder is shown even if its files would be rejected.
  if (options.where) {
    print_text(stdout, "{}", where_text(run.originals));
    if (!is_pinned(table)) print_release_not_pinned_notice();
    return 0;
  }
  // With verification skipped, `executable` stays empty here, and the setup scene loads the file
  // for itself.
  if (!options.no_verify) {
    if (const int status = verify_release(run, table); status != 0) return status;
  }
  // Off unless asked for, and `selector.go` overrides the request.
  run.panel_auto = options.panel_auto.value_or(false) && !options.selector.go;
  return dispatch(run);
}

}  // namespace nivolt
