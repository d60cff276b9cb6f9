/*
 * Tests the settings file from its text to its effect on play. parse_settings turns TOML text into
 * Settings or one error message, apply_settings lays the result over Options, and parse_options
 * then lets the command line override those. The later tests cover where the file is looked for
 * and what a missing or unreadable one means. Messages are compared to the letter, so rewording
 * one in the parser means changing it here too.
 */
#include "app/settings_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/settings_load.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

using ::testing::HasSubstr;

// The text is handed to the parser directly, so this path is not opened; it is there to appear in
// the messages.
constexpr std::string_view path = "/home/p/nivolt/nivolt.toml";

Settings parsed(std::string_view text) {
  auto settings = parse_settings(text, path);
  EXPECT_TRUE(settings.has_value()) << settings.error();
  return settings.value_or(Settings{});
}

// Returns the message of a refusal. If the text is accepted after all, the test is marked failed
// and an empty string comes back, since a result with a value has no error to read.
std::string refused(std::string_view text) {
  const auto settings = parse_settings(text, path);
  EXPECT_FALSE(settings.has_value()) << text;
  return settings ? std::string() : settings.error();
}

// Ties three things together: the text written as defaults, the values expected here, and the
// Options a run has without a file. Changing a default in one place alone breaks this test.
TEST(SettingsFile, TheWrittenDefaultsReadBackAsTheDefaultsAndPlayAsWithoutAFile) {
  const Settings settings = parsed(default_settings_text());
  EXPECT_EQ(settings.scale, 3);
  EXPECT_EQ(settings.fullscreen, false);
  EXPECT_EQ(settings.aspect, PixelAspect::square);
  EXPECT_EQ(settings.sound, true);
  EXPECT_EQ(settings.volume, 100);
  EXPECT_EQ(settings.markers, false);
  EXPECT_EQ(settings.screenshot_format, PictureFormat::bmp);
  // 240 / 9.2298 is just over 26, and the nearest whole number of ticks is kept.
  EXPECT_EQ(settings.ticks_per_frame, 26u);
  EXPECT_EQ(settings.controls, default_controls());

  // One Options goes through the default settings and the other is left untouched; writing the
  // default file must not change how the game plays.
  Options with_file;
  apply_settings(settings, with_file);
  const Options without;
  EXPECT_EQ(with_file.window, without.window);
  EXPECT_EQ(with_file.preferences, without.preferences);
  EXPECT_EQ(with_file.controls, without.controls);
  EXPECT_EQ(with_file.setup.ticks_per_frame, without.setup.ticks_per_frame);

  // Every entry above the binding tables has a comment of its own.
  const std::string text = default_settings_text();
  std::string previous;
  bool in_tables = false;
  for (std::size_t at = 0; at < text.size();) {
    // The last line may lack its newline; find then gives npos, and the minimum turns that into
    // the end of the text.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    // Stays set from the first table header on, so the bindings below it need no comments.
    if (line.starts_with("[")) in_tables = true;
    // Any line with " = " counts as an entry, even a comment that happens to contain it. Such a
    // comment needs another comment line directly above it, and a blank line in between fails the
    // check as well.
    if (!in_tables && line.find(" = ") != std::string::npos) {
      EXPECT_TRUE(previous.starts_with("# ")) << line;
    }
    previous = line;
  }
}

TEST(SettingsFile, AnEmptyFileChangesNothing) { EXPECT_EQ(parsed(""), Settings{}); }

