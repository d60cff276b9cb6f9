#include <gtest/gtest.h>

#include "engine/round.hpp"
#include "util/bytes.hpp"

namespace nivolt {
namespace {

std::uint32_t step(std::uint32_t& x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

// Noise everywhere; from seed 7 on, the columns are 26 units wide and the island's level
// table holds real piece numbers (even words up to 24), so items, starts, the hatch and
// fires get as far as reading noisy masks and bands.
Bytes noise_image(std::uint32_t seed, std::uint32_t& x, std::size_t island) {
  Bytes image(0x400 + 0x10000 + 512);
  for (std::uint8_t& byte : image) byte = static_cast<std::uint8_t>(step(x) >> 24);
  if (seed < 7) return image;
  const MutableByteView segment = MutableByteView(image).subspan(0x400, 0x10000);
  for (std::size_t k = 0; k < 12; ++k) write_u16(segment, 0x25AE + 2 * k, static_cast<std::uint16_t>(26 * k));
  const std::uint16_t levels = read_u16(segment, 0x72DC + 2 * island).value_or(0);
  for (std::size_t n = 0; n < 120; ++n)
    write_u16(segment, levels + 2 * n, static_cast<std::uint16_t>(2 * (step(x) % 13)));
  return image;
}

// A vantor.exe of noise: whatever its tables point at, a round must either refuse to
// start with a message or play on without faults.
TEST(RoundRobustness, NoiseSegmentsSetUpWithAMessageOrPlay) {
  int played = 0;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    std::uint32_t x = seed * 0x9E3779B9u;
    const Bytes image = noise_image(seed, x, seed % 7);

    RoundSetup setup;
    setup.island = seed % 7;
    setup.players = 1 + seed % 2;
    setup.launch_show = seed % 3 == 0;
    setup.clock_seeding = seed % 2 == 0;
    setup.pinned_dos_time = DosTime{static_cast<std::uint8_t>(seed * 7 % 60), static_cast<std::uint8_t>(seed * 13)};
    setup.seed = seed;
    setup.cpu2 = seed == 4;
    setup.gifts = {{true, 2, 12}, {false, 5, 20}};
    if (seed % 6 == 5) {
      setup.start_screen = 0xFFFF;
      setup.start_x = -70000;
      setup.start_hatch = true;
      setup.carry = 12;
    }
    auto state = set_up_round(image, setup);
    if (!state) {
      EXPECT_FALSE(state.error().empty());
      continue;
    }
    ++played;
    state->computer_players[1] = [](const RoundState&, std::size_t, std::uint32_t& random) {
      ComputerDecision decision;
      for (bool& key : decision.keys) key = (step(random) & 3) == 0;
      decision.set_cursor = static_cast<std::uint16_t>(random & 1);
      decision.cursor = static_cast<std::uint16_t>(random >> 16);
      decision.trap_open = static_cast<std::uint8_t>(random >> 8);
      return decision;
    };
    for (int n = 0; n < 4000; ++n) {
      TickKeys keys{};
      for (bool& key : keys) key = (step(x) & 7) == 0;
      tick(*state, keys);
    }
    EXPECT_EQ(state->tick, 4000u);
  }
  EXPECT_GT(played, 0);
}

}  // namespace
}  // namespace nivolt
