/*
 * Checks the generated game first as bytes in memory, then as files on disk. Most tests share one
 * build, made by game() and looked up by name through file(), and read numbers from it with
 * word(), whose offsets count from the start of whatever view it is given. The demo is also played
 * through the engine to see how its round ends. The last tests write into a TempDir, either by
 * calling write_game or by running the sandbox program and judging its exit status and the files
 * it leaves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "engine/round.hpp"
#include "frontend/demo_stream.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/run_program.hpp"
#include "test_support/temp_dir.hpp"
#include "util/bytes.hpp"
#include "util/files.hpp"
#include "util/utf8_path.hpp"

namespace nivolt::sandbox {
namespace {

// Built on the first call and kept until the run ends, so the references handed out by file() stay
// valid across tests.
const std::vector<GameFile>& game() {
  static const std::vector<GameFile> files = make_game();
  return files;
}

const Bytes& file(std::string_view name) {
  for (const GameFile& f : game()) {
    if (f.name == name) return f.bytes;
  }
  // A misspelt name fails the calling test here, since there is no file to return a reference to.
  throw std::logic_error("no such file");
}

// A read that yields no value becomes 0xDEAD, which breaks the expectations below: it equals no
// expected word, exceeds the slot limit and has unused key bits set.
std::uint16_t word(ByteView bytes, std::size_t offset) { return read_u16(bytes, offset).value_or(0xDEAD); }

// Pixel (x, y) of a 320 x 200 CGA screen stored interlaced.
int screen_pixel(ByteView screen, int x, int y) {
  // Even rows fill the first 8,192 bytes and odd rows the next, 80 bytes a row, with the leftmost
  // pixel in a byte's top two bits. Pixel (81, 11) is in byte 8192 + 5 * 80 + 20 = 8612, shifted
  // right by 4.
  const std::size_t at = static_cast<std::size_t>((y % 2) * 8192 + (y / 2) * 80 + x / 4);
  return (screen[at] >> (6 - 2 * (x % 4))) & 3;
}

TEST(SandboxFiles, NineFilesInTheReleaseOrderWithTheirSizesAndHeaders) {
  const std::vector<std::string> names = {"vantor.exe", "vantortitl.exe", "TITLE.DAT", "TRAP.PIC", "QUOR.PIC",
                                          "DEMO.DAT",   "TEXT1.DAT",      "TEXT2.DAT", "TEXT3.DAT"};
  ASSERT_EQ(game().size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(game()[i].name, names[i]);

  const Bytes& exe = file("vantor.exe");
  EXPECT_GE(exe.size(), 110'000u);
  // The art segment starts at file offset 74,080, and 74,080 + 65,535 = 139,615.
  EXPECT_LE(exe.size(), 139'615u) << "the art segment must end before its last byte";
  EXPECT_EQ(exe[0], 'M');
  EXPECT_EQ(exe[1], 'Z');

  const Bytes& intro = file("vantortitl.exe");
  // The 512 header bytes plus the 40,208 data bytes that the intro table test reads.
  EXPECT_GE(intro.size(), 40'720u);
  EXPECT_EQ(intro[0], 'M');
  EXPECT_EQ(intro[1], 'Z');
  // A paragraph is 16 bytes, so the data starts at 32 * 16 = 512, where the intro table test cuts
  // the file.
  EXPECT_EQ(word(intro, 8), 32) << "header paragraphs";

  EXPECT_EQ(file("TITLE.DAT").size(), 16'000u);
  EXPECT_EQ(file("QUOR.PIC").size(), 16'000u);
  EXPECT_EQ(file("TRAP.PIC").size(), 16'384u);
  for (const char* text : {"TEXT1.DAT", "TEXT2.DAT", "TEXT3.DAT"}) {
    const Bytes& page = file(text);
    ASSERT_EQ(page.size(), 4'322u) << text;
    EXPECT_EQ(page[0], '6') << text;
    EXPECT_EQ(page[1], 'P') << text;
  }
  EXPECT_NE(file("TEXT1.DAT"), file("TEXT2.DAT"));
}

TEST(SandboxFiles, TheSameCallGivesTheSameBytes) {
  // Calls make_game directly, because game() would only hand back the copy it is compared with.
  const std::vector<GameFile> again = make_game();
  ASSERT_EQ(again.size(), game().size());
  for (std::size_t i = 0; i < again.size(); ++i) EXPECT_TRUE(again[i].bytes == game()[i].bytes) << again[i].name;
}

TEST(SandboxFiles, SegmentsAreTheFilesWindows) {
  const Bytes& exe = file("vantor.exe");
  const Bytes data = make_data_segment();
  ASSERT_EQ(data.size(), 65'536u);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), exe.begin() + 1'024));
  const Bytes art = make_art_segment();
  ASSERT_EQ(art.size(), 65'536u);
  // The file may stop before the segment does, and the bytes it leaves out must be zero. An exe of
  // 110,000 bytes would hold 35,920 of them and leave 29,616 zeros.
  const std::size_t shipped = exe.size() - 74'080;
  EXPECT_TRUE(std::equal(art.begin(), art.begin() + static_cast<std::ptrdiff_t>(shipped), exe.begin() + 74'080));
  EXPECT_TRUE(
      std::all_of(art.begin() + static_cast<std::ptrdiff_t>(shipped), art.end(), [](auto b) { return b == 0; }));
}

TEST(SandboxFiles, DemoStreamIsAFewMinutesOfPlausibleKeys) {
  const Bytes& demo = file("DEMO.DAT");
  ASSERT_EQ(demo.size() % 2, 0u);
  const std::size_t frames = demo.size() / 2;
  EXPECT_GE(frames, 200u);
  EXPECT_LE(frames, 2'000u);
  std::size_t moving[2] = {0, 0}, firing[2] = {0, 0};
  for (std::size_t f = 0; f < frames; ++f) {
    const std::uint16_t keys = word(demo, 2 * f);
    EXPECT_EQ(keys & 0xC0C0, 0) << "unused bits at frame " << f;
    for (int v = 0; v < 2; ++v) {
      // The low byte holds vantor 1's keys and the high byte vantor 2's. For vantor 1 the other's
      // bits stay in the value, but the masks reach only the low five. Keys 0x1204 give 0x04 for
      // the first and 0x12, a move while firing, for the second.
      const int own = keys >> (8 * v);
      EXPECT_FALSE((own & 0x0A) == 0x0A) << "left and right at once, frame " << f;
      EXPECT_FALSE((own & 0x05) == 0x05) << "up and down at once, frame " << f;
      moving[v] += (own & 0x0F) != 0;
      firing[v] += (own & 0x10) != 0;
    }
  }
  for (int v = 0; v < 2; ++v) {
    EXPECT_GT(moving[v], frames / 2) << "vantor " << v + 1 << " mostly walks";
    EXPECT_GT(firing[v], 0u) << "vantor " << v + 1 << " searches now and then";
  }
}

// The attract demo shows a whole round: played back under the demo's set-up, whatever the run's
// seed, vantor 1 collects the parts and rides the rocket out.
TEST(SandboxFiles, TheDemoIsARoundWonByALaunch) {
  const DemoStream stream = demo_stream_from_bytes(file("DEMO.DAT"));
  for (const std::uint32_t seed : {0u, 7u, 12345u}) {
    RoundSetup run;
    run.seed = seed;
    auto made = set_up_round(sandbox::make_vantor_exe(), demo_setup(run, stream));
    ASSERT_TRUE(made) << made.error();
    // Each tick gets empty keys, so the moves have to come from the demo set-up. The frame limit
    // ends a round that outlasts its stream, which then fails on its end reason.
    RoundState& state = *made;
    while (state.phase == Phase::playing && state.game_frame <= stream.size()) tick(state, TickKeys{});
    EXPECT_EQ(state.end_reason, EndReason::launch) << "seed " << seed << ", frame " << state.game_frame;
    EXPECT_TRUE(state.vantors[0].launched) << "seed " << seed;
  }
}

TEST(SandboxFiles, PlayScreenFramesTheTwoViewWindows) {
  const Bytes& screen = file("TRAP.PIC");
  for (const int top : {10, 118}) {
    // Each window is 176 x 58 pixels of colour 1. The assertion stops at the first wrong pixel
    // instead of reporting up to 10,208 of them.
    for (int y = top; y < top + 58; ++y) {
      for (int x = 80; x < 256; ++x) ASSERT_EQ(screen_pixel(screen, x, y), 1) << x << "," << y;
    }
    for (int x = 79; x <= 256; ++x) {
      EXPECT_NE(screen_pixel(screen, x, top - 1), 1) << "frame above, x " << x;
      EXPECT_NE(screen_pixel(screen, x, top + 58), 1) << "frame below, x " << x;
    }
    for (int y = top; y < top + 58; ++y) {
      EXPECT_NE(screen_pixel(screen, 79, y), 1) << "frame left, y " << y;
      EXPECT_NE(screen_pixel(screen, 256, y), 1) << "frame right, y " << y;
    }
  }
}

TEST(SandboxFiles, IntroExecutableTablesPointWhereTheIntroLooks) {
  const Bytes& intro = file("vantortitl.exe");
  const ByteView data = ByteView(intro).subspan(512);
  ASSERT_GE(data.size(), 40'208u);
  const std::array<std::uint16_t, 3> scripts = {0x9C96, 0x9C9F, 0x9CA9};
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    EXPECT_EQ(word(data, 0x9CD0 + 2 * i), scripts[i]);
    const auto end = std::find(data.begin() + scripts[i], data.begin() + 40'208, 0);
    EXPECT_NE(end, data.begin() + 40'208) << "script " << i << " has no 0 byte";
  }
  for (std::size_t i = 0; i < 10; ++i) {
    // A slot may start at 40,196 at the latest, 12 bytes before the end of the data checked here.
    const std::uint16_t slot = word(data, 0x9C6E + 2 * i);
    EXPECT_LE(slot, 40'196) << "slot " << i;
    EXPECT_EQ(word(data, slot), 0) << "slot " << i << " starts empty";
  }
}

TEST(SandboxFiles, WritesTheGameIntoANewFolder) {
  TempDir dir;
  // Neither "a" nor "game" exists yet, so write_game has to create the parent folder as well.
  const auto folder = dir.path() / "a" / "game";
  ASSERT_TRUE(write_game(folder));
  for (const GameFile& f : game()) EXPECT_EQ(read_file(folder / f.name), f.bytes) << f.name;
}

TEST(SandboxFiles, CommandWritesTheFolderAndRefusesAMissingArgument) {
  TempDir dir;
  const auto folder = dir.path() / "out";
  const std::string program = NIVOLT_SANDBOX_BINARY;
  ASSERT_EQ(run_program(program, {path_text(folder)}).status, 0);
  EXPECT_EQ(read_file(folder / "vantor.exe"), file("vantor.exe"));
  EXPECT_EQ(read_file(folder / "TEXT3.DAT"), file("TEXT3.DAT"));
  // A crash cannot pass for a refusal, since run_program reports an abnormal end as -1.
  EXPECT_EQ(run_program(program, {}).status, 2);
}

// How many pixels of a 24-bit BMP have the colour, given as stored: blue, green, red.
std::size_t pixels_of(ByteView bmp, std::array<std::uint8_t, 3> colour) {
  // The pixels start after 54 header bytes. A row of 320 takes 960 bytes, a multiple of four, so
  // there is no padding to skip, and the whole file is 54 + 960 * 200 = 192,054 bytes.
  std::size_t count = 0;
  for (std::size_t at = 54; at + 3 <= bmp.size(); at += 3) {
    count += bmp[at] == colour[0] && bmp[at + 1] == colour[1] && bmp[at + 2] == colour[2];
  }
  return count;
}

TEST(SandboxFiles, PicturesCommandWritesThreeBitmapsInTheirPalettes) {
  TempDir dir;
  const auto folder = dir.path() / "pictures";
  const std::string program = NIVOLT_SANDBOX_BINARY;
  ASSERT_EQ(run_program(program, {"--pictures", path_text(folder)}).status, 0);
  for (const char* name : {"play-screen.bmp", "title.bmp", "card.bmp"}) {
    const auto bmp = read_file(folder / name);
    ASSERT_TRUE(bmp) << bmp.error();
    EXPECT_EQ(bmp->size(), 192'054u) << name;
  }
  // The card is the one picture in palette 0, whose colour 3 is yellow; the others show cyan.
  EXPECT_GT(pixels_of(*read_file(folder / "card.bmp"), {0x55, 0xFF, 0xFF}), 0u);
  EXPECT_GT(pixels_of(*read_file(folder / "play-screen.bmp"), {0xFF, 0xFF, 0x55}), 0u);
  EXPECT_EQ(pixels_of(*read_file(folder / "title.bmp"), {0x55, 0xFF, 0xFF}), 0u);

  EXPECT_EQ(run_program(program, {"--pictures"}).status, 2) << "the folder is missing";
}

}  // namespace
}  // namespace nivolt::sandbox
