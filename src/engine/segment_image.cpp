#include "engine/segment_image.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace nivolt {

namespace {

constexpr std::size_t level_table = 0x24BE;
constexpr std::uint16_t no_word = 0xFFFF;

std::uint16_t clamp_to_word(std::int64_t value) {
  return static_cast<std::uint16_t>(std::clamp<std::int64_t>(value, 0, 0xFFFF));
}

// The original kept positions in whole units and never below 0.
std::uint16_t position_word(std::int32_t stored) { return clamp_to_word(to_units(stored)); }

std::uint16_t flag_word(bool flag) { return flag ? 1 : 0; }

void write_level_table(MutableByteView image, const LevelTable& levels) {
  for (std::size_t n = 0; n < levels.size(); ++n) write_u16(image, level_table + 2 * n, levels[n]);
}

void write_vantor(MutableByteView image, const VantorState& v, std::size_t i) {
  auto word = [&](std::size_t offset, std::uint16_t value) { write_u16(image, offset + 2 * i, value); };
  word(0x24A6, static_cast<std::uint16_t>(v.map_x));
  word(0x329F, v.screen);
  word(0x329B, position_word(v.x));
  word(0x3297, position_word(v.y));
  word(0x2F7E, flag_word(v.blank));
  // The renderer draws a vantor only while this reads at most 1.
  word(0x2F64, std::max<std::uint16_t>(v.out_of_round ? 2 : 0, v.frozen));
  word(0x2F70, flag_word(v.launched));
  word(0x2F58, v.heat);
  word(0x2F60, v.terrain_t);
  word(0x2F54, v.base_t);
  word(0x2F0C, v.dir);
  word(0x2EF8, v.pose_set);
  word(0x2EFC, v.walk_frame);
  word(0x32AB, v.pose_base);
  word(0x32CF, v.pose_state);
  word(0x2F68, v.clip);
  word(0x2F14, flag_word(v.mirror));
  word(0x2F18, flag_word(v.raised));
  word(0x2F2C, v.carried);
  word(0x32A3, v.kit);
  word(0x2F48, v.map_open ? static_cast<std::uint16_t>(v.map_sign) : 0);
  word(0x32FF, static_cast<std::uint16_t>(column_of(image, to_units(v.x)) & ~std::size_t{1}));
  for (std::size_t n = 0; n < v.trail.size(); ++n) write_u16(image, 0x2DF2 + 10 * i + 2 * n, v.trail[n]);
  word(0x2F4C, static_cast<std::uint16_t>(v.kit_blink));
  word(0x2F9E, v.panel_delay);
  word(0x2F38, v.trap_open ? static_cast<std::uint16_t>(v.panel_blink) : 0);
}

void write_locations(MutableByteView image, const RoundState& state) {
  for (std::size_t k = 0; k < state.locations.size(); ++k) {
    const Location& at = state.locations[k];
    write_u16(image, 0x3219 + 2 * k, at.present ? at.screen : no_word);
    write_u8(image, 0x3205 + 2 * k, at.row);
    write_u8(image, 0x320F + 2 * k, at.entry);
    // The hatch has no holder.
    const std::uint16_t holder = k == 0 ? no_word : static_cast<std::uint16_t>(state.holders[k]);
    write_u16(image, 0x322D + 2 * k, holder);
  }
}

void write_round(MutableByteView image, const RoundState& state) {
  write_u16(image, 0x31D5, state.hatch.armed);
  write_u8(image, 0x31B8, state.hatch.saved);
  write_u16(image, 0x2FB0, state.fires);
  write_u16(image, 0x2F74, state.hatch.bear_frames);
  write_u16(image, 0x2EBC, state.rocket_ascent);
  write_u16(image, 0x2EBE, clamp_to_word(std::int64_t{state.rocket_x} - state.vantors[0].map_x + 2));
  write_u16(image, 0x31BF, static_cast<std::uint16_t>(state.difficulty * 2));
}

}  // namespace

Bytes segment_image(const RoundState& state) {
  Bytes image(ds_length, 0);
  std::copy_n(state.objects.begin(), std::min(state.objects.size(), image.size()), image.begin());
  write_level_table(image, state.levels);
  for (std::size_t i = 0; i < state.vantors.size(); ++i) write_vantor(image, state.vantors[i], i);
  write_locations(image, state);
  write_round(image, state);
  return image;
}

}  // namespace nivolt
