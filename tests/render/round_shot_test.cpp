/*
 * Compares the report, picture and JSON that round_shot makes from a memory dump with results
 * built here from the same drawing functions. Most tests start from a dump of a played sandbox
 * round, overwrite chosen words or the stored strip, and run the request through shot_lines. A
 * check yields one line about the executable and then five lines a view, so the second player's
 * lines start at index 6. A shot or JSON request writes a file instead, and a failure gives an
 * error in place of lines.
 */
#include "render/round_shot.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "originals/segments.hpp"
#include "render/bmp.hpp"
#include "render/round_view.hpp"
#include "render/surround.hpp"
#include "render/vantor_draw.hpp"
#include "test_support/dump_fixture.hpp"
#include "test_support/full_match.hpp"

namespace nivolt {
namespace {

using test::DumpFolder;

// The dumped segment of a round under way, vantor 0 facing its own view.
Bytes round_dump() { return segment_image(test::played_sandbox_round(2, 400)); }

// Passing {} draws both layers, {false, false} leaves the bare plates, and {false, true} adds just
// the vantor to them.
struct Layers {
  bool objects = true;
  bool vantors = true;
};

// Player a's view as the shot draws it: plates, objects, then its own vantor.
Strip layered_view(ByteView dump, std::size_t player, Layers layers) {
  const Bytes art = art_segment(sandbox_exe())->bytes;
  Strip strip = draw_plates(art, dump, player).strip;
  if (layers.objects) draw_objects(strip, dump, player);
  // The vantor goes on last so that it covers the objects. The player number is passed both as
  // view and as vantor, so a visitor is not drawn into this strip.
  if (layers.vantors) draw_vantor(strip, sandbox_exe(), dump, player, player);
  return strip;
}

RoundShotRequest check_request() {
  RoundShotRequest request;
  request.check = true;
  return request;
}

std::vector<std::string> shot_lines(const RoundShotRequest& request, ByteView dump, ByteView exe = sandbox_exe()) {
  const auto lines = round_shot(request, exe, dump);
  // A failed request is recorded but does not stop the test, and the caller then gets an empty
  // list. Callers therefore assert the number of lines before they index into it.
  EXPECT_TRUE(lines) << lines.error();
  return lines ? *lines : std::vector<std::string>{};
}

TEST(RoundShot, ViewMatchingTheDumpsStripHasNoMismatch) {
  Bytes dump = round_dump();
  const Strip layered = layered_view(dump, 0, {});
  // The strip is composed from the dump first and then stored in it, so the check has to find its
  // own drawing there and report no difference.
  test::put_strip(dump, layered);
  const std::vector<std::string> lines = shot_lines(check_request(), dump);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], fmt::format("exe={} bytes  art_segment@file 0x12160 ({} of 65536 bytes ship in the image)",
                                  sandbox_exe().size(), std::min<std::size_t>(65536, sandbox_exe().size() - 0x12160)));
  const Bytes art = art_segment(sandbox_exe())->bytes;
  const PlatesResult plates = draw_plates(art, dump, 0);
  EXPECT_EQ(lines[1], fmt::format("player 1 map_x={} band={} blank=false passes=[{}]", read_u16(dump, 0x24A6).value(),
                                  read_u16(dump, 0x329F).value(), passes_text(plates.passes)));
  // The vantor's own bytes are all the plates-only strip misses.
  const std::size_t vantor_bytes = compare_with_dump(plates.strip, dump).positions.size();
  // With nothing drawn over the plates, the mismatch count below would be zero and prove nothing.
  ASSERT_GT(vantor_bytes, 0u);
  // 2552 bytes are 58 rows of 44 bytes. No byte differs once the layers are on, so there is no box
  // of differences to print.
  EXPECT_EQ(lines[2], fmt::format("  strip 2552 bytes: plates-only mismatch {} bytes; with layers 0 bytes; box=none",
                                  vantor_bytes));
  // Rows and columns may be negative, because the vantor box is not cut to the view.
  EXPECT_THAT(lines[3],
              test::FullyMatches(R"(  outside the vantor box \(rows -?[0-9]+\.\.-?[0-9]+ cols -?[0-9]+\.\.-?[0-9]+\): )"
                                 R"(0 bytes; inside: 0)"));
  EXPECT_THAT(lines[4],
              test::FullyMatches(R"(  layers: objects=true \([0-9]+ drawn\) vantors=true \(body 0x[0-9a-f]{4} )"
                                 R"(legs 0x[0-9a-f]{4}\); pose_dir=[0-9]+)"));
  const PoseParams pose = pose_params(dump, 0);
  const SpriteOffsets offsets = sprite_offsets(pose, dump);
  EXPECT_EQ(lines[5],
            fmt::format("  pose params: set={} dir={} frame={} extra={} mirror={} -> body {:#06x} legs {:#06x}",
                        pose.set, pose.dir, pose.frame, pose.extra, pose.mirror, *offsets.body, *offsets.legs));
}

