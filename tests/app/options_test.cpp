/*
 * Checks how an argument list becomes an Options value or an error text, mostly from tables that
 * one loop per test runs through. A row names the arguments and what must come back; the loop
 * hands them to parse_options with a fresh string that collects printed text, then compares the
 * outcome. Accepted rows describe their result as a change to default Options, refused rows give
 * the exact message, and frame rate rows add the printed line. The last group leaves parse_options
 * aside and calls is_play_only, first_headless_option and verbose_requested, which answer
 * questions about the raw list, even one that parse_options would refuse.
 */
#include "app/options.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "util/utf8_path.hpp"

namespace nivolt {
namespace {

using Args = std::vector<std::string>;

// The joint "] [" closes one bracket and opens the next, so spaces inside an argument stay
// visible: {"--frame", "5 "} gives "args: [--frame] [5 ]". An empty list and a list holding one
// empty string both give "args: []".
std::string describe(const Args& args) { return fmt::format("args: [{}]", fmt::join(args, "] [")); }

// --- accepted argument lists ------------------------------------------------------

struct Accepted {
  // Kept without the program name: the first element is already an option. Order matters, because
  // later options override earlier ones.
  Args args;
  std::function<void(Options&)> expected_change;  // applied to the defaults
};

// Every field is compared, so an option that also touches a field it should not is caught.
TEST(ParseOptions, AcceptedListsGiveExactlyTheExpectedFields) {
  // A row with an empty change says that the arguments lead back to the defaults. That also pins
  // the defaults: "--volume +100" changing nothing means the volume starts at 100, and "--aspect
  // 1:1" undoing "4:3" means square pixels are the start. Clamping rows show limits that correct a
  // number instead of refusing it: island 9 becomes 6, scale 0 becomes 1 and scale 20 becomes 8.
  // The cursor also drops to an even index, so 5 gives 4, 1 gives 0, and 300 is capped at 8.
  const std::vector<Accepted> cases = {
      {{}, [](Options&) {}},
      // Clamps and index rules.
      {{"--island", "9"}, [](Options& o) { o.selector.island = 6; }},
      {{"--island", "99999999999"}, [](Options& o) { o.selector.island = 6; }},
      {{"--difficulty", "7"}, [](Options& o) { o.selector.difficulty = 4; }},
      {{"--difficulty", "3"}, [](Options& o) { o.selector.difficulty = 3; }},
      {{"--cursor", "5"}, [](Options& o) { o.selector.cursor = 4; }},
      {{"--cursor", "1"}, [](Options& o) { o.selector.cursor = 0; }},
      {{"--cursor", "8"}, [](Options& o) { o.selector.cursor = 8; }},
      {{"--cursor", "300"}, [](Options& o) { o.selector.cursor = 8; }},
      {{"--players", "1"}, [](Options& o) { o.selector.players = 1; }},
      {{"--launch", "+2"}, [](Options& o) { o.selector.launch = 2; }},
      {{"--scale", "0"}, [](Options& o) { o.window.scale = 1; }},
      // Window look, recordings.
      {{"--fullscreen"}, [](Options& o) { o.window.fullscreen = true; }},
      {{"--desktop"}, [](Options& o) { o.desktop = true; }},
      {{"--aspect", "4:3"}, [](Options& o) { o.window.aspect = PixelAspect::four_by_three; }},
      {{"--aspect", "4:3", "--aspect", "1:1"}, [](Options&) {}},
      {{"--fullscreen", "--no-fullscreen"}, [](Options&) {}},
      {{"--volume", "0"}, [](Options& o) { o.preferences.volume = 0; }},
      {{"--volume", "+100"}, [](Options&) {}},
      {{"--config", "--my.toml"}, [](Options& o) { o.config = "--my.toml"; }},
      {{"--write-config"}, [](Options& o) { o.write_config = true; }},
      {{"--replace-config"}, [](Options& o) { o.replace_config = true; }},
      {{"--record", "--round.txt"}, [](Options& o) { o.record = "--round.txt"; }},
      {{"--replay", "r.txt"}, [](Options& o) { o.replay = "r.txt"; }},
      {{"--scale", "-2147483648"}, [](Options& o) { o.window.scale = 1; }},
      {{"--scale", "2"}, [](Options& o) { o.window.scale = 2; }},
      {{"--scale", "20"}, [](Options& o) { o.window.scale = 8; }},
      {{"--start-screen", "-3"}, [](Options& o) { o.setup.start_screen = 0; }},
      {{"--start-screen", "6"}, [](Options& o) { o.setup.start_screen = 6; }},
      {{"--start-x", "-17", "--start-y", "+5", "--start-x2", "-0"},
       [](Options& o) {
         // Coordinates keep their sign and are not clamped, unlike the start screen above, where
         // -3 becomes 0. Both signs may be written out, so "+5" is 5 and "-0" is plain 0.
         o.setup.start_x = -17;
         o.setup.start_y = 5;
         o.setup.start_x2 = 0;
       }},
      // Widths: the largest value of each width is still accepted.
      {{"--frame", "4294967295"}, [](Options& o) { o.frame = 4294967295u; }},
      {{"--frame", "+007"}, [](Options& o) { o.frame = 7; }},
      {{"--seed", "4294967295"}, [](Options& o) { o.seed = 4294967295u; }},
      {{"--clock", "65535"}, [](Options& o) { o.setup.clock = 65535; }},
      {{"--heat", "64", "--heat2", "65535"},
       [](Options& o) {
         // The bound tested here is the 16-bit width: 65535 is the last value taken, and the
         // refused table has 65536 for --heat2.
         o.setup.heat = 64;
         o.setup.heat2 = 65535;
       }},
      {{"--cpu-frames", "0"}, [](Options& o) { o.cpu_frames = 0; }},
      {{"--demo-frames", "1"}, [](Options& o) { o.demo_frames = 1; }},
      // A value is consumed whatever it looks like.
      {{"--shot", "--play"}, [](Options& o) { o.outputs.shot = "--play"; }},
      {{"--scene", "--frame", "--keys", "down,return"},
       [](Options& o) {
         // If "--frame" were read as an option here, it would swallow "--keys" as its number and
         // the parse would fail. Expecting both strings shows that --scene took exactly one
         // argument and the parse went on at --keys.
         o.scene = "--frame";
         o.keys = "down,return";
       }},
      {{"--shot", "a.bmp", "--shot", "b.bmp"}, [](Options& o) { o.outputs.shot = "b.bmp"; }},
      {{"--data-dir", "d", "--install", "game", "--assets", "a"},
       [](Options& o) {
         // Whole strings: assigning a literal here trips a false -Wrestrict in g++ 12 for Windows.
         o.data_dir = std::string("d");
         o.install = std::string("game");
         o.assets = std::string("a");
       }},
      // Missing value ignored.
      {{"--scene"}, [](Options&) {}},
      {{"--scene", "round", "--scene"}, [](Options& o) { o.scene = "round"; }},
      {{"--shot"}, [](Options&) {}},
      {{"--assets"}, [](Options&) {}},
      {{"--sound-dump"}, [](Options&) {}},
      {{"--ds"}, [](Options&) {}},
      {{"--upto"}, [](Options&) {}},
      {{"--upto", "2"}, [](Options& o) { o.outputs.upto = 2; }},
      {{"--upto", "two"}, [](Options&) {}},
      {{"--upto", "2", "--upto", "-1"}, [](Options&) {}},
      // Optional on/off word.
      {{"--panel-auto"}, [](Options& o) { o.panel_auto = true; }},
      {{"--panel-auto", "off"}, [](Options& o) { o.panel_auto = false; }},
      {{"--no-panel-auto"}, [](Options& o) { o.panel_auto = false; }},
      {{"--no-panel-auto", "on"}, [](Options& o) { o.panel_auto = true; }},
      {{"--panel-auto", "on", "--no-panel-auto"}, [](Options& o) { o.panel_auto = false; }},
      // Two-argument forms.
      {{"--state-every", "5"},
       [](Options& o) {
         // With the interval alone, the file falls back to "-". The fallback is part of the parsed
         // value, so code using the option can rely on a path being set.
         o.outputs.state_every = EveryTicks{5, "-"};
       }},
      {{"--state-every", "5", "lines.jsonl"},
       [](Options& o) {
         // Same interval with a file given: the second argument replaces the "-" fallback.
         o.outputs.state_every = EveryTicks{5, "lines.jsonl"};
       }},
      {{"--state-every", "+5", "--frame"},
       [](Options& o) {
         // The second argument is taken as the file even though it spells an option. Had the
         // parser left "--frame" for the next step, the list would end in "--frame needs a value"
         // instead of being accepted.
         o.outputs.state_every = EveryTicks{5, "--frame"};
       }},
      {{"--shot-every", "3", "pics"},
       [](Options& o) {
         // Here the second argument is a folder for pictures, kept in a separate field from
         // --state-every, so both options can be in force at once.
         o.outputs.shot_every = EveryTicks{3, "pics"};
       }},
      {{"--shot-every", "x"},
       [](Options& o) {
         // An interval that is not a number reads as 0 with the folder ".", and the parse
         // succeeds. This differs from --state-every, where the refused table expects an error for
         // "often" and for 0.
         o.outputs.shot_every = EveryTicks{0, "."};
       }},
      {{"--shot-every"},
       [](Options& o) {
         // Leaving out both arguments gives the same result as the unreadable interval above, so
         // code that uses this field has to cope with an interval of 0.
         o.outputs.shot_every = EveryTicks{0, "."};
       }},
      // PRNG state in either base.
      {{"--obj-state", "0x469"}, [](Options& o) { o.setup.obj_state = 1129; }},
      {{"--obj-state", "1129"}, [](Options& o) { o.setup.obj_state = 1129; }},
      {{"--obj-state", " \t0X469\n"}, [](Options& o) { o.setup.obj_state = 1129; }},
      {{"--obj-state", "+1129"}, [](Options& o) { o.setup.obj_state = 1129; }},
      {{"--obj-state", "0xFfFf"}, [](Options& o) { o.setup.obj_state = 65535; }},
      // Items and gifts, in command-line order.
      {{"--carry", "0", "--carry2", "+12"},
       [](Options& o) {
         // Code 0 passes as well as 1 to 12. The upper end is firm: 12 is taken here, with or
         // without a plus sign, while 13 is refused.
         o.setup.carry = 0;
         o.setup.carry2 = 12;
       }},
      {{"--carry2-at", "+7:+12", "--carry-at", "40:3", "--carry-at", "0:0"},
       [](Options& o) {
         // Both options append to one list, and the leading bool tells them apart: true for
         // --carry2-at, false for --carry-at. Entries stay in the order typed, here frames 7, 40,
         // 0, and are not sorted by frame. Giving --carry-at twice adds a second entry, whereas
         // most repeated options replace the earlier value.
         o.setup.gifts = {{true, 7, 12}, {false, 40, 3}, {false, 0, 0}};
       }},
      {{"--carry-at", "4294967295:1"},
       [](Options& o) {
         // The frame part is a full unsigned 32-bit number, so 4294967295 is its largest value.
         // One more, 4294967296, is refused for its form along with texts such as "4:".
         o.setup.gifts = {{false, 4294967295u, 1}};
       }},
      // Words.
      {{"--igloo-entry", "key"}, [](Options& o) { o.setup.rules.igloo_entry = 1; }},
      {{"--igloo-entry", "off"}, [](Options& o) { o.setup.rules.igloo_entry = 2; }},
      {{"--igloo-entry", "off", "--igloo-entry", "walk"}, [](Options& o) { o.setup.rules.igloo_entry = 0; }},
      {{"--vantor-block", "off"}, [](Options& o) { o.setup.rules.vantor_block = false; }},
      // Flags and their opposites: the last one given wins.
      {{"--no-sound"}, [](Options& o) { o.preferences.sound = false; }},
      {{"--no-sound", "--sound"}, [](Options&) {}},
      {{"--marker", "--marker"}, [](Options& o) { o.preferences.marker = true; }},
      {{"--marker", "--no-marker"}, [](Options&) {}},
      {{"--no-storm"}, [](Options& o) { o.setup.rules.no_storm = true; }},
      {{"--no-storm", "--storm"}, [](Options&) {}},
      {{"--void-solid"}, [](Options& o) { o.setup.rules.void_solid = true; }},
      {{"--void-solid", "--void-walkable"}, [](Options&) {}},
      {{"--no-visitor-draw"}, [](Options& o) { o.setup.rules.visitor_draw = false; }},
      {{"--no-visitor-draw", "--visitor-draw"}, [](Options&) {}},
      {{"--visitor-eval-mover-only"}, [](Options& o) { o.setup.rules.visitor_eval_mover_only = true; }},
      {{"--visitor-eval-mover-only", "--visitor-eval-both"}, [](Options&) {}},
      {{"--no-items-ui"}, [](Options& o) { o.setup.rules.items_ui = false; }},
      {{"--objects", "--vantors"}, [](Options&) {}},
      {{"-v"}, [](Options& o) { o.verbose = true; }},
      {{"--verbose"}, [](Options& o) { o.verbose = true; }},
      {{"--play", "--go", "--no-verify", "--where", "--demo", "--random-start", "--obj-clock"},
       [](Options& o) {
         // The seven options stand side by side, so one that wrongly took a value would swallow
         // its neighbour and leave that flag false. The chained assignment gives each listed field
         // the same true.
         o.play = o.selector.go = o.no_verify = o.where = o.demo = o.setup.random_start = o.obj_clock = true;
       }},
      {{"--layout", "--dump-objects", "--check", "--check-engine", "--both", "--lift-blocks", "--retreat"},
       [](Options& o) {
         // These flags are spread over Options itself and its outputs part. The whole-value
         // comparison catches one that lands in the wrong part.
         o.outputs.layout = o.outputs.dump_objects = o.check = o.check_engine = o.both = o.lift_blocks = true;
         o.outputs.retreat = true;
       }},
      {{"--start-hatch", "--parts", "--cpu1", "--cpu2"},
       [](Options& o) { o.setup.start_hatch = o.setup.parts = o.setup.cpu1 = o.setup.cpu2 = true; }},
      {{"--demo-out",   "o",  "--demo-ds",   "d",  "--strip-out",  "s",    "--levels-out", "l", "--tick-trace", "t",
        "--cpu-corpus", "c",  "--cpu-probe", "p",  "--ds",         "ds_1", "--from-ds",    "f", "--trace",      "tr",
        "--state",      "st", "--script",    "sc", "--sound-dump", "sd"},
       [](Options& o) {
         // Each option gets a value of its own, so two swapped fields cannot cancel out. This
         // matters most for names that share an ending: --ds, --demo-ds and --from-ds must reach
         // three different fields, and so must --trace and --tick-trace stay apart.
         o.demo_out = "o";
         o.outputs.demo_ds = "d";
         o.strip_out = "s";
         o.outputs.levels_out = "l";
         o.tick_trace = "t";
         o.cpu_corpus = "c";
         o.cpu_probe = "p";
         o.ds = "ds_1";
         o.from_ds = "f";
         o.outputs.trace = "tr";
         o.outputs.state = "st";
         o.script = "sc";
         o.sound_dump = "sd";
       }},
      // Picture formats; BMP unless asked.
      {{"--shot-format", "png", "--screenshot-format", "png"},
       [](Options& o) {
         // The two formats are independent: --shot-format governs the pictures of --shot-every,
         // while --screenshot-format is stored with the player's preferences. Setting both in one
         // row shows that neither name is mistaken for the other.
         o.outputs.shot_every_format = PictureFormat::png;
         o.preferences.screenshot_format = PictureFormat::png;
       }},
      {{"--shot-format", "png", "--shot-format", "bmp"}, [](Options&) {}},
      // Help and the version stop the parse: nothing after them is read.
      {{"--help", "--bogus"}, [](Options& o) { o.help = true; }},
      {{"-h", "--frame", "x"}, [](Options& o) { o.help = true; }},
      {{"--island", "2", "--version", "--help"},
       [](Options& o) {
         // What came before --version is kept, so the island is still 2. The help flag stays false
         // because the parse has already stopped when --help would be read.
         o.selector.island = 2;
         o.version = true;
       }},
      // Text that is valid UTF-8 passes through as typed.
      {{"--shot", "h\xc3\xa9l\xe2\x82\xac\xf0\x9f\x98\x80.bmp"},
       [](Options& o) { o.outputs.shot = utf8_path("h\xc3\xa9l\xe2\x82\xac\xf0\x9f\x98\x80.bmp"); }},
  };
  // A failed EXPECT lets the remaining rows run, but the ASSERT below leaves the test at the first
  // row that does not parse, so rows after it are not tried in that run.
  for (const Accepted& c : cases) {
    // The trace adds the arguments to failures raised in this pass of the loop; without it a
    // failure would not tell which row it belongs to.
    SCOPED_TRACE(describe(c.args));
    // Declared inside the loop so that text printed for one row cannot show up in the check of the
    // next.
    std::string printed;
    const auto parsed = parse_options(c.args, printed);
    // Must come before *parsed: reading the value of a result that holds an error is undefined.
    // The error text on the right is evaluated only when the assertion fails, which is also the
    // only time error() may be called.
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    // Built fresh per row, so the changes of earlier rows do not pile up.
    Options expected;
    c.expected_change(expected);
    // A mismatch reports only that the two values differ, not the field. Start from the arguments
    // in the trace when one fails.
    EXPECT_TRUE(*parsed == expected);
    // No row of this table uses --fps, the option that prints a line, so output here means that
    // some other option has begun to print.
    EXPECT_EQ(printed, "");
  }
}

// --- refused argument lists -------------------------------------------------------

struct Refused {
  Args args;
  // The full text, closing newline included. An empty argument therefore gives "unknown argument "
  // followed directly by the newline, and the message for --install runs over two lines.
  std::string message;
};

// Comparing whole messages makes the wording part of the contract: changing a text in the parser
// means changing its rows here.
TEST(ParseOptions, RefusedListsGiveTheExactMessage) {
  // The rows fix where checks sit as well as what they say. Width is tested before clamping for
  // --scale: -2147483648 fits a signed 32-bit number and is clamped to 1 in the accepted table,
  // but 2147483648 does not fit and is refused. UTF-8 is tested before a value is interpreted, so
  // "--frame" with broken bytes reports an unknown argument, not a bad number. It is still tested
  // argument by argument: in "--frame x \xff" the fault in x comes first and is the one reported.
  const std::vector<Refused> cases = {
      // Names are matched exactly and whole.
      {{"--Play"}, "unknown argument --Play\n"},
      {{"-V"}, "unknown argument -V\n"},
      {{"-vv"}, "unknown argument -vv\n"},
      {{"--shot=a.bmp"}, "unknown argument --shot=a.bmp\n"},
      {{"play"}, "unknown argument play\n"},
      {{""}, "unknown argument \n"},
      {{"--objects", "--frame", "1", "stray"}, "unknown argument stray\n"},
      // The first failure wins.
      {{"--frame", "x", "--bogus"}, "--frame expects a number, got x\n"},
      {{"--bogus", "--frame", "x"}, "unknown argument --bogus\n"},
      // Whole numbers.
      {{"--frame"}, "--frame needs a value\n"},
      {{"--frame", "-1"}, "--frame expects a number, got -1\n"},
      {{"--frame", "4294967296"}, "--frame expects a number, got 4294967296\n"},
      {{"--frame", "+"}, "--frame expects a number, got +\n"},
      {{"--frame", "-"}, "--frame expects a number, got -\n"},
      {{"--frame", ""}, "--frame expects a number, got \n"},
      {{"--frame", " 5"}, "--frame expects a number, got  5\n"},
      {{"--frame", "5 "}, "--frame expects a number, got 5 \n"},
      {{"--frame", "++5"}, "--frame expects a number, got ++5\n"},
      {{"--frame", "0x10"}, "--frame expects a number, got 0x10\n"},
      {{"--island", "six"}, "--island expects a number, got six\n"},
      {{"--cursor", "-2"}, "--cursor expects a number, got -2\n"},
      {{"--difficulty"}, "--difficulty needs a value\n"},
      {{"--scale", "2147483648"}, "--scale expects a number, got 2147483648\n"},
      {{"--scale", "+-3"}, "--scale expects a number, got +-3\n"},
      {{"--scale", "--fps"}, "--scale expects a number, got --fps\n"},
      {{"--start-x", "-"}, "--start-x expects a number, got -\n"},
      {{"--start-y"}, "--start-y needs a value\n"},
      {{"--start-x2", "1.5"}, "--start-x2 expects a number, got 1.5\n"},
      {{"--start-screen", "70000"}, "--start-screen expects a number, got 70000\n"},
      // Window look, recordings.
      {{"--aspect"}, "--aspect needs a value\n"},
      {{"--aspect", "16:9"}, "--aspect expects 1:1 or 4:3, got 16:9\n"},
      {{"--record"}, "--record needs a value\n"},
      {{"--replay"}, "--replay needs a value\n"},
      {{"--config"}, "--config needs a value\n"},
      {{"--volume"}, "--volume expects a volume 0..100 (0 is silent)\n"},
      {{"--volume", "101"}, "--volume expects a volume 0..100 (0 is silent)\n"},
      {{"--volume", "-1"}, "--volume expects a volume 0..100 (0 is silent)\n"},
      {{"--volume", "50%"}, "--volume expects a volume 0..100 (0 is silent)\n"},
      // Frame rate.
      {{"--fps", "240"}, "--fps expects a frame rate between 0.5 and 240 (9.2298 = the original)\n"},
      {{"--fps", "0.5"}, "--fps expects a frame rate between 0.5 and 240 (9.2298 = the original)\n"},
      {{"--fps", "-9"}, "--fps expects a frame rate between 0.5 and 240 (9.2298 = the original)\n"},
      {{"--fps", "fast"}, "--fps expects a frame rate between 0.5 and 240 (9.2298 = the original)\n"},
      {{"--fps", "nan"}, "--fps expects a frame rate between 0.5 and 240 (9.2298 = the original)\n"},
      {{"--fps", "9.2298x"}, "--fps expects a frame rate between 0.5 and 240 (9.2298 = the original)\n"},
      {{"--fps"}, "--fps expects a frame rate between 0.5 and 240 (9.2298 = the original)\n"},
      {{"--fps", "0.9"}, "--fps 0.9: 267 ticks a frame is out of range\n"},
      {{"--fps", "0.996"}, "--fps 0.996: 241 ticks a frame is out of range\n"},
      // On/off and other words.
      {{"--panel-auto", "--go"}, "--panel-auto expects on|off, got --go\n"},
      {{"--no-panel-auto", "ON"}, "--no-panel-auto expects on|off, got ON\n"},
      {{"--vantor-block", "yes"}, "--vantor-block expects on|off, got yes\n"},
      {{"--vantor-block"}, "--vantor-block needs a value\n"},
      {{"--igloo-entry", "Walk"}, "--igloo-entry expects walk|key|off, got Walk\n"},
      {{"--igloo-entry"}, "--igloo-entry needs a value\n"},
      {{"--shot-format", "gif"}, "--shot-format expects bmp|png, got gif\n"},
      {{"--shot-format", "PNG"}, "--shot-format expects bmp|png, got PNG\n"},
      {{"--shot-format"}, "--shot-format needs a value\n"},
      {{"--screenshot-format", ""}, "--screenshot-format expects bmp|png, got \n"},
      {{"--screenshot-format"}, "--screenshot-format needs a value\n"},
      // A fault before --help still ends the run.
      {{"--frame", "x", "--help"}, "--frame expects a number, got x\n"},
      {{"--Help"}, "unknown argument --Help\n"},
      // Options with a message of their own.
      {{"--data-dir"}, "--data-dir expects a directory\n"},
      {{"--install"},
       "--install expects the folder holding your copy of the game\ne.g. nivolt.exe --install ~/dos/brimfrost\n"},
      {{"--state-every", "0", "f"}, "--state-every expects a positive tick interval, then a file\n"},
      {{"--state-every", "often", "f"}, "--state-every expects a positive tick interval, then a file\n"},
      {{"--state-every"}, "--state-every expects a positive tick interval, then a file\n"},
      {{"--demo-frames", "0"}, "--demo-frames expects a positive number of game frames\n"},
      {{"--demo-frames", "x"}, "--demo-frames expects a positive number of game frames\n"},
      {{"--demo-frames"}, "--demo-frames expects a positive number of game frames\n"},
      {{"--cpu-frames", "-1"}, "--cpu-frames expects a positive number of game frames\n"},
      {{"--cpu-frames"}, "--cpu-frames expects a positive number of game frames\n"},
      {{"--seed", "4294967296"}, "--seed expects a number\n"},
      {{"--seed", "-1"}, "--seed expects a number\n"},
      {{"--seed"}, "--seed expects a number\n"},
      {{"--clock", "0"}, "--clock expects a positive number of seconds\n"},
      {{"--clock", "65536"}, "--clock expects a positive number of seconds\n"},
      {{"--clock"}, "--clock expects a positive number of seconds\n"},
      {{"--heat", "hot"}, "--heat expects a cold value 0..63\n"},
      {{"--heat2", "65536"}, "--heat2 expects a cold value 0..63\n"},
      {{"--heat"}, "--heat expects a cold value 0..63\n"},
      {{"--obj-state", "0x10000"}, "--obj-state expects a 16-bit PRNG state (0x469 = the attract round)\n"},
      {{"--obj-state", "65536"}, "--obj-state expects a 16-bit PRNG state (0x469 = the attract round)\n"},
      {{"--obj-state", "0x"}, "--obj-state expects a 16-bit PRNG state (0x469 = the attract round)\n"},
      {{"--obj-state", "0x+1"}, "--obj-state expects a 16-bit PRNG state (0x469 = the attract round)\n"},
      {{"--obj-state", "0xg"}, "--obj-state expects a 16-bit PRNG state (0x469 = the attract round)\n"},
      {{"--obj-state", "0x 1"}, "--obj-state expects a 16-bit PRNG state (0x469 = the attract round)\n"},
      {{"--obj-state", "  "}, "--obj-state expects a 16-bit PRNG state (0x469 = the attract round)\n"},
      {{"--obj-state", "-1"}, "--obj-state expects a 16-bit PRNG state (0x469 = the attract round)\n"},
      {{"--obj-state"}, "--obj-state expects a 16-bit PRNG state (0x469 = the attract round)\n"},
      // Item codes.
      {{"--carry", "13"}, "--carry expects an item code 1..12\n"},
      {{"--carry2", "x"}, "--carry2 expects an item code 1..12\n"},
      {{"--carry"}, "--carry expects an item code 1..12\n"},
      {{"--carry-at", "40"}, "--carry-at expects FRAME:CODE (an item code 1..12)\n"},
      {{"--carry-at", ":3"}, "--carry-at expects FRAME:CODE (an item code 1..12)\n"},
      {{"--carry-at", "4:"}, "--carry-at expects FRAME:CODE (an item code 1..12)\n"},
      {{"--carry-at", "+:3"}, "--carry-at expects FRAME:CODE (an item code 1..12)\n"},
      {{"--carry-at", "4:+"}, "--carry-at expects FRAME:CODE (an item code 1..12)\n"},
      {{"--carry-at", "4:5:6"}, "--carry-at expects FRAME:CODE (an item code 1..12)\n"},
      {{"--carry-at", "-4:5"}, "--carry-at expects FRAME:CODE (an item code 1..12)\n"},
      {{"--carry-at", "4294967296:5"}, "--carry-at expects FRAME:CODE (an item code 1..12)\n"},
      {{"--carry-at", "4:65536"}, "--carry-at expects FRAME:CODE (an item code 1..12)\n"},
      {{"--carry2-at"}, "--carry2-at expects FRAME:CODE (an item code 1..12)\n"},
      {{"--carry-at", "4:13"}, "--carry-at expects an item code 1..12\n"},
      {{"--carry2-at", "4:65535"}, "--carry2-at expects an item code 1..12\n"},
      // Arguments that are not valid UTF-8 are refused with their bytes as they are,
      // whether they stand as an option name or as a value.
      {{"\xff"}, "unknown argument \xff\n"},
      {{"--shot", "a\xc3"}, "unknown argument a\xc3\n"},
      {{"--frame", "\xc0\xb1"}, "unknown argument \xc0\xb1\n"},                 // overlong '1'
      {{"--keys", "\xed\xa0\x80"}, "unknown argument \xed\xa0\x80\n"},          // a surrogate
      {{"--keys", "\xf4\x90\x80\x80"}, "unknown argument \xf4\x90\x80\x80\n"},  // past U+10FFFF
      {{"--play", "--scene", "x\x80y"}, "unknown argument x\x80y\n"},
      {{"--frame", "x", "\xff"}, "--frame expects a number, got x\n"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(describe(c.args));
    std::string printed;
    const auto parsed = parse_options(c.args, printed);
    // Stops the test before error() is called on a result that holds a value, which would be
    // undefined.
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error(), c.message);
    // Rows with a refused --fps matter here: the frame rate line may be printed only once the rate
    // has been accepted.
    EXPECT_EQ(printed, "");
  }
}

// --- frame rate -------------------------------------------------------------------

struct FrameRate {
  // Kept as text because it is passed on as typed; signs such as the one in "+30" are part of what
  // is tested.
  std::string fps;
  // Ticks come from 240 divided by the rate, rounded to the nearest whole number: 240 / 10 = 24,
  // and 240 / 200 = 1.2 gives 1.
  std::uint32_t ticks;
  // The milliseconds follow from the rounded ticks, the rate in brackets from what was typed. For
  // "200" the line shows 1 tick = 4.167 ms, which is 1000 / 240, next to 200.0000 frames a second,
  // although one tick a frame would be 240.
  std::string line;
};

TEST(ParseOptions, FrameRateGivesTicksAndPrintsItsLine) {
  // Two limits meet at the slow end. The rate itself must lie between 0.5 and 240, and the rounded
  // ticks may not exceed 240. So 0.999 passes, since 240 / 0.999 = 240.24 rounds to 240, while
  // 0.996 gives 240.96, rounds to 241 and is refused in the table above. At the fast end 239.99
  // still yields 1 tick, so an accepted rate in this table never comes down to 0.
  const std::vector<FrameRate> cases = {
      {"9.2298", 26,
       "nivolt: frame = 26 ticks = 108.333 ms (9.2298 frames a second; the original is 26 ticks = 108.342 ms)\n"},
      {"10", 24,
       "nivolt: frame = 24 ticks = 100.000 ms (10.0000 frames a second; the original is 26 ticks = 108.342 ms)\n"},
      {"+30", 8,
       "nivolt: frame = 8 ticks = 33.333 ms (30.0000 frames a second; the original is 26 ticks = 108.342 ms)\n"},
      {"200", 1,
       "nivolt: frame = 1 ticks = 4.167 ms (200.0000 frames a second; the original is 26 ticks = 108.342 ms)\n"},
      {"239.99", 1,
       "nivolt: frame = 1 ticks = 4.167 ms (239.9900 frames a second; the original is 26 ticks = 108.342 ms)\n"},
      {"1", 240,
       "nivolt: frame = 240 ticks = 1000.000 ms (1.0000 frames a second; the original is 26 ticks = 108.342 ms)\n"},
      {"0.999", 240,
       "nivolt: frame = 240 ticks = 1000.000 ms (0.9990 frames a second; the original is 26 ticks = 108.342 ms)\n"},
      // 240 / 96 = 2.5 exactly: halves round away from zero.
      {"96", 3,
       "nivolt: frame = 3 ticks = 12.500 ms (96.0000 frames a second; the original is 26 ticks = 108.342 ms)\n"},
  };
  for (const FrameRate& c : cases) {
    SCOPED_TRACE(c.fps);
    std::string printed;
    const Args args = {"--fps", c.fps};
    const auto parsed = parse_options(args, printed);
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    // The flag must be set even for 9.2298, whose 26 ticks equal the original's, so a rate typed
    // by the user can be told from none given.
    EXPECT_TRUE(parsed->setup.ticks_given);
    EXPECT_EQ(parsed->setup.ticks_per_frame, c.ticks);
    // The whole output is compared, so the line must appear once and with nothing around it.
    EXPECT_EQ(printed, c.line);
  }
}

// Parsing does its printing as it goes and takes nothing back: an error discards the options, but
// the text already handed out remains.
TEST(ParseOptions, FrameRateLineStaysPrintedWhenALaterArgumentFails) {
  std::string printed;
  // The third rate passes the 0.5 limit but gives 240 / 0.9 = 266.67, rounded to 267 ticks, and so
  // fails after two lines have been printed.
  const Args args = {"--fps", "10", "--fps", "20", "--fps", "0.9"};
  const auto parsed = parse_options(args, printed);
  ASSERT_FALSE(parsed.has_value());
  EXPECT_EQ(parsed.error(), "--fps 0.9: 267 ticks a frame is out of range\n");
  // Both lines are expected in the order typed, although the second rate would have replaced the
  // first. This also shows that parse_options appends to the string instead of overwriting it: 240
  // / 20 = 12 ticks, or 50 ms, follows the 24 ticks of the first.
  EXPECT_EQ(printed,
            "nivolt: frame = 24 ticks = 100.000 ms (10.0000 frames a second; the original is 26 ticks = 108.342 ms)\n"
            "nivolt: frame = 12 ticks = 50.000 ms (20.0000 frames a second; the original is 26 ticks = 108.342 ms)\n");
}

// --- checks over the raw list ----------------------------------------------------

struct RawList {
  Args args;
  // True when the list holds nothing but play options with their values in place; an empty list
  // counts too. A value option in last place makes it false, as does a stray word.
  bool play_only;
  // The first match in list order, or nothing. It is independent of play_only: in "--assets
  // --scene" the second word is a value to is_play_only but still found as a headless name, so
  // that row expects true and "--scene" together.
  std::optional<std::string> headless;
  // Set by an exact "-v" or "--verbose" anywhere, even where it stands as a value, as in
  // "--data-dir -v". "-V" and "--VERBOSE" do not count.
  bool verbose;
};

// The three checks read the same list in different ways: is_play_only steps over the values of
// play options, whereas the other two look at words without regard to their place. Rows in which a
// value looks like an option keep that difference in view.
TEST(RawArgumentChecks, PlayOnlyHeadlessAndVerbose) {
  // Values are skipped, not judged: "--panel-auto --go" is play only here although parse_options
  // refuses it. The reverse happens too. "--no-panel-auto off" parses, yet is not play only,
  // because the word after it is looked at as an argument of its own.
  const std::vector<RawList> cases = {
      {{}, true, std::nullopt, false},
      {{"-v", "--verbose", "--play", "--sound", "--no-sound", "--marker", "--no-marker", "--no-verify",
        "--no-panel-auto"},
       true,
       std::nullopt,
       true},
      {{"--fps", "20", "--scale", "4", "--assets", "a", "--data-dir", "d", "--panel-auto", "on"},
       true,
       std::nullopt,
       false},
      // The value after a play option is skipped unread, even when it looks like an option.
      {{"--assets", "--seed"}, true, std::nullopt, false},
      {{"--panel-auto", "--go"}, true, std::nullopt, false},
      {{"--data-dir", "-v"}, true, std::nullopt, true},
      {{"--screenshot-format", "png", "--no-sound"}, true, std::nullopt, false},
      // Help and the version are neither play nor headless options.
      {{"--help"}, false, std::nullopt, false},
      {{"--version"}, false, std::nullopt, false},
      {{"--shot-format", "png"}, false, std::nullopt, false},
      // A value-taking play option in last place.
      {{"--scale"}, false, std::nullopt, false},
      {{"--no-sound", "--fps"}, false, std::nullopt, false},
      // --no-panel-auto takes no value of its own here.
      {{"--no-panel-auto", "off"}, false, std::nullopt, false},
      {{"--go"}, false, std::nullopt, false},
      {{"--seed", "3"}, false, std::nullopt, false},
      {{"--play", "--state", "s.json"}, false, "--state", false},
      {{"--shot-every", "1", "d", "--frame", "3"}, false, "--shot-every", false},
      {{"--assets", "--scene"}, true, "--scene", false},
      {{"--install", "game"}, false, "--install", false},
      {{"--State", "--VERBOSE", "-V"}, false, std::nullopt, false},
      // Fullscreen, the 4:3 look and recording are for play; replaying is headless.
      {{"--fullscreen", "--aspect", "4:3", "--record", "r.txt"}, true, std::nullopt, false},
      // So is the desktop entry's mark.
      {{"--desktop", "--scale", "2"}, true, std::nullopt, false},
      {{"--record"}, false, std::nullopt, false},
      {{"--replay", "r.txt"}, false, "--replay", false},
      // The settings file and the volume are for play; writing the file is not.
      {{"--config", "s.toml", "--volume", "30", "--no-fullscreen"}, true, std::nullopt, false},
      {{"--config"}, false, std::nullopt, false},
      {{"--play", "--write-config"}, false, "--write-config", false},
      {{"--replace-config"}, false, "--replace-config", false},
  };
  for (const RawList& c : cases) {
    SCOPED_TRACE(describe(c.args));
    // None of these calls depends on a successful parse, so rows with a missing value can be used
    // directly.
    EXPECT_EQ(is_play_only(c.args), c.play_only);
    EXPECT_EQ(first_headless_option(c.args), c.headless);
    EXPECT_EQ(verbose_requested(c.args), c.verbose);
  }
}

// Complements the table above, which has rows for --replay, --write-config and --replace-config.
// The names are written out by hand, so a new headless option needs an entry here or a row there
// to be covered.
TEST(RawArgumentChecks, EveryHeadlessOptionIsRecognised) {
  const Args headless = {"--scene",        "--state",       "--frame",      "--trace",      "--check",
                         "--where",        "--shot",        "--keys",       "--upto",       "--demo",
                         "--ds",           "--demo-out",    "--strip-out",  "--cpu-probe",  "--cpu-corpus",
                         "--tick-trace",   "--shot-every",  "--levels-out", "--cpu-frames", "--layout",
                         "--script",       "--demo-ds",     "--from-ds",    "--install",    "--dump-objects",
                         "--check-engine", "--demo-frames", "--state-every"};
  for (const std::string& name : headless) {
    // The leading --play makes the search pass over an option that is not headless. No value
    // follows the name, so the name alone must be enough, even for options that need one when
    // parsed.
    const Args args = {"--play", name};
    // No trace is needed: the expected name appears in the failure itself.
    EXPECT_EQ(first_headless_option(args), name);
  }
}

}  // namespace
}  // namespace nivolt
