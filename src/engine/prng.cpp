/*
 * Seeds the generator and steps it. Seeding takes the first source that applies: a given state, a
 * numbered seed, then the time of day. Only the last sets the clock pair ticking; with the others
 * it stays constant through all draws.
 */
#include "engine/prng.hpp"

#include <chrono>

namespace nivolt {

namespace {

// A pinned or numbered generator starts from the clock reading the original
// happened to be tested with; it never ticks, so only its state matters after that.
constexpr std::uint8_t fixed_seconds = 119;
constexpr std::uint8_t fixed_hundredths = 13;

}  // namespace

DosTime dos_time_now() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  if (since_epoch.count() < 0) return {};
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
  return {static_cast<std::uint8_t>((milliseconds / 1000) % 60), static_cast<std::uint8_t>((milliseconds % 1000) / 10)};
}

Prng seed_prng(const RoundSetup& setup, DosTime now) {
  Prng prng;
  if (setup.obj_state) {
    prng.state = *setup.obj_state;
    prng.seconds = fixed_seconds;
    prng.hundredths = fixed_hundredths;
  } else if (!setup.clock_seeding) {
    const std::uint32_t t = setup.seed * 0x85EBCA6Bu + 0xC10EDA53u;
    prng.state = static_cast<std::uint16_t>(((t >> 16) ^ t) | 1u);
    prng.seconds = fixed_seconds;
    prng.hundredths = fixed_hundredths;
  } else {
    const DosTime time = setup.pinned_dos_time.value_or(now);
    prng.seconds = time.seconds;
    prng.hundredths = time.hundredths;
    prng.state = static_cast<std::uint16_t>(time.seconds * 256 + time.hundredths);
    prng.ticking = true;
  }
  return prng;
}

// Only the low byte of the old state counts, and the sum wraps at 8 bits: state 1 with the pair
// 119 and 13 gives 120 * 13 = 1560.
std::uint16_t draw(Prng& prng) {
  const std::uint8_t sum = static_cast<std::uint8_t>(prng.seconds + (prng.state & 0xFF));
  prng.state = static_cast<std::uint16_t>(sum * prng.hundredths);
  // The clock moves after the value is made, so a tick first shows in the next draw. From 97 the
  // hundredths go to 2 and carry a second.
  if (prng.ticking && ++prng.sub_counter == 96) {
    prng.sub_counter = 0;
    const bool carry = prng.hundredths >= 95;
    prng.hundredths = static_cast<std::uint8_t>((prng.hundredths + 5) % 100);
    if (carry) prng.seconds = static_cast<std::uint8_t>((prng.seconds + 1) % 60);
  }
  ++prng.calls;
  return prng.state;
}

}  // namespace nivolt