TEST(SettingsFile, EntriesAreReadAndTheCommandLineOverridesThem) {
  const Settings settings = parsed(
      "scale = 5\nfullscreen = true\naspect = \"4:3\"\nsound = true\nvolume = 30\nmarkers = true\n"
      "screenshot_format = \"png\"\nframes_per_second = 20\n");
  Options start;
  // The first of two layers: the file's values go into Options, which parse_options later receives
  // as its starting point.
  apply_settings(settings, start);
  EXPECT_EQ(start.window, (WindowLook{.scale = 5, .fullscreen = true, .aspect = PixelAspect::four_by_three}));
  EXPECT_EQ(start.preferences,
            (PlayPreferences{.marker = true, .sound = true, .volume = 30, .screenshot_format = PictureFormat::png}));
  EXPECT_TRUE(start.setup.ticks_given);
  EXPECT_EQ(start.setup.ticks_per_frame, 12u);

  std::string printed;
  // The file turned fullscreen, sound and markers on, so the command line needs the --no- forms to
  // turn them off again. Volume 0 is a proper value and must not be taken for one that was not
  // given.
  const std::vector<std::string> args = {"--scale",  "2", "--no-sound",  "--no-fullscreen", "--aspect", "1:1",
                                         "--volume", "0", "--no-marker", "--fps",           "9.2298"};
  const auto options = parse_options(args, printed, start);
  ASSERT_TRUE(options.has_value()) << options.error();
  EXPECT_EQ(options->window, (WindowLook{.scale = 2, .fullscreen = false, .aspect = PixelAspect::square}));
  // No option here names a picture format, so png remains from the file while its neighbours
  // change.
  EXPECT_EQ(options->preferences,
            (PlayPreferences{.marker = false, .sound = false, .volume = 0, .screenshot_format = PictureFormat::png}));
  EXPECT_EQ(options->setup.ticks_per_frame, 26u);

  // What the command line leaves alone stays as the file set it.
  const auto bare = parse_options({}, printed, start);
  ASSERT_TRUE(bare.has_value());
  EXPECT_EQ(bare->window, start.window);
  EXPECT_EQ(bare->preferences, start.preferences);
}

// Letters outside ASCII may stand in comments only (no name or value needs one); a '#' in a
// string starts no comment, and a byte-order mark may open the file.
TEST(SettingsFile, LettersOutsideAsciiStandOnlyInComments) {
  EXPECT_EQ(parsed("# Fenstergr\u00f6\u00dfe\nscale = 2 # gr\u00f6\u00dfer\n").scale, 2);
  // The escape \xBF ends at the "s" because that is no hex digit. A text starting with a letter
  // from a to f would be swallowed into the escape and need a split literal.
  EXPECT_EQ(parsed("\xEF\xBB\xBFscale = 4\n").scale, 4);
  // The first "#" stands inside a string and is the name of a key, scancode 50; the second one
  // starts a comment.
  EXPECT_EQ(
      parsed("[keys.player1]\nsixth = \"#\" # the key left of Return on some keyboards\n").controls.keys[0][key_sixth],
      std::vector<Scancode>{50});
  const std::string rule =
      ": a letter outside ASCII: names and values here are plain ASCII, other letters may stand only in comments";
  const std::string at = std::string("nivolt: ") + std::string(path) + ":";
  EXPECT_EQ(refused("[keys.pl\u00e0yer1]\nup = \"Up\"\n"), at + "1" + rule);
  EXPECT_EQ(refused("# \u00fc\n[keys.player1]\nfire = \"\u00dc\"\n"), at + "3" + rule);
  EXPECT_EQ(refused("volume = \"# \u00fc\"\n"), at + "1" + rule) << "inside a string, not a comment";
  // The line told is the one the letter stands on, not the one where the string opens. "x" is no
  // setting either, but the letter is reported first.
  EXPECT_EQ(refused("x = '''\n\u00e9'''\n"), at + "2" + rule);
  // A bare letter like this would be a TOML syntax error too; the message shows that the ASCII
  // rule is applied ahead of that.
  EXPECT_EQ(refused("scale = \u0356\n"), at + "1" + rule);
}

TEST(SettingsFile, FramesASecondMayBeWholeOrDecimal) {
  EXPECT_EQ(parsed("frames_per_second = 240.0e-1").ticks_per_frame, 10u);
  EXPECT_EQ(parsed("frames_per_second = 1").ticks_per_frame, 240u);
  EXPECT_EQ(parsed("frames_per_second = 239.9").ticks_per_frame, 1u);
}

