// The computer-player probes on hand-built dumps: their lines, their order and their errors.

#include "app/cpu_probes.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "cpu/dump_fixture.hpp"
#include "test_support/sandbox_game.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

// Vantor 2 is frozen, so the decision is the default one and its kept state stays as dumped.
test::CpuDump frozen_dump() {
  // An offset with + 2 picks vantor 2's word in a table of two-byte words, one per vantor. The
  // last three values come back in the expected line of the first test: 10 as countdown 10, 4 as
  // slot 4 and 12 as found 0x0c.
  test::CpuDump dump;
  dump.word(0x2F64 + 2, 2);
  dump.word(0x2F90, 3);
  dump.word(0x2EC6 + 2, 1);  // seeking
  dump.word(0x3243, 10);
  dump.word(0x2F96 + 2, 4);
  dump.word(0x2FA8, 12);
  return dump;
}

std::filesystem::path write_dump(const TempDir& dir, const std::string& name, const Bytes& bytes) {
  const std::filesystem::path path = dir.path() / name;
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so does not
  // compile in a function that returns a path.
  EXPECT_TRUE(write_file(path, ByteView(bytes)));
  return path;
}

TEST(CpuProbe, PrintsOneLinePerProbedVantorInOrder) {
  const TempDir dir;
  const auto path = write_dump(dir, "ds_frozen", frozen_dump().bytes);
  // Vantors are passed counted from 0 and printed counted from 1, so {1} gives the line "cpu 2".
  const ProbeOutput two = cpu_probe(path, sandbox_exe(), {1}, false);
  EXPECT_EQ(two.status, 0);
  EXPECT_EQ(two.err, "");
  EXPECT_EQ(two.out, "cpu 2 keys ----- action 3 intents [0, 0, 0, 1, 0, 0] countdown 10 slot 4 found 0x0c\n");

  const ProbeOutput both = cpu_probe(path, sandbox_exe(), {0, 1}, false);
  ASSERT_EQ(both.out.find("cpu 1 keys"), 0u);
  // The leading line break proves that vantor 2 has a line of its own after vantor 1's.
  EXPECT_NE(both.out.find("\ncpu 2 keys ----- action 3"), std::string::npos);

  const ProbeOutput viewed = cpu_probe(path, sandbox_exe(), {1}, true);
  EXPECT_TRUE(viewed.out.starts_with("view 2: anim 1 frozen 2 ground 48 cell 0x8c "));
  // The view line ends in a bracket and comes directly before the decision line of the same
  // vantor.
  EXPECT_NE(viewed.out.find("]\ncpu 2 keys -----"), std::string::npos);
}

TEST(CpuProbe, AProbeDecidesFromTheFixedSeed) {
  // A vantor that seeks draws from the generator: the same dump gives the same line twice.
  test::CpuDump dump;
  dump.word(0x2F18 + 2, 0);
  dump.word(0x3243, 5);
  dump.word(0x2EC6 + 2, 1);
  dump.word(0x2F90, 5);
  const TempDir dir;
  const auto path = write_dump(dir, "ds_seek", dump.bytes);
  const ProbeOutput first = cpu_probe(path, sandbox_exe(), {1}, false);
  // The second call must start from the seed again. If the generator's state carried over from the
  // first call, the two lines could differ.
  EXPECT_EQ(first.out, cpu_probe(path, sandbox_exe(), {1}, false).out);
  EXPECT_TRUE(first.out.starts_with("cpu 2 keys ")) << first.out;
}