TEST(RoundShot, VantorBoxHoldsEveryByteTheVantorChanged) {
  Bytes dump = round_dump();
  // Only plates are stored, so the bytes the vantor changes are exactly those that differ once it
  // is drawn. Objects are switched off in the request below, as they would add differences of
  // their own.
  test::put_strip(dump, layered_view(dump, 0, {false, false}));
  RoundShotRequest request = check_request();
  request.objects = false;
  const std::vector<std::string> lines = shot_lines(request, dump);
  ASSERT_EQ(lines.size(), 6u);
  const std::size_t drawn = compare_with_dump(layered_view(dump, 0, {false, true}), dump).positions.size();
  ASSERT_GT(drawn, 0u);
  EXPECT_THAT(lines[2], test::FullyMatches(fmt::format(
                            R"(.*plates-only mismatch 0 bytes; with layers {} bytes; box=rows .*)", drawn)));
  const PoseParams pose = pose_params(dump, 0);
  const std::uint16_t body = *sprite_offsets(pose, dump).body;
  // A sprite starts with its height in rows, found at the bank's base plus the body offset. The
  // vantor's x is then taken relative to the view's left edge, the word at 0x24A6.
  const int height = sandbox_exe()[*bank_base(pose.bank) + body];
  const int x = pose.x - read_u16(dump, 0x24A6).value();
  // The box is eight bytes wide and reaches nine rows above the body's height. With pose.y 50 and
  // a height of 20 it spans rows 21 to 49. Every drawn byte must be counted inside it.
  EXPECT_EQ(lines[3], fmt::format("  outside the vantor box (rows {}..{} cols {}..{}): 0 bytes; inside: {}",
                                  pose.y - height - 9, pose.y - 1, x, x + 7, drawn));
  EXPECT_THAT(lines[4], test::FullyMatches(R"(  layers: objects=false \(0 drawn\) vantors=true \(body .*)"));
}

TEST(RoundShot, BlankPlayerIsSkippedButBoxedInTheOtherPlayersView) {
  Bytes dump = round_dump();
  write_u16(dump, 0x2F80, 1);  // player 2 is a visitor in player 1's view
  write_u16(dump, 0x24A6, 40);
  write_u16(dump, 0x24A8, 100);
  // Vantor 1 stands at 60. In player 1's view, which starts at 40, that is column 20, hence the
  // box's columns 20..27. Measured from player 2's own edge at 100 it would be -40.
  write_u16(dump, 0x329D, 60);
  RoundShotRequest request = check_request();
  request.views = 2;
  const std::vector<std::string> lines = shot_lines(request, dump);
  ASSERT_EQ(lines.size(), 11u);
  // A blank player's plates start at cell 120, whatever its map_x.
  EXPECT_THAT(lines[6], test::FullyMatches(R"(player 2 map_x=100 band=[0-9]+ blank=true passes=\[cell@120 .*)"));
  EXPECT_THAT(lines[8],
              test::FullyMatches(R"(  outside the vantor box \(rows -?[0-9]+\.\.[0-9]+ cols 20\.\.27\): .*)"));
  EXPECT_THAT(lines[9],
              test::FullyMatches(R"(  layers: objects=true \(0 drawn\) vantors=true \(skipped\); pose_dir=[0-9]+)"));
  EXPECT_THAT(lines[10], test::FullyMatches(R"(  pose params: set=.* -> body 0x[0-9a-f]{4} legs 0x[0-9a-f]{4})"));
}

TEST(RoundShot, VantorsLayerOffIsSaidSo) {
  RoundShotRequest request = check_request();
  // A layer turned off by the request reads "off", whereas a vantor left out because its player is
  // blank reads "skipped" in the test above.
  request.vantors = false;
  const std::vector<std::string> lines = shot_lines(request, round_dump());
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_THAT(lines[4],
              test::FullyMatches(R"(  layers: objects=true \([0-9]+ drawn\) vantors=false \(off\); pose_dir=[0-9]+)"));
}

TEST(RoundShot, ShotHoldsOnlyTheSurroundAndTheViews) {
  DumpFolder folder;
  const Bytes dump = round_dump();
  const auto surround = surround_from_picture(sandbox::make_play_screen());
  ASSERT_TRUE(surround);
  for (const int views : {1, 2}) {
    RoundShotRequest request;
    request.shot = folder.dir.path() / fmt::format("shot{}.bmp", views);
    request.views = views;
    request.surround = surround;
    EXPECT_EQ(shot_lines(request, dump), std::vector<std::string>{fmt::format("wrote {}", request.shot->string())});

    // The expected picture starts as the surround, and the unpacked views are then copied over it.
    // Player 0's first pixel goes to row 10, column 80, and player 1's window starts 108 rows
    // lower, at row 118.
    Frame expected = surround_frame(surround);
    for (int player = 0; player < views; ++player) {
      const StripPixels pixels = unpack_strip(layered_view(dump, static_cast<std::size_t>(player), {}));
      for (std::size_t row = 0; row < strip_rows; ++row) {
        std::ranges::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * strip_width), strip_width,
                            expected.begin() + static_cast<std::ptrdiff_t>((10 + 108 * player + row) * 320 + 80));
      }
    }
    if (views == 1) {
      EXPECT_EQ(expected[(118 + 30) * 320 + 150], 1);  // the lower window keeps its fill
    }
    EXPECT_EQ(read_file(*request.shot).value(), build_bmp(expected, palette_1)) << views;
  }
}