// A binding replaces the default for its action and is not added to it, and an empty list leaves
// the action with no key at all. Key names are matched without regard to case, as "keypad 8"
// shows. Index 0 is player 1 or pad 1.
TEST(SettingsFile, BindingsTakeOneNameOrAListAndLeaveTheRestAtTheirDefaults) {
  const Settings settings = parsed(
      "[keys.player2]\nup = \"keypad 8\"\ndown = [\"Keypad 2\", \"Keypad 5\"]\nsixth = []\n"
      "[keys.player1]\nsixth = \"Right Shift\"\n"
      "[pads.pad1]\nfire = [\"a\", \"righttrigger\"]\nsixth = \"leftstick left\"\nleft = \"dpleft\"\n");
  Controls expected = default_controls();
  expected.keys[1][key_up] = {96};
  expected.keys[1][key_down] = {90, 93};
  expected.keys[1][key_sixth] = {};
  expected.keys[0][key_sixth] = {229};
  // Dereferencing relies on the name being known. Triggers and stick directions are found by name
  // in the same way as buttons.
  expected.pads[0][key_fire] = {*pad_control_named("a"), *pad_control_named("righttrigger")};
  expected.pads[0][key_sixth] = {*pad_control_named("leftstick left")};
  expected.pads[0][key_left] = {*pad_control_named("dpleft")};
  EXPECT_EQ(settings.controls, expected);
}

// Clashes can be judged only once the whole file has been read. Checked line by line, "Up" for
// player 2 would collide with player 1's default although player 1 moves to "W" further down. The
// same goes within pad 2, whose fire takes "dpup" before up is moved to "y".
TEST(SettingsFile, KeysMovedBetweenPlayersInAnyOrderDoNotClash) {
  // Player 2 takes the arrows before player 1 has given them up further down the file.
  const Settings settings = parsed(
      "[keys.player2]\nup = \"Up\"\ndown = \"Down\"\nleft = \"Left\"\nright = \"Right\"\nfire = \"Right Ctrl\"\n"
      "[keys.player1]\nup = \"W\"\ndown = \"S\"\nleft = \"A\"\nright = \"D\"\nfire = \"Left Ctrl\"\n"
      "[pads.pad2]\nfire = \"dpup\"\nup = \"y\"\n");
  EXPECT_EQ(settings.controls.keys[1][key_up], std::vector<Scancode>{82});
  EXPECT_EQ(settings.controls.keys[0][key_down], std::vector<Scancode>{22});
}

// A text that must be refused and the message expected for it. A message ending in a colon and a
// space is only the beginning of the real one; any other has to match in full.
struct Refusal {
  std::string text;
  std::string message;
};

