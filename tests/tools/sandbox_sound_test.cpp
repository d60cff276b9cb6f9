// The sandbox's sound scripts read by the speaker's rules: every script the engine can ask for is
// there, ends inside its own table, and every event in it is one the player plays as meant.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "sandbox/regions.hpp"
#include "sandbox/sandbox.hpp"
#include "util/bytes.hpp"

namespace nivolt::sandbox {
namespace {

constexpr std::uint16_t kNoteTable = 0x3478;
constexpr std::uint16_t kResume = 0x3249;
constexpr std::uint32_t kTicksPerSecond = 240;

// Highest and lowest divisors worth playing: about 10 kHz and 20 Hz.
constexpr std::uint32_t kHighestPitch = 120;
constexpr std::uint32_t kLowestPitch = 59'659;

struct Script {
  std::uint16_t offset;
  std::string_view what;
  bool effect;
};

// The background tune and every effect the engine requests, by the offset it asks for.
constexpr Script kScripts[] = {
    {0x3716, "background tune", false}, {0x9F60, "snowball thrown", true},
    {0x9F94, "item dropped", true},     {0x9FBC, "polar bear", true},
    {0xA150, "cursor moved", true},     {0xA15A, "item taken", true},
    {0xA164, "ice pick", true},         {0xA188, "saw", true},
    {0xA330, "water poured", true},     {0xA3E2, "explosion", true},
    {0xA51E, "slot empty", true},       {0xA594, "ice patch", true},
    {0xA5E6, "hole or slip", true},     {0xA676, "launch", true},
};

const Bytes& segment() {
  static const Bytes bytes = make_data_segment();
  return bytes;
}

struct Reading {
  std::vector<std::string> faults;
  std::uint32_t ticks = 0;  // from the first event to the end
  int sounding = 0;         // events that sound a pitch
};

std::uint16_t note_divisor(ByteView data, int note) { return read_u16(data, kNoteTable + 2 * (note - 1)).value_or(0); }

// Ticks of a note or rest: a whole note shifted down by the low three bits, half again when dotted.
std::uint32_t duration(std::uint8_t argument, int tempo) {
  const std::uint32_t whole = static_cast<std::uint16_t>(200 + tempo);
  const std::uint32_t plain = whole >> (argument & 7);
  return plain + ((argument & 8) != 0 ? plain >> 1 : 0);
}

void check_pitch(Reading& reading, std::uint32_t at, std::uint32_t divisor) {
  if (divisor < kHighestPitch || divisor > kLowestPitch) {
    reading.faults.push_back(fmt::format("{:#06x}: divisor {} is no pitch a speaker plays", at, divisor));
  }
  ++reading.sounding;
}

// Walks the script at `start` the way the player reads it, up to `limit` (its table's end).
Reading read_script(ByteView data, std::uint32_t start, std::uint32_t limit) {
  Reading reading;
  int tempo = 0;
  std::uint32_t hold = 1;
  for (std::uint32_t at = start;; at += 2) {
    if (at + 2 > limit) {
      reading.faults.push_back(fmt::format("no end event before {:#06x}", limit));
      return reading;
    }
    const std::uint8_t event = data[at];
    const std::uint8_t argument = data[at + 1];
    const int kind = event & 15;
    const int shift = event >> 4;
    if (kind == 15) return reading;
    if (kind == 13) {
      if (shift == 1) tempo = 2 * argument;
      if (shift == 2) tempo = -2 * argument;
      if (shift == 3) hold = argument;
      if (shift > 3) reading.faults.push_back(fmt::format("{:#06x}: control event {:#04x} does nothing", at, event));
      continue;
    }
    const std::uint32_t ticks = kind == 14 ? hold : duration(argument, tempo);
    // A zero length would wrap the player's countdown into a 65,536-tick event.
    if (ticks == 0) reading.faults.push_back(fmt::format("{:#06x}: event of 0 ticks", at));
    reading.ticks += ticks;
    if (kind >= 1 && kind <= 12) check_pitch(reading, at, note_divisor(data, kind) >> shift);
    if (kind == 14 && argument != 0) {
      const std::uint32_t lowest = note_divisor(data, 1);
      if (128u * argument >= lowest) {
        reading.faults.push_back(fmt::format("{:#06x}: slide step {} wraps the divisor", at, argument));
      } else {
        check_pitch(reading, at, (lowest - 128u * argument) >> shift);
      }
    }
  }
}

std::optional<Region> table_at(std::uint16_t offset) {
  for (const Region& r : regions()) {
    if (r.area == Area::DataSegment && r.offset == offset && r.use == Use::Table) return r;
  }
  return std::nullopt;
}

TEST(SandboxSound, EveryScriptTheEngineAsksForIsWellFormedAndHeard) {
  for (const Script& script : kScripts) {
    SCOPED_TRACE(fmt::format("{} at {:#06x}", script.what, script.offset));
    const auto table = table_at(script.offset);
    ASSERT_TRUE(table) << "no table of the sandbox starts here";
    const Reading reading = read_script(segment(), script.offset, table->offset + table->size);
    for (const std::string& fault : reading.faults) ADD_FAILURE() << fault;
    EXPECT_GT(reading.sounding, 0) << "the script is silent";
    // A long effect keeps every other effect from being heard while it plays.
    const std::uint32_t longest = script.effect ? 2 * kTicksPerSecond : 60 * kTicksPerSecond;
    EXPECT_LE(reading.ticks, longest);
  }
}

TEST(SandboxSound, NoteTableIsOneOctaveInSemitones) {
  for (int note = 1; note < 12; ++note) {
    const double ratio = static_cast<double>(note_divisor(segment(), note)) / note_divisor(segment(), note + 1);
    EXPECT_NEAR(ratio, 1.0594631, 0.002) << "notes " << note << " and " << note + 1;
  }
  // Octaves above are the same divisors halved, so the table must not reach an octave itself.
  EXPECT_LT(note_divisor(segment(), 1), 2 * note_divisor(segment(), 12));
}

TEST(SandboxSound, ResumeLevelLetsTheBackgroundTunePlay) {
  // 0 silences every sound; 3 starts an effect nobody asked for; 4 plays the tune as if it were an
  // effect, which drops every effect requested; above 4 the gate is shut every tick.
  const auto resume = read_u16(segment(), kResume);
  EXPECT_TRUE(resume == 1 || resume == 2) << resume.value_or(0);
}

// The reading above must catch what would play wrongly; each fixture breaks one rule.
TEST(SandboxSound, ReadingCatchesBrokenScripts) {
  struct Case {
    std::string_view name;
    std::vector<std::uint8_t> script;
    std::string_view fault;
  };
  const std::vector<Case> cases = {
      {"no end", {0x21, 0x02, 0x23, 0x02}, "no end event"},
      {"tempo so fast a note has no length", {0x2D, 100, 0x21, 0x07, 0x0F, 0}, "0 ticks"},
      {"slide step of 0 ticks", {0x3D, 0, 0x0E, 20, 0x0F, 0}, "0 ticks"},
      {"slide step past the lowest note", {0x0E, 150, 0x0F, 0}, "wraps"},
      {"note shifted out of hearing", {0x91, 0x02, 0x0F, 0}, "no pitch"},
      {"control event of no kind", {0x4D, 1, 0x0F, 0}, "does nothing"},
  };
  Bytes data = segment();
  constexpr std::uint32_t kAt = 0xA700;  // free space past the effects
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(data.begin() + kAt, data.begin() + kAt + 16, 0);
    std::copy(c.script.begin(), c.script.end(), data.begin() + kAt);
    const Reading reading = read_script(data, kAt, kAt + static_cast<std::uint32_t>(c.script.size()));
    ASSERT_EQ(reading.faults.size(), 1u);
    EXPECT_NE(reading.faults.front().find(c.fault), std::string::npos) << reading.faults.front();
  }
}

}  // namespace
}  // namespace nivolt::sandbox
