#include "engine/prng.hpp"

#include <gtest/gtest.h>

namespace nivolt {
namespace {

TEST(Prng, PinnedStateStartsFromTheFixedClockReading) {
  RoundSetup setup;
  setup.obj_state = 0;
  setup.clock_seeding = true;  // a pinned state wins over the clock
  Prng prng = seed_prng(setup, DosTime{30, 40});
  EXPECT_FALSE(prng.ticking);
  EXPECT_EQ(draw(prng), 13 * 119);
  EXPECT_EQ(prng.calls, 1u);
  // ((119 + 0x0B) mod 256) x 13: only the state's low byte feeds the next draw.
  EXPECT_EQ(draw(prng), 130 * 13);
}

TEST(Prng, SeedNumberIsMixedIntoAnOddState) {
  RoundSetup setup;
  setup.seed = 0;
  EXPECT_EQ(seed_prng(setup, {}).state, 0x1B5D);  // 0xC10EDA53 folded: 0xC10E ^ 0xDA53, bit 0 set
  setup.seed = 1;
  // t = 0x85EBCA6B + 0xC10EDA53 = 0x46FAA4BE; 0x46FA ^ 0xA4BE = 0xE244, then bit 0.
  EXPECT_EQ(seed_prng(setup, {}).state, 0xE245);
  EXPECT_FALSE(seed_prng(setup, {}).ticking);
}

TEST(Prng, ClockSeedingUsesThePinnedTimeWhenGiven) {
  RoundSetup setup;
  setup.clock_seeding = true;
  Prng from_now = seed_prng(setup, DosTime{7, 42});
  EXPECT_EQ(from_now.state, 7 * 256 + 42);
  EXPECT_TRUE(from_now.ticking);
  setup.pinned_dos_time = DosTime{59, 95};
  const Prng pinned = seed_prng(setup, DosTime{7, 42});
  EXPECT_EQ(pinned.state, 59 * 256 + 95);
  EXPECT_EQ(pinned.seconds, 59);
  EXPECT_EQ(pinned.hundredths, 95);
}

TEST(Prng, TheClockTicksFiveHundredthsEvery96Draws) {
  Prng prng;
  prng.ticking = true;
  prng.seconds = 59;
  prng.hundredths = 90;
  for (int n = 0; n < 95; ++n) draw(prng);
  EXPECT_EQ(prng.hundredths, 90);
  draw(prng);
  EXPECT_EQ(prng.sub_counter, 0);
  EXPECT_EQ(prng.hundredths, 95);
  EXPECT_EQ(prng.seconds, 59);
  for (int n = 0; n < 96; ++n) draw(prng);
  EXPECT_EQ(prng.hundredths, 0);
  EXPECT_EQ(prng.seconds, 0);  // 59 + 1 wraps within the minute
  EXPECT_EQ(prng.calls, 192u);
}

TEST(Prng, TheProductUsesTheClockAsItWasBeforeTicking) {
  Prng prng;
  prng.ticking = true;
  prng.seconds = 10;
  prng.hundredths = 20;
  prng.sub_counter = 95;  // this draw ticks the clock
  EXPECT_EQ(draw(prng), 10 * 20);
  EXPECT_EQ(prng.hundredths, 25);
  EXPECT_EQ(draw(prng), ((10 + 200) % 256) * 25);
}

TEST(Prng, TheProductIsSixteenBitsOfTwoBytes) {
  Prng prng;
  prng.seconds = 200;
  prng.hundredths = 99;
  prng.state = 0x1234;
  EXPECT_EQ(draw(prng), ((200 + 0x34) % 256) * 99);
}

}  // namespace
}  // namespace nivolt
