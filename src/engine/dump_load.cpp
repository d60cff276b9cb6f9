/*
 * Fills a round from the variables in a data-segment dump. Most fields go through rule tables that
 * pair a place in the dump with a loader; balls, actions and the hatch need several words weighed
 * together and have their own functions. The order in load_dump matters: load_round_fields resets
 * the hatch sequence before load_action may set it, and the rocket pictures follow the block
 * copies so that none of those can overwrite them.
 */
#include "engine/dump_load.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/rocket.hpp"
#include "engine/segment_fields.hpp"
#include "engine/world.hpp"

namespace nivolt {

namespace {

std::int16_t signed_word(ByteView dump, std::size_t offset) {
  return static_cast<std::int16_t>(word_or_zero(dump, offset));
}

void load_levels(RoundState& state, ByteView dump) {
  for (std::size_t n = 0; n < state.levels.size(); ++n) state.levels[n] = word_or_zero(dump, ds::level_table.entry(n));
}

void load_ball(VantorState& v, ByteView dump, std::size_t i) {
  const std::uint16_t flying = word_or_zero(dump, ds::ball_flying.at(i));
  // A ball exists if its flying word is set or its state word is 2. In the second case it is
  // created with its flying flag false.
  if (flying == 0 && word_or_zero(dump, ds::ball_state.at(i)) != 2) return;
  v.ball = Ball{flying != 0, word_or_zero(dump, ds::ball_row.at(i)), word_or_zero(dump, ds::ball_col.at(i)),
                signed_word(dump, ds::ball_vx.at(i))};
}

void load_vantor(RoundState& state, ByteView dump, std::size_t i) {
  VantorState& v = state.vantors[i];
  for (const VantorFieldRule& rule : vantor_field_rules()) {
    // A rule without a loader leaves its field at the set-up value.
    if (rule.load) rule.load(v, read_field(dump, rule.at.at(i), rule.at));
  }
  for (std::size_t n = 0; n < v.trail.size(); ++n) v.trail[n] = word_or_zero(dump, ds::trail.at(i, n));
  load_ball(v, dump, i);
  // Tested after the field rules have filled the vantor. The rocket stands two units left of it: x
  // 100 gives 98.
  if (v.launched) {
    state.rocket = true;
    state.rocket_ascent = word_or_zero(dump, ds::rocket_ascent.offset);
    state.rocket_x = to_units(v.x) - 2;
  }
}

void load_round_fields(RoundState& state, ByteView dump) {
  for (const RoundFieldRule& rule : round_field_rules()) {
    if (rule.load) rule.load(state, read_field(dump, rule.at.offset, rule.at));
  }
  HatchRecord& hatch = state.hatch;
  // Derived from two values the rules have just loaded, so it must follow the loop: saved 0 with
  // bear_frames 5 gives true, any other saved value gives false.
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
  // With the raised word at 0 no action is running, and the pose word is ignored.
  if (word_or_zero(dump, ds::raised.at(i)) == 0) return;
  const std::uint16_t p = word_or_zero(dump, ds::pose_state.at(i));
  const std::uint16_t w = word_or_zero(dump, ds::walk_frame.at(i));
  VantorState& v = state.vantors[i];
  if (is_animation(p)) {
    Anim anim{p, static_cast<std::int16_t>(w), std::nullopt};
    const std::uint16_t cell = word_or_zero(dump, ds::action_cell.at(i));
    // A cell word below 2 means no cell, so the animation then runs without one.
    if ((p == 4 || p == 8) && cell >= 2) anim.cell = cell;
    v.anim = anim;
    v.action_state = p;
    return;
  }
  HatchRecord& hatch = state.hatch;
  // Pose 12 starts no animation; it only marks this vantor as the other one at the hatch.
  if (p == 12) {
    hatch.other = i;
    return;
  }
  if (p == 28 || p == 30 || p == 32) {
    hatch.seq = p == 28 ? HatchSeq::close : p == 30 ? HatchSeq::descend : HatchSeq::bear;
    hatch.vantor = i;
    // Added in 32 bits so that a high frame word cannot wrap: 10 gives 6, and 65535 gives 32768
    // instead of 0.
    hatch.frames = static_cast<std::uint16_t>((std::uint32_t{w} + 2) / 2);
  }
}

void load_locations(RoundState& state, ByteView dump) {
  for (std::size_t k = 0; k < state.locations.size(); ++k) {
    for (const LocationFieldRule& rule : location_field_rules()) {
      // Called without a test, so every location rule must have a loader.
      rule.load(state, k, read_field(dump, rule.at.entry(k), rule.at));
    }
  }
}

void copy_bytes(MutableByteView live, ByteView dump, std::size_t offset, std::size_t length) {
  // Both views must hold the whole range; otherwise nothing is copied, not even a part.
  if (!in_bounds(live, offset, length) || !in_bounds(dump, offset, length)) return;
  std::copy_n(dump.begin() + static_cast<std::ptrdiff_t>(offset), length,
              live.begin() + static_cast<std::ptrdiff_t>(offset));
}

void lift_band_maps(MutableByteView live, ByteView dump) {
  for (std::size_t n = 0; n < ds::band_starts.count; ++n) {
    const auto pointer = read_u16(dump, ds::band_starts.entry(n));
    // The dump's own pointer serves as offset on both sides, so a band lands in the round where
    // the dump had it.
    if (pointer) copy_bytes(live, dump, *pointer, band_length);
  }
}

}  // namespace

void load_dump(RoundState& state, ByteView dump, bool lift_blocks) {
  const ByteView segment = slice(dump, 0, segment_size);
  load_levels(state, segment);
  load_vantor(state, segment, 0);
  if (state.players == 2) {
    load_vantor(state, segment, 1);
  } else {
    // The second vantor otherwise keeps its set-up values here, though load_action below still
    // reads its raised and pose words.
    state.vantors[1].blank = true;
  }
  load_round_fields(state, segment);
  for (std::size_t i = 0; i < 2; ++i) load_action(state, segment, i);
  load_locations(state, segment);
  copy_bytes(state.objects, segment, ds::island_block.offset, ds::island_block.bytes());
  if (lift_blocks) lift_band_maps(state.objects, segment);
  for (std::size_t i = 0; i < 2; ++i) {
    if (state.vantors[i].launched) copy_rocket_picture(state.objects, i);
  }
}

}  // namespace nivolt