TEST(SettingsFile, EveryFaultNamesTheFileTheLineAndTheEntry) {
  const std::string at = std::string("nivolt: ") + std::string(path) + ":";
  // Ranges are tried just outside their ends: 101 and -1 for volume, 0 for scale. The frame rate
  // has two checks: 0.9 is above 0.5, but 240 / 0.9 rounds to 267 ticks and is refused for that.
  // "PNG" fails because these choices are case-sensitive, while "Space" and "space" are one key
  // and clash. A clash is told at the later binding and names the earlier one with its line, or
  // "by default" if the file did not set it.
  const Refusal cases[] = {
      {"scale = 3\nscale = 4\n", at + "2:9: not a TOML file: "},
      {"sound = yes\n", at + "1:9: not a TOML file: "},
      {"\n\nvolume = 101\n", at + "3: volume: 101 is out of range (0..100)"},
      {"volume = -1\n", at + "1: volume: -1 is out of range (0..100)"},
      {"scale = 0\n", at + "1: scale: 0 is out of range (1..8)"},
      {"scale = 2.5\n", at + "1: scale: expects a whole number 1..8, not a decimal number"},
      {"fullscreen = 1\n", at + "1: fullscreen: expects true or false, not a whole number"},
      {"sound = \"on\"\n", at + "1: sound: expects true or false, not a text"},
      {"markers = [true]\n", at + "1: markers: expects true or false, not a list"},
      {"aspect = \"16:9\"\n", at + "1: aspect: expects \"1:1\" or \"4:3\", not \"16:9\""},
      {"screenshot_format = \"PNG\"\n", at + "1: screenshot_format: expects \"bmp\" or \"png\", not \"PNG\""},
      {"frames_per_second = 240\n",
       at + "1: frames_per_second: 240 is out of range: above 0.5 and below 240 (9.2298 = the original)"},
      {"frames_per_second = nan\n",
       at + "1: frames_per_second: nan is out of range: above 0.5 and below 240 (9.2298 = the original)"},
      {"frames_per_second = 0.9\n", at + "1: frames_per_second: 0.9: 267 ticks a frame is out of range"},
      {"frames_per_second = 1979-05-27\n",
       at + "1: frames_per_second: expects game frames a second, above 0.5 and below 240 (9.2298 = the original), "
            "not a date"},
      {"volume = 5\nscael = 3\n", at + "2: scael: no such setting (the settings are scale, fullscreen, aspect, sound, "
                                       "volume, markers, screenshot_format and frames_per_second, and the tables "
                                       "[keys.player1], [keys.player2], [pads.pad1] and [pads.pad2])"},
      {"[window]\nscale = 2\n", at + "1: window: no such setting (the settings are scale, fullscreen, aspect, "
                                     "sound, volume, markers, screenshot_format and frames_per_second, and the "
                                     "tables [keys.player1], [keys.player2], [pads.pad1] and [pads.pad2])"},
      {"keys = 3\n", at + "1: keys: expects the tables [keys.player1] and [keys.player2], not a whole number"},
      {"[keys.player3]\nup = \"Up\"\n", at + "1: keys.player3: no such player (there are player1 and player2)"},
      {"[keys]\nplayer1 = \"Up\"\n", at + "2: keys.player1: expects a table of actions (up, down, left, right, fire "
                                          "and sixth), not a text"},
      {"[keys.player1]\njump = \"Space\"\n",
       at + "2: keys.player1.jump: no such action (there are up, down, left, right, fire and sixth)"},
      {"[keys.player1]\nfire = [\n  \"Return\",\n  \"Retrun\",\n]\n",
       at + "4: keys.player1.fire: \"Retrun\" is not a key's name; keys have SDL's names, such as \"Return\", "
            "\"Keypad Enter\", \"Left Shift\", \"Space\" or \"A\" (the manual lists them)"},
      {"[keys.player1]\nfire = 13\n", at + "2: keys.player1.fire: expects a key's name or a list of them, not a "
                                           "whole number"},
      {"[keys.player1]\nfire = [\"Return\", 13]\n",
       at + "2: keys.player1.fire: expects a key's name or a list of them, not a whole number"},
      {"[keys.player2]\nsixth = \"p\"\n", at + "2: keys.player2.sixth: \"p\" cannot be bound: P pauses the round"},
      {"[keys.player1]\nsixth = \"Escape\"\n",
       at + "2: keys.player1.sixth: \"Escape\" cannot be bound: Escape leaves the round"},
      {"[keys.player2]\nup = \"Up\"\n",
       at + "2: keys.player2.up: \"Up\" is bound twice: also to keys.player1.up (by default)"},
      {"[keys.player1]\nup = \"Keypad 8\"\n\n[keys.player2]\nup = \"Keypad 8\"\n",
       at + "5: keys.player2.up: \"Keypad 8\" is bound twice: also to keys.player1.up (line 2)"},
      {"[keys.player1]\nsixth = [\"Space\", \"space\"]\n",
       at + "2: keys.player1.sixth: \"Space\" is bound twice: also to keys.player1.sixth (line 2)"},
      {"[pads.pad1]\nsixth = \"dpup\"\n",
       at + "2: pads.pad1.sixth: \"dpup\" is bound twice: also to pads.pad1.up (by default)"},
      {"[pads.pad2]\nfire = \"back\"\n", at + "2: pads.pad2.fire: \"back\" cannot be bound: Back leaves the round"},
      {"[pads.pad3]\nfire = \"a\"\n", at + "1: pads.pad3: no such pad (there are pad1 and pad2)"},
      {"[pads.pad1]\nfire = \"A button\"\n",
       at + "2: pads.pad1.fire: \"A button\" is not a pad control; the names are SDL's: a, b, x, y, back, guide, "
            "start, leftstick, rightstick, leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright, misc1, "
            "paddle1, paddle2, paddle3, paddle4 and touchpad, the triggers lefttrigger and righttrigger, and a "
            "stick pushed one way: \"leftstick up\", \"leftstick down\", \"leftstick left\", \"leftstick right\", "
            "the same for rightstick"},
  };
  for (const Refusal& c : cases) {
    const std::string message = refused(c.text);
    // What follows "not a TOML file: " is the TOML parser's own wording, so the test does not
    // depend on it.
    if (c.message.ends_with(": ")) {
      EXPECT_TRUE(message.starts_with(c.message)) << message;
    } else {
      EXPECT_EQ(message, c.message);
    }
  }
}

