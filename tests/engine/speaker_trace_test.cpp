// The speaker trace: header, divisor lines, gate lines only on change, buffered output.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/round.hpp"
#include "engine/speaker_trace.hpp"
#include "originals/segment_layout.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/file_size_limit.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

constexpr std::string_view header = "tick,divisor,gate\n";

// A file that cannot be read is reported as a failure and then treated as empty, so the caller's
// comparison still runs.
std::string contents(const std::filesystem::path& path) {
  const auto bytes = read_file(path);
  EXPECT_TRUE(bytes) << bytes.error();
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

struct Entry {
  std::uint64_t tick;
  SpeakerRequest request;
};

// The trace lives in an inner block, so it is closed before the file is read. The file gets its
// name only at the close, and reading earlier would find nothing.
std::string trace_of(const std::vector<Entry>& entries) {
  TempDir dir;
  const auto path = dir.path() / "sound.csv";
  {
    auto trace = open_speaker_trace(path);
    EXPECT_TRUE(trace) << trace.error();
    if (!trace) return {};
    for (const Entry& entry : entries) write_speaker_trace(*trace, entry.tick, entry.request);
  }
  return contents(path);
}

TEST(SpeakerTrace, LinesOfEachRequest) {
  // A divisor and a gate change on one tick give two lines, divisor first. The gate is compared
  // with the last one written: a second tone while it is open adds only its divisor, but a first
  // gate-off is written because nothing precedes it. In a raw request the divisor sits in the
  // upper 16 bits and counts only if bit 0 is set, so (80 << 16) | 1 writes 80 while 0xABCD0000
  // writes nothing.
  const struct {
    const char* name;
    std::vector<Entry> entries;
    std::string body;
  } cases[] = {
      {"nothing asked", {{1, no_change_request}, {2, no_change_request}}, ""},
      {"silent until the first gate command",
       {{1, no_change_request}, {2, tone_request(1193)}, {3, no_change_request}},
       "2,1193,\n2,,3\n"},
      {"gate lines only on change",
       {{1, tone_request(1193)},
        {2, tone_request(1000)},
        {3, gate_off_request},
        {4, gate_off_request},
        {5, {0, gate_on}},
        {6, {0, gate_on}}},
       "1,1193,\n1,,3\n2,1000,\n3,,0\n5,,3\n"},
      {"a first gate-off is written", {{7, gate_off_request}, {8, gate_off_request}}, "7,,0\n"},
      {"a divisor without its flag is not one",
       {{1, {0xABCD0000, gate_unchanged}}, {2, {(80u << 16) | 1u, gate_unchanged}}, {3, tone_request(0)}},
       "2,80,\n3,0,\n3,,3\n"},
      {"tick counts past 32 bits", {{1ull << 40, gate_off_request}}, "1099511627776,,0\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(trace_of(c.entries), std::string(header) + c.body) << c.name;
}

TEST(SpeakerTrace, ReplacesAnExistingFileAndIgnoresWritesAfterClose) {
  TempDir dir;
  const auto path = dir.path() / "sound.csv";
  // Far longer than the new trace, so any old content left behind would show up in the comparison.
  ASSERT_TRUE(write_file(path, std::string(20000, 'x')));
  auto trace = open_speaker_trace(path);
  ASSERT_TRUE(trace) << trace.error();
  write_speaker_trace(*trace, 1, gate_off_request);
  close_speaker_trace(*trace);
  write_speaker_trace(*trace, 2, tone_request(5));
  EXPECT_EQ(contents(path), std::string(header) + "1,,0\n");
}

TEST(SpeakerTrace, FileThatCannotBeCreated) {
  TempDir dir;
  // The parent folder does not exist, so the failure has to be reported on opening, before
  // anything is written.
  const auto path = dir.path() / "missing" / "sound.csv";
  const auto trace = open_speaker_trace(path);
  ASSERT_FALSE(trace);
  EXPECT_EQ(trace.error(), path.string() + ": No such file or directory");
}

TEST(SpeakerTrace, LongTraceGoesOutInBufferfulsAndWholeAtTheEnd) {
  TempDir dir;
  const auto path = dir.path() / "sound.csv";
  std::string expected(header);
  {
    auto trace = open_speaker_trace(path);
    ASSERT_TRUE(trace) << trace.error();
    // Odd ticks open the gate and even ticks close it, so the gate changes on each tick and none
    // is without a gate line.
    for (std::uint64_t t = 1; t <= 3000; ++t) {
      const bool on = t % 2 == 1;
      write_speaker_trace(*trace, t, on ? tone_request(static_cast<std::uint16_t>(t)) : gate_off_request);
      expected += on ? std::to_string(t) + "," + std::to_string(t) + ",\n" + std::to_string(t) + ",,3\n"
                     : std::to_string(t) + ",,0\n";
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "the file takes its name when the trace closes";
    // Until the close the output goes to a temporary file, which is read here while the trace is
    // still open.
    const std::string so_far = contents(trace->file.temporary);
    EXPECT_EQ(so_far, expected.substr(0, so_far.size())) << "whole lines, in order";
    EXPECT_GE(so_far.size() + speaker_trace_buffer_size, expected.size()) << "no more than a buffer held back";
    EXPECT_LT(so_far.size(), expected.size()) << "the tail waits for the close";
  }
  EXPECT_EQ(contents(path), expected);
}

TEST(SpeakerTrace, ATraceWhoseWritesFailLeavesNoFile) {
#ifdef _WIN32
  GTEST_SKIP() << test::no_file_size_limit;
#endif
  TempDir dir;
  const auto path = dir.path() / "sound.csv";
  {
    auto trace = open_speaker_trace(path);
    ASSERT_TRUE(trace) << trace.error();
    // The 3000 ticks need about 30,800 bytes, so writing passes the limit well before the end.
    test::FileSizeLimit limit(10'000);
    for (std::uint64_t t = 1; t <= 3000; ++t) write_speaker_trace(*trace, t, tone_request(static_cast<std::uint16_t>(t)));
    // Closed by hand because limit was declared after trace and is destroyed first; leaving the
    // close to the end of the block would run it without the limit.
    close_speaker_trace(*trace);
  }
  EXPECT_TRUE(test::folder_names(dir.path()).empty()) << "neither a truncated trace nor a temporary";
}

// A round on the sandbox island whose executable was given a resume level, a note and a
// background tune: a note of 25 ticks, a rest of 25, the end, and again from the start.
TEST(SpeakerTrace, TraceOfARound) {
  Bytes image = sandbox::make_vantor_exe();
  // A view into image, not a copy: the writes below alter the executable itself and must come
  // before set_up_round reads it.
  const MutableByteView segment = MutableByteView(image).subspan(data_segment_offset, segment_size);
  write_u16(segment, ds::sound_resume.offset, 1);
  write_u16(segment, ds::note_table.offset, 4096);
  const std::uint8_t tune[] = {0x01, 0x03, 0x00, 0x03, 0x0F, 0x00};
  for (std::size_t n = 0; n < sizeof tune; ++n) write_u8(segment, ds::background_tune.offset + n, tune[n]);
  RoundSetup setup;
  setup.players = 2;
  setup.seed = 11;
  auto round = set_up_round(image, setup);
  ASSERT_TRUE(round) << round.error();

  TempDir dir;
  const auto path = dir.path() / "sound.csv";
  {
    auto trace = open_speaker_trace(path);
    ASSERT_TRUE(trace) << trace.error();
    for (int n = 0; n < 60; ++n) {
      tick(*round, TickKeys{});
      write_speaker_trace(*trace, round->tick, round->speaker);
    }
  }
  // Tick 1 is idle, so the note starts on tick 2 with a countdown of 25, which reaches the release
  // of 6 on tick 21. The gate-offs at countdown 4, at the rest on tick 27 and at the end event on
  // tick 52 change nothing and leave no line. The tune starts again on tick 53, and its next
  // gate-off would fall on tick 72, after the loop has ended.
  EXPECT_EQ(contents(path), std::string(header) + "2,4096,\n2,,3\n21,,0\n53,4096,\n53,,3\n");
}

}  // namespace
}  // namespace nivolt
