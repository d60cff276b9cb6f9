/*
 * Builds the --help and version texts from constant tables. The option table holds one entry for
 * each line of help, tagged with a group, and the heading table gives the groups their titles and
 * their order on the page. help_text walks the headings and, under each, picks out the entries of
 * that group, while help_line lays a single entry out in two columns. The table is also handed out
 * as it is through help_lines, so other code can go through the same entries without reading the
 * printed text.
 */
#include "app/help.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

namespace nivolt {

namespace {

using enum HelpGroup;

// Adding an option to the parser means one line here (and its entry in docs/nivolt.6).
constexpr std::array lines = {
    HelpLine{playing, "--play", "", "play in the window even when other options are given"},
    HelpLine{playing, "--go", "", "start a round at once, skipping the setup screen"},
    HelpLine{playing, "--scale", "N", "window size, 1 to 8 times the 320x200 picture (3)"},
    HelpLine{playing, "--fps", "F", "game frames a second, above 0.5 and below 240 (9.2298 = the original)"},
    HelpLine{playing, "--sound, --no-sound", "", "PC-speaker sound on (the default) or off"},
    HelpLine{playing, "--marker, --no-marker", "", "show the vantor markers from the start (F1 toggles them)"},
    HelpLine{playing, "--panel-auto, --no-panel-auto", "[on|off]", "the idle setup screen starts the demo"},
    HelpLine{playing, "--volume", "N", "speaker volume, 0 (silent) to 100 (100)"},
    HelpLine{playing, "--fullscreen, --no-fullscreen", "", "start fullscreen, or not; F11 or Alt+Enter switches"},
    HelpLine{playing, "--aspect", "1:1|4:3", "pixel shape: square (default) or as a 4:3 monitor showed them"},
    HelpLine{playing, "--record", "FILE", "keep the last round played as an input script that --replay plays"},
    HelpLine{playing, "--screenshot-format", "bmp|png", "format of the F2 screenshots (bmp)"},
    HelpLine{playing, "--desktop", "", "a start from the desktop entry: start-up failures also show in a box"},
    HelpLine{playing, "--host", "[PORT]", "play online: wait for another player on UDP PORT (7620), as vantor 1"},
    HelpLine{playing, "--join", "HOST[:PORT]", "play online: join the game hosted at HOST, as vantor 2"},
    HelpLine{playing, "-v, --verbose", "", "tell what happens as it happens"},
    HelpLine{playing, "-h, --help", "", "show this help and exit"},
    HelpLine{playing, "--version", "", "show the version and exit"},
    HelpLine{installing, "--install", "DIR", "copy the game files from your copy of the game in DIR"},
    HelpLine{installing, "--no-verify", "", "start even when the files are not the supported release"},
    HelpLine{files, "--where", "", "print where the game files are read from and exit"},
    HelpLine{files, "--data-dir", "DIR", "your data folder instead of the default one"},
    HelpLine{files, "--assets", "DIR", "read the game files from DIR instead of the installed copy"},
    HelpLine{files, "--config", "FILE", "read the settings from FILE instead of nivolt.toml in your data folder"},
    HelpLine{files, "--write-config", "", "write the settings file with its defaults, unless it exists, and exit"},
    HelpLine{files, "--replace-config", "", "write the settings file with its defaults over any there, and exit"},
    HelpLine{headless, "--scene", "intro|setup|round", "the scene to run without a window (intro)"},
    HelpLine{headless, "--frame", "N", "intro frame, or ticks of the round, to run to (0)"},
    HelpLine{headless, "--shot", "FILE", "save the last picture (PNG when FILE ends in .png, else BMP)"},
    HelpLine{headless, "--state", "FILE", "write the last state as a JSON line"},
    HelpLine{headless, "--trace", "FILE", "setup keys as JSON lines, or the round as CSV"},
    HelpLine{headless, "--keys", "KEYS", "comma- or space-separated keys for the setup scene"},
    HelpLine{headless, "--upto", "N", "take at most N keys or ticks"},
    HelpLine{headless, "--island", "N", "setup island 0..6 (0)"},
    HelpLine{headless, "--launch", "N", "launch site: 0 hidden, other values shown (0)"},
    HelpLine{headless, "--players", "N", "0 for one player, other values for two (0)"},
    HelpLine{headless, "--difficulty", "N", "setup difficulty 0..4 (0)"},
    HelpLine{headless, "--cursor", "N", "setup cursor zone 0..8, 8 is GO! (0)"},
    HelpLine{headless, "--script", "FILE", "input script for the round"},
    HelpLine{headless, "--state-every", "N FILE", "a JSON state line every N ticks"},
    HelpLine{headless, "--shot-every", "N DIR", "a picture every N ticks into DIR"},
    HelpLine{headless, "--shot-format", "bmp|png", "format of the --shot-every pictures (bmp)"},
    HelpLine{headless, "--sound-dump", "FILE", "write the speaker trace as CSV"},
    HelpLine{headless, "--demo", "", "run the recorded demo round (in the window with --play)"},
    HelpLine{headless, "--demo-frames", "N", "game frames of the demo to run"},
    HelpLine{headless, "--pace", "[RATE]", "online: play the ticks in real time (times RATE, 0.5..2)"},
    HelpLine{headless, "--net-log", "FILE", "online: each frame's keys and times, and the traffic"},
    HelpLine{headless, "--replay", "FILE", "play a recorded round headless, print its last state line, check it"},
    HelpLine{fidelity, "--ds", "FILE", "a 64 KB data-segment dump to draw, check or load"},
    HelpLine{fidelity, "--from-ds", "FILE", "with --ds: load the dump into a played round instead of drawing it"},
    HelpLine{fidelity, "--check", "", "with --ds: compare each drawn view with the dump"},
    HelpLine{fidelity, "--check-engine", "", "with --ds in a played round: compare its views with the dump"},
    HelpLine{fidelity, "--both", "", "with --ds: draw the second player's view too"},
    HelpLine{fidelity, "--lift-blocks", "", "with --ds: take the band maps from the dump as well"},
    HelpLine{fidelity, "--strip-out", "FILE", "with --ds: write both drawn views"},
    HelpLine{fidelity, "--demo-ds", "DIR", "a data-segment snapshot for every game frame"},
    HelpLine{fidelity, "--levels-out", "FILE", "write the island's level words"},
    HelpLine{fidelity, "--layout", "", "print the object layout"},
    HelpLine{fidelity, "--dump-objects", "", "print every object in the band maps"},
    HelpLine{fidelity, "--retreat", "", "one vantor walks away from the other"},
    HelpLine{fidelity, "--demo-out, --tick-trace", "FILE", "accepted; nothing is written"},
    HelpLine{fidelity, "--objects, --vantors", "", "accepted; no effect"},
    HelpLine{fidelity, "--cpu-probe", "FILE", "ask the computer player about one dump"},
    HelpLine{fidelity, "--cpu-corpus", "DIR", "ask the computer player about every dump in DIR"},
    HelpLine{fidelity, "--cpu1, --cpu2", "", "the computer plays vantor 1, resp. vantor 2"},
    HelpLine{fidelity, "--cpu-frames", "N", "run the round for N game frames"},
    HelpLine{fidelity, "--seed", "N", "pin the item placement seed"},
    HelpLine{fidelity, "--random-start", "", "seed the item placement from the clock"},
    HelpLine{fidelity, "--obj-state", "N", "the placement generator's 16-bit state (0x469 = the attract round)"},
    HelpLine{fidelity, "--obj-clock", "", "seed the placement from the clock, as in play"},
    HelpLine{fidelity, "--clock", "SECONDS", "the round clock, 1..65535"},
    HelpLine{fidelity, "--heat, --heat2", "N", "starting cold value of vantor 1, resp. vantor 2 (0..63)"},
    HelpLine{fidelity, "--carry, --carry2", "CODE", "item 1..12 carried from the start by vantor 1, resp. 2"},
    HelpLine{fidelity, "--carry-at, --carry2-at", "FRAME:CODE", "hand vantor 1, resp. 2, an item at a game frame"},
    HelpLine{fidelity, "--start-screen", "N", "fixed start screen"},
    HelpLine{fidelity, "--start-x, --start-y, --start-x2", "N", "fixed start position (x2: vantor 2)"},
    HelpLine{fidelity, "--start-hatch", "", "vantor 1 starts on the launch hatch"},
    HelpLine{fidelity, "--parts", "", "both kits start with the three rocket parts"},
    HelpLine{fidelity, "--storm, --no-storm", "", "snow storms on (the default) or off"},
    HelpLine{fidelity, "--void-solid, --void-walkable", "", "void terrain stops a vantor, or not (walkable)"},
    HelpLine{fidelity, "--igloo-entry", "walk|key|off", "how vantors enter igloos (walk)"},
    HelpLine{fidelity, "--vantor-block", "on|off", "vantors block each other (on)"},
    HelpLine{fidelity, "--no-items-ui", "", "hide the kit, part and trap panels"},
    HelpLine{fidelity, "--visitor-draw, --no-visitor-draw", "", "draw a visiting vantor in a view (on)"},
    HelpLine{fidelity, "--visitor-eval-both, --visitor-eval-mover-only", "",
             "whether a standing vantor makes the visitor check (both)"},
};

// The order here is the order of the sections on the page. A group without an entry here would
// have its options left out of the help with no error, so a new HelpGroup value needs a heading
// too. The count must match as well: one set too high leaves an empty last pair, which would print
// as a heading made of a lone colon.
constexpr std::array<std::pair<HelpGroup, std::string_view>, 5> headings = {{
    {playing, "Playing"},
    {installing, "Installing your copy of the game"},
    {files, "Where the files are"},
    {headless, "Headless pictures and traces (no window)"},
    {fidelity, "Fidelity tools: engine checks, computer player, round set-up"},
}};

// Descriptions start after this many characters, counting the two spaces of indent, unless the
// options on the left are too long for it.
constexpr std::size_t description_column = 34;

// Joins the option names and their argument into the left column, pads it and puts the description
// behind it. Names that share a line also share the one argument, which is written after the last
// of them, as in "--heat, --heat2 N".
std::string help_line(const HelpLine& line) {
  std::string left = fmt::format("  {}", line.options);
  // An option without an argument gets no extra space, which would otherwise count towards the
  // width below.
  if (!line.argument.empty()) left += fmt::format(" {}", line.argument);
  // At least two spaces stand between the columns. "  --scale N" is 11 characters, so the width is
  // 34 and the text lines up with its neighbours. The line with the two --visitor-eval options is
  // 48 characters long, so its width becomes 50 and only that description moves to the right.
  const std::size_t width = std::max(left.size() + 2, description_column);
  // fmt takes the arguments in the order the braces open: the left text, then the width for the
  // inner pair, then the description. The width was worked out in bytes, which agrees with fmt's
  // padding as long as the option names and arguments are plain ASCII.
  return fmt::format("{:<{}}{}\n", left, width, line.text);
}

}  // namespace

// The span points at the constant table itself, which lasts as long as the program, so callers may
// keep it.
std::span<const HelpLine> help_lines() { return lines; }

std::string help_text() {
  std::string text =
      "usage: nivolt [OPTION]...\n"
      "Plays Brimfrost from your own copy of the game; with no options it opens the window and plays.\n"
      "First time: nivolt --install DIR, where DIR holds your copy.\n";
  // Each heading starts with a line feed; as the text before it already ends in one, this leaves a
  // blank line between sections.
  for (const auto& [group, heading] : headings) {
    text += fmt::format("\n{}:\n", heading);
    // The whole table is searched for every heading, so the entries of a group need not stand
    // together. Within a section they keep their order from the table, which makes that order the
    // one the reader sees.
    for (const HelpLine& line : lines) {
      if (line.group == group) text += help_line(line);
    }
  }
  // Added as plain text without going through fmt, so a brace written here would not need
  // doubling. The literal begins with a line feed for the blank line after the last section and
  // ends with one, so the caller can print the result as it is.
  text +=
      "\nThe settings file (nivolt.toml in your data folder) sets the window, the sound and the keys for\n"
      "play; an option given overrides it. In a round P pauses. The manual page (man nivolt) tells more.\n"
      "Exit status 0 on success, 2 for a bad command line or settings file.\n";
  return text;
}

// Ends in a line feed, ready to print. NIVOLT_VERSION has to be defined by the build as a string;
// without it neither this nor the function below compiles.
std::string version_text() { return fmt::format("nivolt {}\n", NIVOLT_VERSION); }

// The bare version, with no program name and no line end, for callers that put it into a text of
// their own.
std::string program_version() { return NIVOLT_VERSION; }

}  // namespace nivolt
