/*
 * Checks how key scripts become input: a text is parsed into runs, each a set of held keys with a
 * number of ticks, and an InputCursor hands the keys out one tick at a time. Runs are never
 * unrolled, so a script may ask for counts up to the 64-bit limit. A text that does not parse
 * gives one error that names the line and the token.
 */
#include "app/input_script.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

// 18446744073709551615, the highest repeat a script may ask for. One more is refused as a bad
// repeat.
constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();

// Key state with the given bytes (0..11) held.
TickKeys held(std::initializer_list<std::size_t> bytes) {
  TickKeys keys{};
  for (const std::size_t b : bytes) keys[b] = true;
  return keys;
}

// Vantor 2's keys follow vantor 1's in the same array, so its fire key is at p2 + key_fire.
constexpr std::size_t p2 = keys_per_vantor;

TEST(ParseScript, ScriptsGiveTheirRuns) {
  struct Case {
    std::string text;
    InputRuns runs;
  };
  // Key names work in either case and have short forms. A line with no repeat lasts one tick, a
  // line with *0 leaves no run, and everything after # is ignored. With a single character before
  // the colon, 2 means vantor 2 and x means vantor 1.
  const std::vector<Case> cases = {
      {"", {}},
      {"# only a comment\n   \n\t\n", {}},
      {"right fire *26\n", {{held({key_right, key_fire}), 26}}},
      {"2:UP 2:q *10", {{held({p2 + key_up, p2 + key_fire}), 10}}},
      {"wait *0\n", {}},
      {"*5\n", {{held({}), 5}}},
      {"up\n", {{held({key_up}), 1}}},
      {"n s w e q enter return", {{held({key_up, key_down, key_left, key_right, key_fire}), 1}}},
      {"wait none . *+3", {{held({}), 3}}},
      {"*007", {{held({}), 7}}},
      {"  LEFT   # walk left\n", {{held({key_left}), 1}}},
      {"left *2 # trailing comment\n", {{held({key_left}), 2}}},
      {"1:down x:down 2:down", {{held({key_down, p2 + key_down}), 1}}},
      // A first ':' that is not the second character leaves the key with vantor 1.
      {"22:up :fire ab:left", {{held({key_up, key_fire, key_left}), 1}}},
      {"2:left\n\n2:right *3\n", {{held({p2 + key_left}), 1}, {held({p2 + key_right}), 3}}},
      {"right *18446744073709551615", {{held({key_right}), most}}},
  };
  for (const Case& c : cases) {
    const auto runs = parse_script_text(c.text);
    ASSERT_TRUE(runs) << c.text << ": " << runs.error();
    EXPECT_EQ(*runs, c.runs) << c.text;
  }
}

TEST(ParseScript, ErrorsNameTheLineAndTheToken) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"jump", "line 1: unknown key jump (up/down/left/right/fire/wait)"},
      {"up\n# note\n\nJUMP *3", "line 4: unknown key jump (up/down/left/right/fire/wait)"},
      {"2:", "line 1: unknown key  (up/down/left/right/fire/wait)"},
      {"2:1:up", "line 1: unknown key 1:up (up/down/left/right/fire/wait)"},
      {"*3 up", "line 1: unknown key *3 (up/down/left/right/fire/wait)"},
      {"jump *0", "line 1: unknown key jump (up/down/left/right/fire/wait)"},
      {"up sixth", "line 1: unknown key sixth (up/down/left/right/fire/wait)"},  // only a replay names it
      {"up *x", "line 1: bad repeat *x"},
      {"jump *X", "line 1: bad repeat *X"},
      {"*", "line 1: bad repeat *"},
      {"*+", "line 1: bad repeat *+"},
      {"*-1", "line 1: bad repeat *-1"},
      {"*++1", "line 1: bad repeat *++1"},
      {"*1e3", "line 1: bad repeat *1e3"},
      {"\r\nup *18446744073709551616", "line 2: bad repeat *18446744073709551616"},
      {"up *99999999999999999999", "line 1: bad repeat *99999999999999999999"},
  };
  for (const auto& [text, error] : cases) {
    const auto runs = parse_script_text(text);
    ASSERT_FALSE(runs) << text;
    EXPECT_EQ(runs.error(), error) << text;
  }
}

