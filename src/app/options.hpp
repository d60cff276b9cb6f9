#pragma once
// The parsed command line. Every field starts at the value the program uses when
// the option is not given; optionals tell "not given" apart from any given value.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless_outputs.hpp"
#include "engine/round_setup.hpp"
#include "frontend/controls.hpp"
#include "frontend/platform.hpp"
#include "frontend/play_preferences.hpp"
#include "frontend/selector_state.hpp"

namespace nivolt {

struct Options {
  // Play and presentation.
  bool play = false;
  WindowLook window;            // --scale (already brought into 1..8), --fullscreen, --no-fullscreen, --aspect
  PlayPreferences preferences;  // --marker, --sound, --no-sound, --volume, --screenshot-format
  Controls controls = default_controls();  // the settings file's bindings; no option changes them
  std::optional<std::string> sound_dump;
  std::optional<bool> panel_auto;  // unset, or on/off as last given
  bool verbose = false;
  std::optional<std::string> data_dir;
  std::optional<std::string> assets;
  bool no_verify = false;
  std::optional<std::string> record;  // keep the rounds played as input scripts
  std::optional<std::string> replay;  // replay a kept round headless
  bool desktop = false;               // started from the desktop entry: failures also in a box

  // Online play: host on a UDP port, or join HOST[:PORT]. A headless peer paces its ticks
  // in real time at `pace` times their rate when given, and logs its frames to `net_log`.
  std::optional<std::uint16_t> host_port;
  std::optional<std::string> join;
  std::optional<double> pace;
  std::optional<std::string> net_log;
  std::optional<std::string> config;  // the settings file to read in place of the usual one
  bool write_config = false;          // write the settings file with its defaults, unless it exists
  bool replace_config = false;        // the same, replacing an existing file

  // Asked for help or the version: nothing after the option was read.
  bool help = false;
  bool version = false;

  // Installation and information.
  std::optional<std::string> install;
  bool where = false;

  // Scene selection and headless outputs.
  std::string scene = "intro";
  std::uint32_t frame = 0;
  // --shot, --state, --trace, --upto and the round runner's outputs. A --shot-every interval
  // that does not parse is 0.
  HeadlessOutputs outputs;
  std::optional<std::string> keys;
  // --island (at most 6), --launch, --players, --difficulty (at most 4), --cursor (0, 2, 4, 6
  // or 8) and --go: where the selector starts, and what a headless round plays.
  SelectorStart selector;
  std::optional<std::string> script;
  bool demo = false;
  std::optional<std::uint32_t> demo_frames;  // at least 1
  std::optional<std::string> demo_out;
  std::optional<std::string> strip_out;
  std::optional<std::string> tick_trace;
  std::optional<std::string> cpu_corpus;
  std::optional<std::string> cpu_probe;
  std::optional<std::string> ds;
  std::optional<std::string> from_ds;
  bool check = false;
  bool check_engine = false;
  bool both = false;
  bool lift_blocks = false;

  // Round set-up. The parser fills `setup` as far as the command line alone decides it:
  // --fps, the overrides, the rules and the computer players. The island, difficulty, launch
  // site, players, seed and clock seeding are settled when a round is started.
  RoundSetup setup;
  std::optional<std::uint32_t> seed;
  bool obj_clock = false;
  std::optional<std::uint32_t> cpu_frames;

  bool operator==(const Options&) const = default;
};

// Parses the arguments after the program name. Text the parser prints on standard output while
// parsing (the --fps line) is appended to `printed` in order, even when a later argument fails.
// The error is the exact message, with its trailing "\n". Options not given keep their value in
// `start` (the settings file's, or the defaults).
std::expected<Options, std::string> parse_options(std::span<const std::string> args, std::string& printed,
                                                  Options start = {});

// round(240 / fps) ticks a game frame, brought into 0..4294967295; a rate that --fps takes
// (above 0.5, below 240) gives 1..240 only when it is at least about 0.998.
std::uint32_t ticks_for_frame_rate(double fps);

// Every option name the parser knows, in the order of its table.
std::vector<std::string_view> option_names();

// True when every argument is one a player may give for interactive play (an empty list is).
bool is_play_only(std::span<const std::string> args);

// The first argument that asks for headless output, if any.
std::optional<std::string> first_headless_option(std::span<const std::string> args);

// True when any argument is exactly "--verbose" or "-v".
bool verbose_requested(std::span<const std::string> args);

}  // namespace nivolt
