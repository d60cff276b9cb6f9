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

#include "engine/round_setup.hpp"
#include "frontend/picture_placement.hpp"
#include "render/picture_file.hpp"

namespace nivolt {

struct Options {
  // Play and presentation.
  bool play = false;
  bool go = false;
  std::int32_t scale = 3;  // already brought into 1..8
  bool sound = true;
  std::optional<std::string> sound_dump;
  bool marker = false;
  std::optional<bool> panel_auto;  // unset, or on/off as last given
  bool verbose = false;
  std::optional<std::string> data_dir;
  std::optional<std::string> assets;
  bool no_verify = false;
  bool fullscreen = false;
  PixelAspect aspect = PixelAspect::square;
  std::optional<std::string> record;                     // keep the rounds played as input scripts
  std::optional<std::string> replay;                     // replay a kept round headless
  PictureFormat screenshot_format = PictureFormat::bmp;  // F2 in play

  // Asked for help or the version: nothing after the option was read.
  bool help = false;
  bool version = false;

  // Installation and information.
  std::optional<std::string> install;
  bool where = false;

  // Scene selection and headless outputs.
  std::string scene = "intro";
  std::uint32_t frame = 0;
  std::optional<std::string> shot;
  std::optional<std::string> state;
  std::optional<std::string> trace;
  std::optional<std::string> keys;
  std::optional<std::uint64_t> upto;
  std::uint64_t island = 0;                  // 0..6
  std::uint64_t launch = 0;                  // 0 HIDE, anything else SHOW
  std::uint64_t players = 0;                 // 0 one player, anything else two
  std::uint64_t difficulty = 0;              // 0..4
  std::uint8_t cursor = 0;                   // 0, 2, 4, 6 or 8
  std::optional<std::uint32_t> state_every;  // ticks, at least 1
  std::string state_every_path = "-";
  std::optional<std::uint32_t> shot_every;  // ticks; 0 when the interval did not parse
  std::string shot_every_folder = ".";
  PictureFormat shot_format = PictureFormat::bmp;  // of the --shot-every pictures
  std::optional<std::string> script;
  bool demo = false;
  std::optional<std::uint32_t> demo_frames;  // at least 1
  std::optional<std::string> demo_out;
  std::optional<std::string> demo_ds;
  std::optional<std::string> strip_out;
  std::optional<std::string> levels_out;
  std::optional<std::string> tick_trace;
  std::optional<std::string> cpu_corpus;
  std::optional<std::string> cpu_probe;
  std::optional<std::string> ds;
  std::optional<std::string> from_ds;
  bool layout = false;
  bool dump_objects = false;
  bool check = false;
  bool check_engine = false;
  bool both = false;
  bool lift_blocks = false;
  bool retreat = false;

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
// The error is the exact message, with its trailing "\n".
std::expected<Options, std::string> parse_options(std::span<const std::string> args, std::string& printed);

// Every option name the parser knows, in the order of its table.
std::vector<std::string_view> option_names();

// True when every argument is one a player may give for interactive play (an empty list is).
bool is_play_only(std::span<const std::string> args);

// The first argument that asks for headless output, if any.
std::optional<std::string> first_headless_option(std::span<const std::string> args);

// True when any argument is exactly "--verbose" or "-v".
bool verbose_requested(std::span<const std::string> args);

}  // namespace nivolt