TEST(ParseScript, ARecordingsKeyLinesMayNameTheSixthKey) {
  // The same word is an unknown key unless the caller passes SixthKey::named. Its case does not
  // matter here either, and the prefix picks the vantor as for other keys.
  const auto runs = parse_script_text("right Sixth 2:sixth *3\n2:SIXTH\n", SixthKey::named);
  ASSERT_TRUE(runs) << runs.error();
  EXPECT_EQ(*runs, (InputRuns{{held({key_right, key_sixth, p2 + key_sixth}), 3}, {held({p2 + key_sixth}), 1}}));
}

TEST(ParseScript, WindowsLineEndsParseTheSame) {
  const std::string unix_text = "right fire *26\n# pause\nwait *4\n2:left\n";
  std::string windows_text;
  // Each line feed gets a carriage return before it and nothing else changes, so both texts must
  // give equal runs.
  for (const char c : unix_text) windows_text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(parse_script_text(windows_text), parse_script_text(unix_text));
  // The carriage return must not stick to the token, and the pair must count as one line end.
  EXPECT_EQ(parse_script_text("up\r\nfire bad\r\n").error(), "line 2: unknown key bad (up/down/left/right/fire/wait)");
}

TEST(ParseScript, ReadsTheFileOrNamesIt) {
  TempDir dir;
  const auto path = dir.path() / "keys.txt";
  ASSERT_TRUE(write_file(path, std::string_view("fire *2\n")));
  EXPECT_EQ(parse_script(path), (InputRuns{{held({key_fire}), 2}}));
  const auto missing = dir.path() / "none.txt";
  EXPECT_EQ(parse_script(missing).error(), missing.string() + ": No such file or directory");
}

std::optional<TickKeys> next_keys(InputCursor& cursor) {
  // The cursor returns a pointer that is null after the last tick. Copying the keys out lets the
  // tests compare by value, with nullopt for the end.
  const TickKeys* keys = cursor.next();
  return keys ? std::optional(*keys) : std::nullopt;
}

TEST(InputCursor, WalksTheRunsTickByTick) {
  // The parser drops runs of 0 ticks, but runs built by hand may hold them, so the cursor has to
  // step over one in the middle.
  const InputRuns runs = {{held({key_up}), 2}, {held({}), 0}, {held({p2 + key_fire}), 1}};
  InputCursor cursor{runs};
  EXPECT_EQ(next_keys(cursor), held({key_up}));
  EXPECT_EQ(next_keys(cursor), held({key_up}));
  EXPECT_EQ(next_keys(cursor), held({p2 + key_fire})) << "an empty run is skipped";
  EXPECT_EQ(next_keys(cursor), std::nullopt);
  // Asking again after the end must go on giving nothing.
  EXPECT_EQ(next_keys(cursor), std::nullopt);
}

// A line may ask for more ticks than could ever be stored one by one.
TEST(InputCursor, HugeCountsStayRuns) {
  const auto runs = parse_script_text("right *18446744073709551615\nleft *18446744073709551615\n");
  ASSERT_TRUE(runs);
  ASSERT_EQ(runs->size(), 2u);
  // Two full counts would wrap to 18446744073709551614, a believable but wrong total.
  EXPECT_EQ(total_ticks(*runs), most) << "the total saturates instead of wrapping";
  InputCursor cursor{*runs};
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(next_keys(cursor), held({key_right}));
}

TEST(NoInput, GivesTicksWithNoKeyHeld) {
  EXPECT_TRUE(no_input(0).empty());
  // 4,000,000,000 fits in 32 bits, but 240 times as much does not, so the product has to be made
  // in 64 bits.
  const InputRuns idle = no_input(ticks_in_frames(4'000'000'000u, 240));
  EXPECT_EQ(total_ticks(idle), 960'000'000'000u) << "frames times ticks per frame must not wrap at 32 bits";
  InputCursor cursor{idle};
  EXPECT_EQ(next_keys(cursor), TickKeys{});
}

}  // namespace
}  // namespace nivolt
