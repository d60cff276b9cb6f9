#pragma once
// A small hand-built vantor.exe for engine tests: only the tables the round engine
// reads, each set to something plain, so a test changes just what its rule looks at.

#include <cstddef>
#include <cstdint>

#include "engine/round.hpp"
#include "engine/terrain.hpp"
#include "engine/world.hpp"
#include "originals/segment_layout.hpp"
#include "util/bytes.hpp"

namespace nivolt::test {

inline constexpr std::size_t mask_area = 0x9000;
inline constexpr std::size_t level_area = 0xA400;  // past the last mask (0x9000 + 13 x 338)
inline constexpr std::size_t island_block_area = 0xB000;
inline constexpr std::size_t first_band = 0x53BC;

struct EngineFixture {
  Bytes image = Bytes(data_segment_offset + segment_size, 0);

  EngineFixture() {
    for (std::size_t k = 0; k < level_columns; ++k) word(0x25AE + 2 * k, static_cast<std::uint16_t>(26 * k));
    for (std::uint16_t level = 0; level <= 24; level += 2) {
      word(ds::mask_pointers.offset + level, static_cast<std::uint16_t>(mask_address(level)));
    }
    for (std::uint16_t screen = 0; screen <= 8; screen += 2) {
      word(0x2600 + screen, static_cast<std::uint16_t>(band_address(screen)));
      word(0x24AA + screen, static_cast<std::uint16_t>(10 * screen));
    }
    for (std::size_t row = 0; row < 4; ++row) word(0x260A + 2 * row, static_cast<std::uint16_t>(156 * row));
    for (std::size_t island = 0; island < island_count; ++island) {
      word(0x72DC + 2 * island, static_cast<std::uint16_t>(level_area + 240 * island));
      word(0x72EA + 2 * island, 300);
      word(0x72F8 + 2 * island, 0);
      word(0x7306 + 2 * island, 2);
      word(0x7314 + 2 * island, 0x0001);
      word(0x72C0 + 2 * island, static_cast<std::uint16_t>(island_block_area));
      word(0x72CE + 2 * island, 0);
    }
    for (std::uint16_t code = 0; code <= 12; ++code) word(0x2D08 + 2 * code, static_cast<std::uint16_t>(100 + code));
    byte(0x3327, 3);  // one item, a saw
  }

  MutableByteView segment() { return MutableByteView(image).subspan(data_segment_offset, segment_size); }
  void word(std::size_t offset, std::uint16_t value) { write_u16(segment(), offset, value); }
  void byte(std::size_t offset, std::uint8_t value) { write_u8(segment(), offset, value); }

  static std::size_t mask_address(std::uint16_t level_word) { return mask_area + (level_word / 2) * 338; }
  static std::size_t band_address(std::uint16_t screen) { return first_band + (screen / 2) * band_length; }
  static std::size_t level_address(std::size_t island) { return level_area + 240 * island; }

  void set_level(std::size_t island, std::uint16_t screen, std::size_t column, std::uint16_t level_word) {
    word(level_address(island) + 2 * ((screen / 2) * level_columns + column), level_word);
  }
  // Every level word of every screen of the island.
  void fill_levels(std::size_t island, std::uint16_t level_word) {
    for (std::size_t n = 0; n < level_word_count; ++n) word(level_address(island) + 2 * n, level_word);
  }
  void fill_mask(std::uint16_t level_word, std::uint8_t value) {
    for (std::size_t n = 0; n < mask_rows * mask_row_length; ++n) byte(mask_address(level_word) + n, value);
  }
  void set_mask(std::uint16_t level_word, std::size_t row, std::size_t column, std::uint8_t value) {
    byte(mask_address(level_word) + mask_row_length * row + column, value);
  }
  // The items to place, placement index 0 first.
  void set_items(std::initializer_list<std::uint8_t> codes) {
    std::size_t n = 0;
    for (const std::uint8_t code : codes) {
      byte(0x3327 + n, code);
      n += 2;
    }
    for (std::size_t island = 0; island < island_count; ++island) {
      word(0x72CE + 2 * island, static_cast<std::uint16_t>(n - 2));
    }
  }
};

// A set-up that needs no clock: a pinned seed number, two players, keyboard only.
inline RoundSetup plain_setup() {
  RoundSetup setup;
  setup.players = 2;
  setup.seed = 7;
  return setup;
}

}  // namespace nivolt::test
