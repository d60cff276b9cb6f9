#pragma once
// The game's own 16-bit random generator. It lays out the items, chooses random
// starts, the hatch site and the fires. The original seeded it from the DOS clock,
// whose seconds and hundredths it keeps ticking along as it draws.

#include <cstdint>

#include "engine/round_setup.hpp"

namespace nivolt {

struct Prng {
  std::uint32_t calls = 0;
  std::uint16_t state = 0;
  std::uint8_t seconds = 0;
  std::uint8_t hundredths = 0;
  std::uint8_t sub_counter = 0;
  bool ticking = false;
};

// The time of day as DOS reports it: seconds of the minute and hundredths.
DosTime dos_time_now();

// Seeds from a pinned state, a seed number, or the time of day (the pinned pair in the
// set-up when it has one, else `now`).
Prng seed_prng(const RoundSetup& setup, DosTime now);

// One step; the value drawn is the new state.
std::uint16_t draw(Prng& prng);

}  // namespace nivolt
