/*
 * Checks how a recorded demo is read from disk and laid over a round's setup. Bytes become 16-bit
 * words, load_demo_file tries three spellings of the file name in a folder and also reports the
 * path it used, load_demo gives the stream alone, and demo_setup puts the stream into a copy of
 * the run's own setup. Tests whose result depends on the case of file names are skipped on
 * Windows.
 */
#include "frontend/demo_stream.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

TEST(DemoStream, WordsAreLittleEndianAndAnOddByteIsDropped) {
  EXPECT_EQ(demo_stream_from_bytes(Bytes{}), DemoStream{});
  EXPECT_EQ(demo_stream_from_bytes(Bytes{0x11}), DemoStream{});
  // The low byte comes first, so 0x11, 0x10 make 0x1011, and the fifth byte has no partner.
  EXPECT_EQ(demo_stream_from_bytes(Bytes{0x11, 0x10, 0x02, 0x09, 0xFF}), (DemoStream{0x1011, 0x0902}));
}

TEST(LoadDemo, EachSpellingIsFoundAlone) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows matches file names without regard to case";
#endif
  for (const std::string name : {"DEMO.DAT", "demo.dat", "Demo.dat"}) {
    // A new folder for each pass keeps the spellings apart, so only one file can be found.
    TempDir folder;
    ASSERT_TRUE(write_file(folder.path() / name, Bytes{0x01, 0x00, 0x10, 0x01}));
    const auto loaded = load_demo_file(folder.path());
    ASSERT_TRUE(loaded) << name << ": " << loaded.error();
    EXPECT_EQ(loaded->stream, (DemoStream{0x0001, 0x0110})) << name;
    EXPECT_EQ(loaded->path, folder.path() / name);
    EXPECT_EQ(load_demo(folder.path()), loaded->stream) << name;
  }
}

TEST(LoadDemo, UpperCaseWinsOverTheOtherSpellings) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows matches file names without regard to case";
#endif
  TempDir folder;
  // Each file holds a different word, so the stream itself tells which file was read.
  ASSERT_TRUE(write_file(folder.path() / "DEMO.DAT", Bytes{0x01, 0x00}));
  ASSERT_TRUE(write_file(folder.path() / "demo.dat", Bytes{0x02, 0x00}));
  ASSERT_TRUE(write_file(folder.path() / "Demo.dat", Bytes{0x03, 0x00}));
  EXPECT_EQ(load_demo(folder.path()), DemoStream{0x0001});
}

TEST(LoadDemo, AnEmptyFileIsAStreamOfNoFrames) {
  TempDir folder;
  ASSERT_TRUE(write_file(folder.path() / "DEMO.DAT", Bytes{}));
  // An empty file counts as loaded, unlike a missing one, which gives an error.
  EXPECT_EQ(load_demo(folder.path()), DemoStream{});
}

TEST(LoadDemo, WithNoFileTheLastAttemptIsReported) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows matches file names without regard to case";
#endif
  TempDir folder;
  // Demo.dat is the last spelling tried, so its failure is the one passed on.
  EXPECT_EQ(load_demo(folder.path()).error(), (folder.path() / "Demo.dat").string() + ": No such file or directory");
  // A folder in the file's place cannot be read either; the next spelling is tried.
  std::filesystem::create_directory(folder.path() / "DEMO.DAT");
  EXPECT_FALSE(load_demo(folder.path()));
  ASSERT_TRUE(write_file(folder.path() / "demo.dat", Bytes{0x07, 0x00}));
  EXPECT_EQ(load_demo(folder.path()), DemoStream{0x0007});
}

TEST(DemoSetup, ReplacesTheRecordedFieldsAndKeepsTheRest) {
  // Each field that the demo replaces starts with a value other than the one expected afterwards,
  // so a field left as it was would show.
  RoundSetup run;
  run.island = 5;
  run.players = 1;
  run.obj_state = 0x1234;
  run.cpu1 = true;
  run.cpu2 = true;
  run.difficulty = 3;
  run.clock_seeding = true;
  run.launch_show = false;
  run.ticks_per_frame = 13;
  run.ticks_given = true;
  run.seed = 99;
  run.clock = 40;
  run.rules.no_storm = true;
  run.heat2 = 7;

  const RoundSetup demo = demo_setup(run, DemoStream{0x1011});

  EXPECT_EQ(demo.island, 0U);
  EXPECT_EQ(demo.players, 2U);
  EXPECT_EQ(demo.obj_state, 0x0469);
  EXPECT_FALSE(demo.cpu1);
  EXPECT_FALSE(demo.cpu2);
  EXPECT_EQ(demo.difficulty, 0);
  EXPECT_FALSE(demo.clock_seeding);
  EXPECT_TRUE(demo.launch_show);
  EXPECT_EQ(demo.demo, DemoStream{0x1011});
  // From here on the run's own values must come through: pace, seed, clock, rules and heat2 are
  // not set by the demo.
  EXPECT_EQ(demo.ticks_per_frame, 13U);
  EXPECT_TRUE(demo.ticks_given);
  EXPECT_EQ(demo.seed, 99U);
  EXPECT_EQ(demo.clock, 40);
  EXPECT_TRUE(demo.rules.no_storm);
  EXPECT_EQ(demo.heat2, 7);
}

}  // namespace
}  // namespace nivolt