TEST(CpuProbe, RefusesWhatIsNoDump) {
  const TempDir dir;
  // One byte less than the 65,536 that a dump must have.
  const auto short_path = write_dump(dir, "ds_short", Bytes(65'535, 0));
  const ProbeOutput short_one = cpu_probe(short_path, sandbox_exe(), {1}, false);
  EXPECT_EQ(short_one.status, 4);
  EXPECT_EQ(short_one.out, "");
  EXPECT_EQ(short_one.err, fmt::format("{}: 65535 bytes, not a 64 KB data-segment dump\n", short_path.string()));

  const auto missing = dir.path() / "ds_missing";
  const ProbeOutput none = cpu_probe(missing, sandbox_exe(), {1}, false);
  EXPECT_EQ(none.status, 4);
  EXPECT_EQ(none.err, fmt::format("{}: No such file or directory\n", missing.string()));
}

TEST(CpuCorpus, PrintsALineForEachSuitableDumpAndVantor) {
  const TempDir dir;
  const auto corpus = dir.path() / "corpus";
  ASSERT_TRUE(create_folders(corpus));
  test::CpuDump dump = frozen_dump();
  // The game's own keys for vantor 2: up and fire held.
  for (std::size_t k = 0; k < 5; ++k) dump.word(0x3287 + 2 + 4 * k, static_cast<std::uint16_t>(0x5000 + 2 * k));
  // The loop above points vantor 2's five keys at 0x5000, 0x5002 and so on up to 0x5008. Setting
  // the first and the fifth target gives U---F in the expected rows.
  dump.word(0x5000, 1);
  dump.word(0x5008, 1);
  // ds_b is written before ds_a, so the expected order cannot come from the order of creation.
  ASSERT_TRUE(write_file(corpus / "ds_b", ByteView(dump.bytes)));
  // ds_b is already on disk and keeps its countdown of 10. The two expected rows differ just in
  // their sixth and last fields.
  dump.word(0x3243, 1);  // a re-plan is due
  ASSERT_TRUE(write_file(corpus / "ds_a", ByteView(dump.bytes)));
  test::CpuDump no_cpu_round = dump;
  // This dump and the next differ from ds_a in one word each, so that word alone must be what
  // keeps them out of the rows.
  no_cpu_round.word(0x31DD, 0);
  ASSERT_TRUE(write_file(corpus / "ds_c", ByteView(no_cpu_round.bytes)));
  test::CpuDump other_marker = dump;
  other_marker.word(0x3203, 1);
  ASSERT_TRUE(write_file(corpus / "ds_d", ByteView(other_marker.bytes)));
  // The name fits but the size does not. Such a file is passed over without an error, and the
  // status stays 0.
  ASSERT_TRUE(write_file(corpus / "ds_e", ByteView(Bytes(100, 0))));
  // The contents would do, but the name does not start with ds_.
  ASSERT_TRUE(write_file(corpus / "not_a_dump", ByteView(dump.bytes)));

  const ProbeOutput out = cpu_corpus(corpus, sandbox_exe(), {1});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.err, "");
  EXPECT_EQ(out.out,
            "corpus,ds_a,2,-----,3,1,3,U---F,3,95,2,0\n"
            "corpus,ds_b,2,-----,3,0,3,U---F,3,95,2,1\n");

  // A path that ends in a slash has an empty last component, yet the first column must still read
  // "corpus".
  const ProbeOutput both = cpu_corpus(corpus.string() + "/", sandbox_exe(), {0, 1});
  EXPECT_TRUE(both.out.starts_with("corpus,ds_a,1,")) << both.out;
  EXPECT_NE(both.out.find("\ncorpus,ds_a,2,"), std::string::npos);
  EXPECT_EQ(cpu_corpus(corpus, sandbox_exe(), {}).out, "");
}

TEST(CpuCorpus, NothingSuitablePrintsNothingAndAMissingFolderFails) {
  const TempDir dir;
  // In a folder the wrong size only means no row, while cpu_probe given such a file by name
  // refuses it with status 4.
  ASSERT_TRUE(write_file(dir.path() / "ds_small", ByteView(Bytes(65'535, 0))));
  const ProbeOutput small = cpu_corpus(dir.path(), sandbox_exe(), {1});
  EXPECT_EQ(small.status, 0);
  EXPECT_EQ(small.out, "");

  const ProbeOutput missing = cpu_corpus(dir.path() / "nowhere", sandbox_exe(), {1});
  EXPECT_EQ(missing.status, 4);
  EXPECT_TRUE(missing.err.starts_with((dir.path() / "nowhere").string() + ": ")) << missing.err;
  EXPECT_TRUE(missing.err.ends_with("\n"));
}

TEST(CpuProbes, RunNothingWithoutTheirOptions) {
  const Options options;
  // An empty result, unlike a status of 0, tells the caller that no probe was asked for.
  EXPECT_EQ(run_cpu_probes(options, sandbox_exe(), RoundSetup{}), std::nullopt);
}

}  // namespace
}  // namespace nivolt
