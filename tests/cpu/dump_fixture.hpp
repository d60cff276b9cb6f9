#pragma once
// A data-segment dump of a moment in a game, built by hand: a known vantor 2 on screen 0.

#include <cstdint>

#include "util/bytes.hpp"

namespace nivolt::test {

struct CpuDump {
  Bytes bytes = Bytes(0x10000, 0);

  CpuDump() {
    for (std::size_t n = 0; n < 5; ++n) word(0x3219 + 2 * n, 0xFFFF);
    word(0x3219, 4);  // the hatch: screen 4, row 3, entry 80
    byte(0x3205, 3);
    byte(0x320F, 80);
    // Vantor 2 stands on screen 0, whose band starts at 0x4000, in row 2, entry 40.
    word(0x2600, 0x4000);
    word(0x32D9, 0x4000 + 2 * 156 + 40);
    byte(0x4000 + 2 * 156 + 40, 0x8C);
    word(0x329D, 120);
    word(0x3299, 44);
    word(0x2F18 + 2, 1);       // anim
    word(0x2FAA + 2, 48);      // ground
    word(0x2F2C + 2, 12);      // carried
    word(0x2F2C, 0xFFFF);      // vantor 1 carries nothing
    word(0x2F7E + 2, 1);       // visitor
    word(0x2F68, 3);           // vantor 1 sinks
    word(0x2EB8, 0x440);       // mask
    word(0x324D, 95);          // clock
    word(0x2FB0, 2);           // fires
    word(0x32A3 + 2, 0x501);   // kit
    word(0x2F58 + 2, 17);      // heat
    word(0x2F38 + 2, 0xFFFF);  // panel open (its blink)
    word(0x2F3C + 2, 12);      // cursor
    word(0x2FA4 + 2, 1);       // blocked
    word(0x31BF, 6);           // difficulty 3, as the game keeps it doubled
    word(0x31DD, 1);           // a round with the computer player runs
  }

  void word(std::size_t offset, std::uint16_t value) { write_u16(bytes, offset, value); }
  void byte(std::size_t offset, std::uint8_t value) { write_u8(bytes, offset, value); }
};

}  // namespace nivolt::test
