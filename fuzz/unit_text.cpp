// The readers of what a user types or records: input scripts, the demo stream, the command
// line and the settings file.

#include <string>

#include "app/input_script.hpp"
#include "app/options.hpp"
#include "app/round_setup_from_options.hpp"
#include "app/settings_file.hpp"
#include "engine/round.hpp"
#include "frontend/demo_stream.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/sandbox_base.hpp"
#include "fuzz/units.hpp"
#include "sandbox/sandbox.hpp"

namespace nivolt::fuzz {

namespace {

// The view shares the input's memory and carries its length, so zero bytes inside the input stay
// part of the text and do not end it.
std::string_view as_text(ByteView bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

Bytes as_bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Every tick gets a default TickKeys, so no keys from the fuzz input enter here; what the input
// changes must already be in the state. With 0 ticks the round stays as it was set up.
void play_a_few(RoundState& state, std::uint32_t ticks) {
  for (std::uint32_t n = 0; n < ticks; ++n) tick(state, TickKeys{});
}

}  // namespace

// Text the parser refuses ends the run early. Text it accepts goes through the two users of parsed
// runs, the sum of ticks and the cursor.
void run_script(ByteView input) {
  const auto runs = parse_script_text(as_text(input));
  if (!runs) return;
  // The sum is dropped; the call is there to run the addition on whatever counts the parser let
  // through.
  total_ticks(*runs);
  InputCursor cursor{*runs};
  // A few bytes of script can ask for an enormous count, so the cursor takes 64 steps at most;
  // without that limit one input could run practically for ever.
  for (int n = 0; n < 64 && cursor.next(); ++n) {
  }
}

// Two well-formed scripts, then the edges of the count: 18446744073709551615 is the largest 64-bit
// unsigned value, with 0 and a count that is no number after it.
std::vector<Bytes> script_seeds() {
  return {as_bytes("right *60\n2:left fire *20\n"), as_bytes("up\ndown *3\nwait *10\n# a comment\n\n1:fire\n"),
          as_bytes("left right *18446744073709551615\nwait\n"), as_bytes("2:up *0\nfire *x\n")};
}

std::vector<std::string> script_dictionary() {
  return {"up", "down", "left", "right", "fire", "wait", "*", "2:", "1:", "#", "\n", " *1000"};
}

// Header: ticks to play (1) and ticks per frame (1); the rest is the stream.
void run_demo(ByteView input) {
  FuzzInput in{input};
  // One byte keeps a run to 255 ticks at most. Both header bytes must be read before in.rest(),
  // which hands over what is left as the stream.
  const std::uint32_t ticks = in.u8();
  RoundSetup run_setup;
  // The remainder plus one keeps this between 1 and 26, never zero: byte 3 gives 4, and byte 255
  // gives 255 % 26 + 1 = 22.
  run_setup.ticks_per_frame = 1 + in.u8() % 26;
  const RoundSetup setup = demo_setup(run_setup, demo_stream_from_bytes(in.rest()));
  auto state = set_up_round(base_executable(), setup);
  if (!state) return;
  play_a_few(*state, ticks);
}

// Each seed is the two header bytes and the start of the sandbox recording. The header 200, 3
// plays 200 ticks at 4 ticks per frame.
std::vector<Bytes> demo_seeds() {
  const Bytes recorded = sandbox::make_demo_stream();
  std::vector<Bytes> seeds;
  for (std::size_t frames : {0, 1, 8, 64}) {
    Bytes seed{200, 3};
    // A frame takes two bytes of the stream, so 8 frames are 16 bytes; the minimum keeps the copy
    // below from running past a shorter recording.
    const std::size_t bytes = std::min(recorded.size(), 2 * frames);
    seed.insert(seed.end(), recorded.begin(), recorded.begin() + static_cast<std::ptrdiff_t>(bytes));
    seeds.push_back(std::move(seed));
  }
  // The header asks for 255 ticks at 2 per frame; the three stream bytes make one whole frame and
  // half of another.
  seeds.push_back(Bytes{255, 1, 0xFF, 0xFF, 0xFF});  // every key, then an odd byte
  return seeds;
}

// The arguments are separated by zero bytes. Those that parse set up a round on the sandbox
// image, as the headless round scene and the selector would, and play a couple of ticks.
void run_command_line(ByteView input) {
  std::vector<std::string> args;
  const std::string_view text = as_text(input);
  // The test is <= so that the text after the last zero byte counts even when it is empty: "a" and
  // a zero byte give "a" and "", and empty input gives one empty argument. At most 64 arguments
  // are taken.
  for (std::size_t start = 0; start <= text.size() && args.size() < 64;) {
    // With no zero byte left, find gives npos, which the minimum turns into the end of the text;
    // start then passes the size and the loop ends.
    const std::size_t end = std::min(text.find('\0', start), text.size());
    args.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::string printed;
  // These three look at the raw arguments before any parsing, so they also run on lists that
  // parse_options refuses. Their results are dropped.
  is_play_only(args);
  first_headless_option(args);
  verbose_requested(args);
  const auto options = parse_options(args, printed);
  if (!options) return;
  // The same options go through both ways of building a setup; the selector's choice keeps the
  // parsed island but always asks for two players.
  const RoundSetup setups[] = {
      round_setup_for_round_scene(*options, false),
      round_setup_from_selector(*options, false,
                                SelectorChoice{.island = options->selector.island, .two_players = true}),
  };
  // Each setup gets a round of its own, and one that cannot be set up is skipped without stopping
  // the other.
  for (const RoundSetup& setup : setups) {
    auto state = set_up_round(base_executable(), setup);
    if (state) play_a_few(*state, 2);
  }
}

std::vector<Bytes> command_line_seeds() {
  // Puts a zero byte between arguments, the separator run_command_line splits on. None goes before
  // the first, as the text is still empty then.
  const auto joined = [](std::initializer_list<std::string_view> args) {
    std::string text;
    for (std::string_view arg : args) {
      if (!text.empty()) text += '\0';
      text += arg;
    }
    return as_bytes(text);
  };
  return {
      joined({"--scene", "round", "--frame", "26", "--island", "3"}),
      joined({"--cpu1", "--players", "2", "--seed", "7", "--start-x", "-40", "--start-y", "9000"}),
      joined({"--carry", "4", "--carry2-at", "3:20", "--heat", "65535", "--clock", "1", "--start-screen", "-3"}),
      joined({"--fps", "240", "--obj-state", "0x0469", "--igloo-entry", "key", "--vantor-block", "off"}),
      joined({"--state-every", "26", "s.jsonl", "--shot-every", "x", "--upto", "99"}),
      joined({"-v", "--play", "--scale", "99", "--panel-auto", "on", "--no-storm", "--parts", "--start-hatch"}),
  };
}

std::vector<std::string> command_line_dictionary() {
  // The option names come from the parser's own list, so they need no copy here. The values added
  // after them include numbers just past a limit: 4294967296 is 2^32 and 18446744073709551616 is
  // 2^64.
  std::vector<std::string> words;
  for (std::string_view name : option_names()) words.emplace_back(name);
  for (std::string_view value : {"round", "setup", "intro", "on", "off", "key", "walk", "0x", "-1", "65535",
                                 "4294967296", "18446744073709551616", ":"}) {
    words.emplace_back(value);
  }
  return words;
}

// The text of a settings file; one that reads is put under a command line, as start-up does.
void run_settings(ByteView input) {
  const auto settings = parse_settings(as_text(input), "nivolt.toml");
  if (!settings) return;
  // The settings go onto default options first, and the parser then starts from the result; the
  // other order would put the file above the command line.
  Options start;
  apply_settings(*settings, start);
  std::string printed;
  const std::vector<std::string> args = {"--scale", "2", "--no-sound"};
  static_cast<void>(parse_options(args, printed, start));
}

// After the default text come numbers such as -1 and inf, a list mixing text and a number, a table
// nested under a pad, and an empty key list in inline tables.
std::vector<Bytes> settings_seeds() {
  return {
      as_bytes(default_settings_text()),
      as_bytes("scale = 9\nvolume = -1\n"),
      as_bytes("[keys.player2]\nup = \"Keypad 8\"\nfire = [\"Keypad 0\", \"Keypad Enter\"]\n"),
      as_bytes("[pads.pad1]\nfire = [\"leftstick up\", 3]\n[pads.pad1.x]\n"),
      as_bytes("frames_per_second = inf\naspect = \"4:3\"\nkeys = { player1 = { up = [] } }\n"),
  };
}

// Quoted entries carry their own quotation marks, so one insertion gives a whole string value.
// 1e400 is beyond the range of a double.
std::vector<std::string> settings_dictionary() {
  std::vector<std::string> words = {"scale",
                                    "fullscreen",
                                    "aspect",
                                    "sound",
                                    "volume",
                                    "markers",
                                    "screenshot_format",
                                    "frames_per_second",
                                    "[keys.player1]",
                                    "[keys.player2]",
                                    "[pads.pad1]",
                                    "[pads.pad2]",
                                    "up",
                                    "down",
                                    "left",
                                    "right",
                                    "fire",
                                    "sixth",
                                    "\"Keypad 8\"",
                                    "\"Return\"",
                                    "\"P\"",
                                    "\"leftstick up\"",
                                    "\"dpup\"",
                                    "\"back\"",
                                    "true",
                                    "false",
                                    "\"4:3\"",
                                    "\"png\"",
                                    " = ",
                                    "[",
                                    "]",
                                    "\n",
                                    "#",
                                    "\"\"\"",
                                    "'",
                                    "{",
                                    "}",
                                    ",",
                                    "1e400",
                                    "nan"};
  return words;
}

// Stands in the table for units without words of their own, so the dictionary pointer can be
// called without a null check.
std::vector<std::string> no_dictionary() { return {}; }

}  // namespace nivolt::fuzz
