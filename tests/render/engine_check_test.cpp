/*
 * Checks the comparison of engine-drawn player views with the strip buffer of a 65536-byte
 * data-segment dump, from single byte differences up to the printed report. The small helpers are
 * tested on hand-made strips and passes, the whole check on dump files written through DumpFolder.
 * The main dumps come from a played two-player round, some with one player's composed view put in
 * the buffer, while run_dump_check is handed a freshly set up round. Its report can therefore
 * agree with the played round only if the check takes that round from the dump.
 */
#include "render/engine_check.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/dump_check.hpp"
#include "originals/segment_layout.hpp"
#include "render/round_view.hpp"
#include "test_support/dump_fixture.hpp"
#include "test_support/full_match.hpp"

namespace nivolt {
namespace {

using test::DumpFolder;
using test::fresh_sandbox_round;
using test::played_sandbox_round;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Both buffers start as 0x11, so exactly the bytes set to 0x22 may be reported. Index j is row j /
// 44, column j % 44: 44 * 3 + 5 = 137 gives row 3, column 5. In the last case the left bound has
// to move after the first difference, since row 2 starts at column 20 and row 9 at column 4.
TEST(CompareWithDump, BoxHoldsEveryDifferingByte) {
  struct Case {
    const char* name;
    // Listed in ascending order, because difference.positions is compared with this list element
    // by element.
    std::vector<std::size_t> changed;  // strip byte indexes
    std::string box;
  };
  const std::vector<Case> cases = {
      {"identical", {}, "none"},
      {"one byte", {44 * 3 + 5}, "rows 3..3 cols 5..5"},
      {"first and last", {0, strip_bytes - 1}, "rows 0..57 cols 0..43"},
      {"columns widen on a later row", {44 * 2 + 20, 44 * 9 + 4, 44 * 9 + 30}, "rows 2..9 cols 4..30"},
  };
  for (const Case& c : cases) {
    Bytes dump(0x10000, 0x11);
    Strip strip;
    strip.fill(0x11);
    for (const std::size_t j : c.changed) strip[j] = 0x22;
    const StripDifference difference = compare_with_dump(strip, dump);
    EXPECT_EQ(difference.positions, c.changed) << c.name;
    EXPECT_EQ(box_text(difference.box), c.box) << c.name;
  }
}

// The fields of a pass are given in the order they are printed. The plate value is written in
// decimal, so 0x600 appears as 1536, and no separator follows the last pass.
TEST(PassesText, WritesEachPassAndJoinsThem) {
  const std::vector<PlatePass> passes = {{28, 4, 0x600, 8, 0, 18}, {30, 6, 0x1200, 0, 18, 26}};
  EXPECT_EQ(passes_text(passes), "cell@28 lvl4 plate1536 cx8 dx0 w18; cell@30 lvl6 plate4608 cx0 dx18 w26");
  EXPECT_EQ(passes_text({}), "");
}

// A played round's image with the view of `player` in the game's strip buffer.
Bytes dump_showing(const RoundState& played, std::size_t player) {
  // The view goes in after the image is made, since it replaces what the image holds in the strip
  // buffer.
  Bytes dump = segment_image(played);
  test::put_strip(dump, compose_view(played, player, false));
  return dump;
}

// One reported difference: row and column in the strip, then the engine's byte and the dump's, as
// in [1,6] 0x1b!=0xe4.
const std::string entry = R"(\[[0-9]+,[0-9]+\] 0x[0-9a-f][0-9a-f]!=0x[0-9a-f][0-9a-f])";

// The buffer holds one view at a time, so one player must match and the other must not. Player 1
// is reported first, so player 2's line moves from index 2 to index 5 when the details belong to
// player 1.
TEST(DumpCheck, ViewDrawnAsTheDumpShowsItIsExact) {
  const RoundState played = played_sandbox_round(2, 400);
  DumpFolder folder;
  for (std::size_t player = 0; player < 2; ++player) {
    const std::filesystem::path path = folder.write_dump(dump_showing(played, player));
    // Each pass gets a new state, so nothing loaded by the previous check can make this one match.
    RoundState state = fresh_sandbox_round(2);
    const auto lines = run_dump_check(state, {path, true, true, std::nullopt});
    ASSERT_TRUE(lines) << lines.error();
    ASSERT_EQ(lines->size(), 6u);
    EXPECT_EQ((*lines)[0], fmt::format("engine check vs {} (band {} map_x {}, blocks lifted from the dump)",
                                       path.string(), played.vantors[0].screen, played.vantors[0].map_x));
    // The differing player's line is followed by three more.
    const std::size_t exact = player == 0 ? 1 : 5;
    const std::size_t other = player == 0 ? 2 : 1;
    EXPECT_EQ((*lines)[exact], fmt::format("  player {}: 0 of 2552 strip bytes differ; box=none  EXACT", player + 1));
    // 2 - player is the number of the player whose view is not in the buffer: 2 when player is 0,
    // 1 when it is 1. The count has to begin with 1 to 9, so a count of 0 does not pass.
    EXPECT_THAT((*lines)[other],
                test::FullyMatches(
                    fmt::format(R"(  player {}: [1-9][0-9]* of 2552 strip bytes differ; box=rows [0-9]+\.\.[0-9]+ )"
                                R"(cols [0-9]+\.\.[0-9]+)",
                                2 - player)));
  }
}

// Six lines with player 2 at index 2 also mean that player 1 got no details, so that view is exact
// even with the engine's own blocks.
TEST(DumpCheck, DifferingViewIsExplained) {
  const RoundState played = played_sandbox_round(2, 400);
  DumpFolder folder;
  const Bytes dump = dump_showing(played, 0);
  RoundState state = fresh_sandbox_round(2);
  const auto lines = run_dump_check(state, {folder.write_dump(dump), false, true, std::nullopt});
  ASSERT_TRUE(lines) << lines.error();
  ASSERT_EQ(lines->size(), 6u);
  EXPECT_THAT((*lines)[0], HasSubstr("blocks engine's own (empty))"));
  EXPECT_THAT((*lines)[2], StartsWith("  player 2: "));
  EXPECT_THAT((*lines)[3], StartsWith("    engine passes: [cell@"));
  const VantorState& v = played.vantors[1];
  // The doubled braces leave fmt::format as the pattern's {4}, for four hex digits, while the
  // single ones take the position from the played round.
  EXPECT_THAT((*lines)[4], test::FullyMatches(fmt::format(
                               R"(    engine pose: set=[0-9]+ dir=[0-9]+ frame=[0-9]+ extra=748 mirror=(true|false) )"
                               R"(row_shift=false raised=false state=[0-9]+ clip=[0-9]+ -> body 0x[0-9a-f]{{4}} )"
                               R"(legs 0x[0-9a-f]{{4}}; vantor x={} y={} map_x={})",
                               to_units(v.x), to_units(v.y), v.map_x)));
  EXPECT_THAT((*lines)[5], test::FullyMatches("    first differences: " + entry + "( " + entry + "){5}"));
  // The first entry names the first byte where player 2's view and the buffer part.
  const Strip ours = compose_view(state, 1, false);
  // The view is composed from the state after the check has run on it, so it is the round the
  // report describes. The scan relies on a difference being there: the buffer shows player 1's
  // view. A stop at j = 50 would be entry [1,6].
  std::size_t j = 0;
  while (ours[j] == dump[ds::strip_buffer.offset + j]) ++j;
  EXPECT_THAT((*lines)[5], StartsWith(fmt::format("    first differences: [{},{}] {:#04x}!={:#04x}", j / 44, j % 44,
                                                  ours[j], dump[ds::strip_buffer.offset + j])));
}

TEST(DumpCheck, WithoutAnArtSegmentThePassListIsEmpty) {
  // The executable is cut to its first 0x12160 bytes. A round can still be set up from it, but
  // there are no passes to list.
  const Bytes short_exe(sandbox_exe().begin(), sandbox_exe().begin() + 0x12160);
  auto state = set_up_round(short_exe, test::dump_setup(2));
  ASSERT_TRUE(state) << state.error();
  Bytes dump = segment_image(*state);
  // No byte of the composed view equals 0x55 here, so all 58 x 44 = 2552 bytes differ and the box
  // spans the whole strip.
  std::fill_n(dump.begin() + ds::strip_buffer.offset, strip_bytes, 0x55);
  DumpFolder folder;
  const auto lines = run_dump_check(*state, {folder.write_dump(dump), false, true, std::nullopt});
  ASSERT_TRUE(lines) << lines.error();
  EXPECT_EQ((*lines)[1], "  player 1: 2552 of 2552 strip bytes differ; box=rows 0..57 cols 0..43");
  EXPECT_EQ((*lines)[2], "    engine passes: []");
}

// With the last flag false, the line naming the file is the only output. Player 1's view comes
// first in the file, and both must equal the played round's views although the state began fresh.
TEST(DumpCheck, StripOutWritesBothViews) {
  const RoundState played = played_sandbox_round(2, 400);
  DumpFolder folder;
  const std::filesystem::path out = folder.dir.path() / "strips.bin";
  RoundState state = fresh_sandbox_round(2);
  const auto lines = run_dump_check(state, {folder.write_dump(segment_image(played)), true, false, out});
  ASSERT_TRUE(lines) << lines.error();
  EXPECT_EQ(*lines, std::vector<std::string>{fmt::format("wrote {} (2 x 2552 strip bytes)", out.string())});
  const auto written = read_file(out);
  ASSERT_TRUE(written);
  ASSERT_EQ(written->size(), 5104u);
  const Strip first = compose_view(played, 0, false);
  const Strip second = compose_view(played, 1, false);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), written->begin()));
  EXPECT_TRUE(std::equal(second.begin(), second.end(), written->begin() + 2552));
}

// The second dump has its full size, so the failure can only come from the output path, whose
// folder was never made.
TEST(DumpCheck, FailuresEndTheCheckWithTheirText) {
  DumpFolder folder;
  RoundState state = fresh_sandbox_round(2);
  const auto short_dump = run_dump_check(state, {folder.write_dump(Bytes(65535, 0)), false, true, std::nullopt});
  ASSERT_FALSE(short_dump);
  EXPECT_EQ(short_dump.error(), "a data-segment dump must be 65536 bytes, this is 65535");

  const std::filesystem::path out = folder.dir.path() / "missing" / "strips.bin";
  const auto unwritable =
      run_dump_check(state, {folder.write_dump(segment_image(fresh_sandbox_round(2))), false, true, out});
  ASSERT_FALSE(unwritable);
  EXPECT_EQ(unwritable.error(), out.string() + ": No such file or directory");
}

}  // namespace
}  // namespace nivolt