TEST(SettingsFile, TheFirstFaultInTheFileIsTheOneTold) {
  // TOML keeps a table's keys sorted; the fault told is the one further up the file.
  EXPECT_THAT(refused("zoom = 1\nscale = 9\n"), HasSubstr(":1: zoom: no such setting"));
  EXPECT_THAT(refused("volume = 900\nfullscreen = 2\n"), HasSubstr(":1: volume: 900 is out of range"));
}

// --- finding and reading the file ------------------------------------------------------

TEST(SettingsLoad, TheFileLivesInTheDataFolderUnlessNamed) {
  // The same Options gains one setting after another, so each step shows what outranks what:
  // --config over --data-dir, that over APPDATA, and that over HOME. With none of them there is no
  // path. A data folder given by hand holds nivolt.toml directly, without a nivolt folder in
  // between.
  Options options;
  EXPECT_EQ(settings_path(options, {.appdata = std::nullopt, .home = "/h"}),
            std::filesystem::path("/h/nivolt/nivolt.toml"));
  EXPECT_EQ(settings_path(options, {.appdata = "/a", .home = "/h"}), std::filesystem::path("/a/nivolt/nivolt.toml"));
  EXPECT_EQ(settings_path(options, {}), std::nullopt);
  options.data_dir = "/d";
  EXPECT_EQ(settings_path(options, {.appdata = "/a", .home = "/h"}), std::filesystem::path("/d/nivolt.toml"));
  options.config = "/c/my.toml";
  EXPECT_EQ(settings_path(options, {}), std::filesystem::path("/c/my.toml"));
}

// The second argument says whether the user named the file. If not, a missing file is a success
// that holds no settings; if so, it is an error.
TEST(SettingsLoad, AMissingFileIsNoSettingsUnlessItWasNamed) {
  TempDir folder;
  const auto file = folder.path() / "nivolt.toml";
  const auto absent = load_settings(file, false);
  ASSERT_TRUE(absent.has_value()) << absent.error();
  EXPECT_FALSE(absent->has_value());
  const auto named = load_settings(file, true);
  ASSERT_FALSE(named.has_value());
  EXPECT_EQ(named.error(), "nivolt: " + file.string() +
                               ": no such settings file (`nivolt --config FILE --write-config` writes one with the "
                               "defaults)");

  ASSERT_TRUE(write_file(file, std::string_view("volume = 7\n")));
  const auto read = load_settings(file, false);
  // Two layers to check: the outer one says that loading did not fail, the inner one that there
  // was a file.
  ASSERT_TRUE(read.has_value() && read->has_value());
  EXPECT_EQ((*read)->volume, 7);
}

TEST(SettingsLoad, AFileThatCannotBeReadIsAnError) {
  TempDir folder;
  const auto file = folder.path() / "nivolt.toml";
  // A folder in the file's place exists but cannot be read as a file, so it must not pass for a
  // missing one even though it was not named.
  std::filesystem::create_directory(file);
  const auto read = load_settings(file, false);
  ASSERT_FALSE(read.has_value());
  EXPECT_THAT(read.error(), HasSubstr("nivolt: cannot read the settings file " + file.string() + ": "));
}

}  // namespace
}  // namespace nivolt
