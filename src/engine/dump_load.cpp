#include "engine/dump_load.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/rocket.hpp"

namespace nivolt {

namespace {

constexpr std::size_t level_table = 0x24BE;
constexpr std::size_t island_block = 0x1052;
constexpr std::size_t island_block_length = 992;
constexpr std::size_t band_pointers = 0x2600;
constexpr std::size_t band_count = 5;
constexpr std::size_t band_map_length = 624;

std::int16_t signed_word(ByteView dump, std::size_t offset) {
  return static_cast<std::int16_t>(word_or_zero(dump, offset));
}

// Phases the engine never holds at 0: the game's resting 0 is the engine's starting 1.
std::int16_t one_when_zero(std::uint16_t value) { return value == 0 ? 1 : static_cast<std::int16_t>(value); }

void load_levels(RoundState& state, ByteView dump) {
  for (std::size_t n = 0; n < state.levels.size(); ++n) state.levels[n] = word_or_zero(dump, level_table + 2 * n);
}

void load_clock(RoundState& state, ByteView dump) {
  const std::uint16_t seconds = word_or_zero(dump, 0x324D);
  if (seconds == 0) return;
  state.clock_secs = seconds;
  state.clock_secs_start = seconds;
  state.clock_sub = 0;
}

void load_ball(VantorState& v, ByteView dump, std::size_t i) {
  const std::uint16_t flying = word_or_zero(dump, 0x2F40 + 2 * i);
  if (flying == 0 && word_or_zero(dump, 0x32CB + 2 * i) != 2) return;
  v.ball = Ball{flying != 0, word_or_zero(dump, 0x32EF + 2 * i), word_or_zero(dump, 0x32F3 + 2 * i),
                signed_word(dump, 0x32FB + 2 * i)};
}

void load_vantor(RoundState& state, ByteView dump, std::size_t i) {
  VantorState& v = state.vantors[i];
  auto at = [&](std::size_t offset) { return word_or_zero(dump, offset + 2 * i); };
  v.screen = at(0x329F);
  v.map_x = at(0x24A6);
  v.x = from_units(at(0x329B));
  v.y = from_units(at(0x3297));
  v.dir = at(0x2F0C);
  v.mirror = at(0x2F14) != 0;
  v.blank = at(0x2F7E) != 0;
  v.storm_phase = one_when_zero(at(0x2F50));
  v.pose_set = at(0x2EF8);
  v.walk_frame = at(0x2EFC);
  v.raised = at(0x2F18) != 0;
  v.pose_base = at(0x32AB);
  v.pose_state = at(0x32CF);
  v.clip = at(0x2F68);
  v.saved_pose_set = at(0x32A7);
  v.saved_dir = at(0x32AF);
  v.launched = at(0x2F70) != 0;
  v.frozen = at(0x2F64);
  v.out_of_round = v.frozen >= 2;
  v.heat = at(0x2F58);
  v.terrain_t = at(0x2F60);
  v.base_t = at(0x2F54);
  v.carried = at(0x2F2C);
  v.kit = at(0x32A3);
  v.dynamite = at(0x330F);
  v.briefcase_owned = at(0x2F8A) != 0;
  v.trap_cursor = at(0x2F3C);
  const std::uint16_t panel = at(0x2F38);
  v.trap_open = panel != 0;
  v.panel_blink = one_when_zero(panel);
  v.kit_blink = one_when_zero(at(0x2F4C));
  v.panel_delay = at(0x2F9E);
  const std::uint16_t map = at(0x2F48);
  v.map_open = map != 0;
  v.map_sign = map == 0 ? 1 : static_cast<std::int16_t>(-static_cast<std::int16_t>(map));
  for (std::size_t n = 0; n < v.trail.size(); ++n) v.trail[n] = word_or_zero(dump, 0x2DF2 + 10 * i + 2 * n);
  load_ball(v, dump, i);
  if (v.launched) {
    state.rocket = true;
    state.rocket_ascent = word_or_zero(dump, 0x2EBC);
    state.rocket_x = to_units(v.x) - 2;
  }
}

void load_round_fields(RoundState& state, ByteView dump) {
  state.mask = word_or_zero(dump, 0x2EB8);
  state.difficulty = static_cast<std::uint16_t>(word_or_zero(dump, 0x31BF) / 2);
  HatchRecord& hatch = state.hatch;
  const std::uint16_t address = word_or_zero(dump, 0x31B6);
  hatch.addr = address >= 2 ? std::optional<std::uint32_t>(address) : std::nullopt;
  hatch.armed = word_or_zero(dump, 0x31D5);
  hatch.saved = read_u8(dump, 0x31B8).value_or(0);
  hatch.bear_frames = word_or_zero(dump, 0x2F74);
  hatch.bear = hatch.saved == 0 && hatch.bear_frames != 0;
  hatch.seq = HatchSeq::idle;
  hatch.other.reset();
}

// Actions the engine runs as an animation of the vantor itself; 4 and 8 also work on a cell.
bool is_animation(std::uint16_t p) {
  static constexpr std::array<std::uint16_t, 12> animations{2, 4, 6, 8, 10, 14, 16, 18, 20, 22, 24, 26};
  return std::ranges::find(animations, p) != animations.end();
}

void load_action(RoundState& state, ByteView dump, std::size_t i) {
  if (word_or_zero(dump, 0x2F18 + 2 * i) == 0) return;
  const std::uint16_t p = word_or_zero(dump, 0x32CF + 2 * i);
  const std::uint16_t w = word_or_zero(dump, 0x2EFC + 2 * i);
  VantorState& v = state.vantors[i];
  if (is_animation(p)) {
    Anim anim{p, static_cast<std::int16_t>(w), std::nullopt};
    const std::uint16_t cell = word_or_zero(dump, 0x331F + 2 * i);
    if ((p == 4 || p == 8) && cell >= 2) anim.cell = cell;
    v.anim = anim;
    v.action_state = p;
    return;
  }
  HatchRecord& hatch = state.hatch;
  if (p == 12) {
    hatch.other = i;
    return;
  }
  if (p == 28 || p == 30 || p == 32) {
    hatch.seq = p == 28 ? HatchSeq::close : p == 30 ? HatchSeq::descend : HatchSeq::bear;
    hatch.vantor = i;
    hatch.frames = static_cast<std::uint16_t>((std::uint32_t{w} + 2) / 2);
  }
}

void load_locations(RoundState& state, ByteView dump) {
  for (std::size_t k = 0; k < state.holders.size(); ++k) {
    state.holders[k] = signed_word(dump, 0x322D + 2 * k);
  }
  for (std::size_t k = 0; k < state.locations.size(); ++k) {
    Location& at = state.locations[k];
    at.screen = word_or_zero(dump, 0x3219 + 2 * k);
    at.row = read_u8(dump, 0x3205 + 2 * k).value_or(0);
    at.entry = read_u8(dump, 0x320F + 2 * k).value_or(0);
    at.present = at.screen < 0x8000;
  }
}

void copy_bytes(MutableByteView live, ByteView dump, std::size_t offset, std::size_t length) {
  if (!in_bounds(live, offset, length) || !in_bounds(dump, offset, length)) return;
  std::copy_n(dump.begin() + static_cast<std::ptrdiff_t>(offset), length,
              live.begin() + static_cast<std::ptrdiff_t>(offset));
}

void lift_band_maps(MutableByteView live, ByteView dump) {
  for (std::size_t n = 0; n < band_count; ++n) {
    const auto pointer = read_u16(dump, band_pointers + 2 * n);
    if (pointer) copy_bytes(live, dump, *pointer, band_map_length);
  }
}

}  // namespace

void load_dump(RoundState& state, ByteView dump, bool lift_blocks) {
  const ByteView segment = slice(dump, 0, ds_length);
  load_levels(state, segment);
  load_clock(state, segment);
  load_vantor(state, segment, 0);
  if (state.players == 2) {
    load_vantor(state, segment, 1);
  } else {
    state.vantors[1].blank = true;
  }
  load_round_fields(state, segment);
  for (std::size_t i = 0; i < 2; ++i) load_action(state, segment, i);
  load_locations(state, segment);
  copy_bytes(state.objects, segment, island_block, island_block_length);
  if (lift_blocks) lift_band_maps(state.objects, segment);
  for (std::size_t i = 0; i < 2; ++i) {
    if (state.vantors[i].launched) copy_rocket_picture(state.objects, i);
  }
}

}  // namespace nivolt
