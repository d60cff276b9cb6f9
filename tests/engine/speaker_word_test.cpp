// The shared speaker word and the square wave made from it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/speaker_word.hpp"
#include "util/bytes.hpp"

namespace nivolt {
namespace {

// The word packs the divisor into bits 1 to 16 and the gate into bit 0, so sounding(1193) is 2387
// and quiet(1193) is 2386. The cast widens the divisor first, as the widest one needs 17 bits
// after the shift.
constexpr std::uint32_t sounding(std::uint16_t divisor) { return (static_cast<std::uint32_t>(divisor) << 1) | 1u; }
constexpr std::uint32_t quiet(std::uint16_t divisor) { return static_cast<std::uint32_t>(divisor) << 1; }

// Sample n starts at byte 2n. A read beyond the buffer gives 0, which fails a check for a loud
// sample instead of stopping the test.
std::int16_t sample(const Bytes& buffer, std::size_t n) {
  return static_cast<std::int16_t>(read_u16(buffer, 2 * n).value_or(0));
}

// A request carries a new divisor in its high 16 bits and a flag in bit 0 that says to use it; the
// gate is a separate field. Thus (500 << 16) | 1 with the gate unchanged turns 2387 into 1001,
// while 0xABCD0000 lacks the flag and changes nothing.
TEST(SpeakerWord, FollowsTheRequests) {
  const struct {
    const char* name;
    std::uint32_t word;
    SpeakerRequest request;
    std::uint32_t expected;
  } cases[] = {
      {"a tone from silence", silent_speaker_word, tone_request(1193), sounding(1193)},
      {"gate off keeps the divisor", sounding(1193), gate_off_request, quiet(1193)},
      {"gate on alone sounds the last pitch", quiet(1193), {0, gate_on}, sounding(1193)},
      {"no change", sounding(1193), no_change_request, sounding(1193)},
      {"divisor bits without the flag", sounding(1193), {0xABCD0000, gate_unchanged}, sounding(1193)},
      {"a new divisor keeps a closed gate", quiet(1193), {(500u << 16) | 1u, gate_unchanged}, quiet(500)},
      {"a new divisor keeps an open gate", sounding(1193), {(500u << 16) | 1u, gate_unchanged}, sounding(500)},
      {"the widest divisor", silent_speaker_word, tone_request(0xFFFF), 0x1FFFFu},
      {"a new divisor, gate off", sounding(0xFFFF), {(7u << 16) | 1u, gate_off}, quiet(7)},
  };
  for (const auto& c : cases) EXPECT_EQ(next_speaker_word(c.word, c.request), c.expected) << c.name;

  // The shared word takes the same steps in place: the tone gives 881 and closing the gate gives
  // 880. Silencing then has to restore the silent word itself, whatever divisor was left.
  std::atomic<std::uint32_t> word{silent_speaker_word};
  update_speaker_word(word, tone_request(440));
  update_speaker_word(word, gate_off_request);
  EXPECT_EQ(word.load(), quiet(440));
  silence_speaker_word(word);
  EXPECT_EQ(word.load(), silent_speaker_word);
}

TEST(SquareWave, SilentWordsFillZerosAndKeepThePhase) {
  const struct {
    const char* name;
    std::uint32_t word;
    double rate;
  } cases[] = {
      {"silent word", silent_speaker_word, 48000},
      {"gate off", quiet(1193), 48000},
      {"divisor 0 with the gate on", sounding(0), 48000},
      {"a device without a rate", sounding(1193), 0},
  };
  for (const auto& c : cases) {
    SquareWave wave{.phase = 0.3, .rate = c.rate};
    // 1025 bytes hold 512 whole samples and one odd byte. The 0xAA filling shows which bytes were
    // written.
    Bytes buffer(1025, 0xAA);
    fill_square_wave(wave, c.word, buffer);
    EXPECT_EQ(std::count(buffer.begin(), buffer.end() - 1, 0), 1024) << c.name;
    EXPECT_EQ(buffer.back(), 0xAA) << c.name << ": half a sample is left alone";
    EXPECT_EQ(wave.phase, 0.3) << c.name;
  }
  EXPECT_EQ(speaker_frequency(sounding(0)), 0);
}

TEST(SquareWave, ATimerDivisorOf1193IsAboutAThousandHertz) {
  // The PC timer's clock of about 1193182 Hz over 1193 gives 1000.15 Hz.
  EXPECT_NEAR(speaker_frequency(sounding(1193)), 1000.15, 0.005);
  SquareWave wave;
  Bytes buffer(2 * 4800, 0);
  fill_square_wave(wave, sounding(1193), buffer);
  std::vector<int> runs{1};
  for (std::size_t n = 0; n < 4800; ++n) {
    ASSERT_EQ(std::abs(sample(buffer, n)), 5898) << n;
    // All samples have the same size, so two unequal neighbours mean that the sign flipped and a
    // new run begins.
    if (n > 0 && sample(buffer, n) != sample(buffer, n - 1)) runs.push_back(0);
    ++runs.back();
  }
  EXPECT_GT(sample(buffer, 0), 0) << "the wave starts high";
  EXPECT_EQ(runs.size(), 200u) << "100 periods in a tenth of a second";
  // At 48000 samples a second half a period is about 24 samples. The last run is skipped because
  // the end of the buffer may cut it short.
  for (std::size_t n = 0; n + 1 < runs.size(); ++n) {
    EXPECT_GE(runs[n], 23) << n;
    EXPECT_LE(runs[n], 25) << n;
  }
}

TEST(SquareWave, PhaseRunsOnAcrossBuffers) {
  SquareWave whole;
  Bytes one(1024, 0);
  fill_square_wave(whole, sounding(3000), one);

  SquareWave split;
  Bytes first(512, 0);
  Bytes second(512, 0);
  fill_square_wave(split, sounding(3000), first);
  fill_square_wave(split, sounding(3000), second);
  first.insert(first.end(), second.begin(), second.end());
  EXPECT_EQ(first, one);
  // The doubles are compared exactly, so splitting a buffer may not shift the phase even by a
  // rounding error.
  EXPECT_EQ(split.phase, whole.phase);

  Bytes tiny{0xAA};
  fill_square_wave(split, sounding(3000), tiny);
  EXPECT_EQ(tiny, Bytes{0xAA}) << "a buffer shorter than a sample";
  EXPECT_EQ(split.phase, whole.phase);
}

TEST(SquareWave, ToneAboveTheSampleRateLeavesTheWaveUsable) {
  SquareWave wave;
  Bytes buffer(1024, 0);
  fill_square_wave(wave, sounding(10), buffer);  // about 119 kHz
  // At 48000 samples a second this tone makes about 2.5 turns per sample, so taking off a single
  // turn would not bring the phase back below 1.
  EXPECT_GE(wave.phase, 0);
  EXPECT_LT(wave.phase, 1);
  fill_square_wave(wave, sounding(1193), buffer);
  int high = 0;
  // 512 samples cover ten periods of 48 and 32 samples more, so roughly half of them, about 256,
  // should be high wherever the phase stood.
  for (std::size_t n = 0; n < 512; ++n) high += sample(buffer, n) > 0 ? 1 : 0;
  EXPECT_GT(high, 200);
  EXPECT_LT(high, 312);
}

}  // namespace
}  // namespace nivolt
