#pragma once
// A round on the hand-built vantor.exe, set up for tests of one vantor's frame: plain
// ground everywhere, empty bands, and helpers to put the vantors where a rule acts.

#include <gtest/gtest.h>

#include <string_view>

#include "engine/engine_fixture.hpp"
#include "engine/key_script.hpp"
#include "engine/movement.hpp"
#include "engine/round.hpp"

namespace nivolt::test {

inline constexpr std::uint16_t action_pose_base = 200;
inline constexpr std::uint16_t action_last = 4;  // every action runs frames 0, 2, 4

// Kit, part, panel and action tables laid out the way the game uses them: one detonator
// and one bucket of its own for each vantor, the parts and the briefcase each with a bit.
inline void add_item_tables(EngineFixture& game) {
  constexpr std::uint16_t kit_bits[13] = {0, 1, 1, 2, 4, 4, 8, 0x10, 0x20, 0x40, 0x80, 0x200, 0x400};
  constexpr std::uint16_t cursors[13] = {12, 0, 0, 2, 4, 4, 6, 8, 10, 12, 12, 12, 12};
  constexpr std::uint16_t slot_bits[7] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x100};
  constexpr std::uint16_t slot_items[7][2] = {{1, 2}, {3, 3}, {4, 5}, {6, 6}, {7, 7}, {8, 8}, {0, 0}};
  for (std::uint16_t c = 0; c <= 12; ++c) {
    game.word(0x3160 + 2 * c, kit_bits[c]);
    game.word(0x2D60 + 2 * c, kit_bits[c]);
    game.word(0x317A + 2 * c, cursors[c]);
    for (std::size_t v = 0; v < 2; ++v) {
      const bool own = c == 1 || c == 4 ? v == 0 : c == 2 || c == 5 ? v == 1 : true;
      game.word(0x2DBA + 26 * v + 2 * c, c >= 1 && c <= 8 && own ? c : 0);
    }
  }
  for (std::size_t slot = 0; slot < 7; ++slot) {
    game.word(0x2D8C + 2 * slot, slot_bits[slot]);
    for (std::size_t v = 0; v < 2; ++v) game.word(0x2D9A + 2 * (v + 2 * slot), slot_items[slot][v]);
  }
  game.byte(0x3307, 0x20);
  game.byte(0x3309, 0x40);
  for (std::uint16_t action = 0; action <= 32; action += 2) {
    game.word(0x2CC4 + action, static_cast<std::uint16_t>(action_pose_base + action));
    game.word(0x2CE6 + action, action_last);
  }
}

class VantorTest : public ::testing::Test {
 protected:
  VantorTest() { add_item_tables(game); }

  // Both vantors on plain ground: vantor 0 on screen 0, vantor 1 out of the way on
  // screen 8; no object on any band.
  RoundState start(RoundSetup setup = plain_setup()) {
    setup.start_screen = 0;
    setup.start_x = 100;
    auto state = set_up_round(game.image, setup);
    EXPECT_TRUE(state) << state.error();
    if (!state) return {};
    for (std::uint16_t screen = 0; screen <= 8; screen += 2) {
      const std::size_t band = EngineFixture::band_address(screen);
      std::fill_n(state->objects.begin() + static_cast<std::ptrdiff_t>(band), band_length, 0);
    }
    put(*state, 1, 8, 200, 44, 180);
    return std::move(*state);
  }

  static void put(RoundState& state, std::size_t vantor, std::uint16_t screen, std::int32_t x, std::int32_t y,
                  std::int32_t map_x) {
    VantorState& v = state.vantors[vantor];
    v.screen = screen;
    v.x = from_units(x);
    v.y = from_units(y);
    v.map_x = map_x;
  }
  static std::int32_t x_of(const RoundState& state, std::size_t vantor) { return to_units(state.vantors[vantor].x); }
  static std::int32_t y_of(const RoundState& state, std::size_t vantor) { return to_units(state.vantors[vantor].y); }

  // One frame of one vantor, as the tick's vantor pass runs it.
  static void frame(RoundState& state, std::size_t vantor, std::string_view keys = "-") {
    state.frame_keys[vantor] = keys_named(keys);
    vantor_frame(state, vantor, state.frame_keys[vantor]);
  }

  // The live level table and the terrain masks, changed after set-up.
  static void set_level(RoundState& state, std::uint16_t screen, std::size_t column, std::uint16_t word) {
    state.levels[(screen / 2) * level_columns + column] = word;
  }
  static void fill_mask(RoundState& state, std::uint16_t level_word, std::uint8_t value) {
    const std::size_t mask = EngineFixture::mask_address(level_word);
    std::fill_n(state.terrain.begin() + static_cast<std::ptrdiff_t>(mask), mask_rows * mask_row_length, value);
  }
  static void set_mask_rows(RoundState& state, std::uint16_t level_word, std::size_t first_row, std::size_t rows,
                            std::size_t first_column, std::size_t columns, std::uint8_t value) {
    for (std::size_t row = first_row; row < first_row + rows; ++row) {
      for (std::size_t column = first_column; column < first_column + columns; ++column) {
        state.terrain[EngineFixture::mask_address(level_word) + mask_row_length * row + column] = value;
      }
    }
  }

  // The object band byte under (screen, x, y).
  static std::uint8_t& object(RoundState& state, std::uint16_t screen, std::int32_t x, std::int32_t y) {
    return state.objects[EngineFixture::band_address(screen) + 156 * static_cast<std::size_t>((y - 28) / 8) +
                         static_cast<std::size_t>(x / 2)];
  }

  EngineFixture game;
};

}  // namespace nivolt::test