TEST(RoundShot, WithoutAPlayScreenTheViewsSitOnBlack) {
  DumpFolder folder;
  RoundShotRequest request;
  request.shot = folder.dir.path() / "shot.bmp";
  // The request leaves the surround unset; the upper view ends at row 67, far above the bottom row
  // that is looked at.
  shot_lines(request, round_dump());
  const Bytes bmp = read_file(*request.shot).value();
  // The bottom row of the picture comes first in the file: all black.
  EXPECT_TRUE(std::all_of(bmp.begin() + 54, bmp.begin() + 54 + 960, [](std::uint8_t b) { return b == 0; }));
}

TEST(RoundShot, JsonLineSummarisesVantor0) {
  DumpFolder folder;
  Bytes dump = round_dump();
  // These words feed, in order, the band and screen_id, map_x, the vantor's x and y, its pose, its
  // mirror flag and the blank flag.
  const std::vector<std::pair<std::size_t, std::uint16_t>> words = {
      {0x329F, 4}, {0x24A6, 40}, {0x329B, 33}, {0x3297, 44}, {0x2F0C, 2}, {0x2F14, 1}, {0x2F7E, 0}};
  for (const auto& [offset, value] : words) write_u16(dump, offset, value);
  // Thirteen level words are written but twelve are reported, so 112 must not turn up in the JSON.
  for (std::uint16_t n = 0; n < 13; ++n) write_u16(dump, 0x24BE + 2 * n, static_cast<std::uint16_t>(100 + n));
  RoundShotRequest request;
  request.json = folder.dir.path() / "state.json";
  // A request for JSON alone gives no lines, not even a note that the file was written.
  EXPECT_TRUE(shot_lines(request, dump).empty());
  const Bytes written = read_file(*request.json).value();
  EXPECT_EQ(std::string(written.begin(), written.end()),
            std::string("{\"frame\":0,\"scene\":\"round\",\"screen_id\":4,\"map_x\":40,\"band\":4,\"levels\":[100,101,"
                        "102,103,104,105,106,107,108,109,110,111],\"vantor\":{\"x\":33,\"y\":44,\"pose\":2,\"mirror\":"
                        "true},\"blank\":false}\n"));
}

TEST(RoundShot, FailuresReplaceEveryLine) {
  TempDir folder;
  const Bytes dump = round_dump();
  const std::filesystem::path nowhere = folder.path() / "missing" / "out";
  // Cut at 0x12160, which is 74080 bytes, the executable ends just where the art segment would
  // begin.
  const Bytes short_exe(sandbox_exe().begin(), sandbox_exe().begin() + 0x12160);

  struct Case {
    const char* name;
    RoundShotRequest request;
    ByteView exe;
    std::string error;
  };
  std::vector<Case> cases;
  cases.push_back({"no art segment", check_request(), short_exe,
                   "vantor.exe is 74080 bytes, too short for the art segment at 0x12160"});
  // The check itself would succeed here, so its lines must be dropped when the file cannot be
  // written.
  RoundShotRequest request = check_request();
  request.shot = nowhere;
  cases.push_back({"shot not written", request, sandbox_exe(), nowhere.string() + ": No such file or directory"});
  request = check_request();
  request.json = nowhere;
  cases.push_back({"json not written", request, sandbox_exe(), nowhere.string() + ": No such file or directory"});

  for (const Case& c : cases) {
    const auto result = round_shot(c.request, c.exe, dump);
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error(), c.error) << c.name;
  }
}

TEST(RoundShot, LongerDumpAndShortExecutableAreAccepted) {
  Bytes exe = sandbox_exe();
  // One hundred bytes of art are enough to go on, while the cut exactly at 0x12160 above is an
  // error. The dump is also longer than the 65536 bytes of a segment.
  exe.resize(0x12160 + 100);
  Bytes dump = round_dump();
  dump.resize(70000, 0xEE);
  const std::vector<std::string> lines = shot_lines(check_request(), dump, exe);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], fmt::format("exe={} bytes  art_segment@file 0x12160 (100 of 65536 bytes ship in the image)",
                                  0x12160 + 100));
}

}  // namespace
}  // namespace nivolt
