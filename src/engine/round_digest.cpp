/*
 * Folds a round's state into one 64-bit number, so that two machines can tell whether their rounds
 * still agree. round_digest walks the state in a fixed order and hands each part to an add
 * overload of Hasher, which breaks it down to integers and feeds them to mix. The order of the
 * calls is part of the result, so both sides must run the same sequence. A field added to one of
 * these types is left out of the digest until a line for it is added here.
 */
#include "engine/round_digest.hpp"

#include <optional>
#include <type_traits>

namespace nivolt {

namespace {

// A 64-bit multiply-xor hash fed one value at a time; a byte run is taken eight bytes at a
// step, read little-endian, with its length mixed in first.
struct Hasher {
  std::uint64_t h = 0x6e69766f6c742121ULL;

  // The old h takes part in each step, so the same values in another order give another result.
  // The added constant makes a zero value count as well. Multiplication carries changes only
  // towards the high bits, and the closing shift brings them back down.
  void mix(std::uint64_t value) {
    h ^= value + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 32;
  }
  template <typename T>
    requires std::is_integral_v<T> || std::is_enum_v<T>
  void add(T value) {
    if constexpr (std::is_enum_v<T>) {
      mix(static_cast<std::uint64_t>(static_cast<std::underlying_type_t<T>>(value)));
    } else if constexpr (std::is_signed_v<T>) {
      // Sign-extended to 64 bits, so a value hashes alike whatever its width: -1 gives all ones as
      // an int16 or an int32, while an unsigned 65535 stays 65535.
      mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
    } else {
      mix(static_cast<std::uint64_t>(value));
    }
  }
  template <typename T>
  void add(const std::optional<T>& value) {
    // The flag goes first to tell empty from zero: an empty optional feeds 0, one that holds 0
    // feeds 1 and then 0.
    add(value.has_value());
    if (value) add(*value);
  }
  template <typename T, std::size_t n>
  void add(const std::array<T, n>& values) {
    // No length is mixed in, because it is fixed by the type.
    for (const T& value : values) add(value);
  }
  void add(ByteView bytes) {
    add(bytes.size());
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
      std::uint64_t word = 0;
      // Building the word by shifts gives the same number on a machine of either byte order.
      for (std::size_t k = 0; k < 8; ++k) word |= std::uint64_t{bytes[i + k]} << (8 * k);
      mix(word);
    }
    std::uint64_t tail = 0;
    for (std::size_t k = 0; i + k < bytes.size(); ++k) tail |= std::uint64_t{bytes[i + k]} << (8 * k);
    // Mixed even when no bytes remain. A run of 11 bytes feeds 11, one full word and a tail of
    // three bytes; a run of 8 feeds 8, one word and 0. The length keeps runs that differ only in
    // trailing zeros apart.
    mix(tail);
  }
  void add(const Anim& anim) {
    add(anim.state);
    add(anim.frame);
    add(anim.cell);
  }
  void add(const Ball& ball) {
    add(ball.flying);
    add(ball.row);
    add(ball.col);
    add(ball.vx);
  }
  void add(const ObjectSlot& slot) {
    add(slot.valid);
    add(slot.offset);
  }
  void add(const Placement& placement) {
    add(placement.row);
    add(placement.entry);
    add(placement.band);
    add(placement.code);
  }
  void add(const Gift& gift) {
    add(gift.vantor2);
    add(gift.frame);
    add(gift.code);
  }
  void add(const Location& location) {
    add(location.screen);
    add(location.row);
    add(location.entry);
    add(location.present);
  }
  void add(const ComputerReport& report) {
    add(report.action);
    add(report.intents);
    add(report.slot);
    add(report.cell);
  }
  void add(const SpeakerRequest& request) {
    add(request.divisor);
    add(request.gate);
  }
  void add(const SoundPlayer& sound) {
    add(sound.level);
    add(sound.position);
    add(sound.effect);
    add(sound.countdown);
    add(sound.legato);
    add(sound.release);
    add(sound.tempo);
    add(sound.hold);
    add(sound.resume);
  }
  void add(const HatchLocation& hatch) {
    add(hatch.found);
    add(hatch.row);
    add(hatch.entry);
    add(hatch.screen);
  }
  void add(const HatchRecord& hatch) {
    add(hatch.armed);
    add(hatch.addr);
    add(hatch.seq);
    add(hatch.vantor);
    add(hatch.frames);
    add(hatch.bear_frames);
    add(hatch.bear);
    add(hatch.saved);
    add(hatch.other);
  }
  void add(const RoundRules& rules) {
    add(rules.void_solid);
    add(rules.no_storm);
    add(rules.visitor_draw);
    add(rules.visitor_eval_mover_only);
    add(rules.items_ui);
    add(rules.vantor_block);
    add(rules.igloo_entry);
  }
  void add(const IslandWorld& world) {
    add(world.level_words);
    add(world.island);
    add(world.clock_seconds);
    add(world.start_screens);
    add(world.initial_kit);
    add(world.island_block);
    add(world.placement_count);
    add(world.eighth_value);
  }
  void add(const VantorState& v);
};

// Goes field by field, like the other record overloads, so padding bytes with undefined contents
// never reach the hash.
void Hasher::add(const VantorState& v) {
  add(v.anim);
  add(v.ball);
  add(v.previous_keys);
  add(v.x);
  add(v.y);
  add(v.step_dx);
  add(v.step_dy);
  add(v.map_x);
  add(v.screen);
  add(v.dir);
  add(v.walk_frame);
  add(v.walk_step);
  add(v.pose_set);
  add(v.pose_base);
  add(v.pose_state);
  add(v.clip);
  add(v.saved_pose_set);
  add(v.saved_dir);
  add(v.carried);
  add(v.kit);
  add(v.dynamite);
  add(v.panel_blink);
  add(v.map_sign);
  add(v.trail);
  add(v.kit_blink);
  add(v.storm_phase);
  add(v.panel_delay);
  add(v.trap_cursor);
  add(v.fire_once);
  add(v.action_state);
  add(v.heat);
  add(v.terrain_t);
  add(v.base_t);
  add(v.frozen);
  add(v.raised);
  add(v.launched);
  add(v.out_of_round);
  add(v.mirror);
  add(v.blank);
  add(v.previous_fire);
  add(v.briefcase_owned);
  add(v.trap_open);
  add(v.map_open);
  add(v.stash_pending);
  add(v.icicle_latch);
  add(v.icicle_hit);
  add(v.icicle_hit_on);
  add(v.blocked);
  add(v.stopped);
  add(v.cursor_push);
}

}  // namespace

// Compare digests taken at the same tick, since the tick count is hashed too, and take them
// between ticks: while a computer player decides, xorshift_a is set to 1. The image, terrain and
// live segment are read in full on each call, so the cost grows with their size.
std::uint64_t round_digest(const RoundState& state) {
  Hasher hasher;
  hasher.add(state.hatch_location);
  // The lists of varying length put their size first, so an entry cannot be mistaken for the start
  // of the next field.
  hasher.add(state.placements.size());
  for (const Placement& placement : state.placements) hasher.add(placement);
  hasher.add(state.slots);
  hasher.add(state.previous_slots);
  hasher.add(state.hatch);
  hasher.add(state.held_keys);
  hasher.add(state.computer_wanted);
  // A computer player's inner state is its own; whether one plays is the round's.
  for (const ComputerPlayer& player : state.computer_players) hasher.add(static_cast<bool>(player));
  hasher.add(state.vantors);
  hasher.add(ByteView(state.image));
  hasher.add(ByteView(state.terrain));
  hasher.add(ByteView(state.objects));
  hasher.add(state.gifts.size());
  for (const Gift& gift : state.gifts) hasher.add(gift);
  hasher.add(state.demo.has_value());
  if (state.demo) {
    hasher.add(state.demo->size());
    for (const std::uint16_t word : *state.demo) hasher.add(word);
  }
  hasher.add(state.world);
  // Hashed besides the words inside world, because lighting the fires at set-up changes only this
  // copy.
  hasher.add(state.levels);
  hasher.add(state.players);
  hasher.add(state.tick);
  hasher.add(state.game_frame);
  hasher.add(state.end_tick);
  hasher.add(state.forced_keys);
  hasher.add(state.computer_keys);
  hasher.add(state.computer_reports);
  hasher.add(state.frame_keys);
  hasher.add(state.ticks_per_frame);
  hasher.add(state.tick_counter);
  hasher.add(state.xorshift_a);
  hasher.add(state.xorshift_b);
  hasher.add(state.prng_calls);
  hasher.add(state.item_counts);
  hasher.add(state.locations);
  hasher.add(state.rocket_x);
  hasher.add(state.speaker);
  hasher.add(state.storm);
  hasher.add(state.processed);
  hasher.add(state.late_start);
  hasher.add(state.water_override);
  hasher.add(state.sound);
  hasher.add(state.holders);
  hasher.add(state.clock_secs);
  hasher.add(state.clock_sub);
  hasher.add(state.clock_secs_start);
  hasher.add(state.final_prng_state);
  hasher.add(state.mask);
  hasher.add(state.fires);
  hasher.add(state.rocket_ascent);
  hasher.add(state.difficulty);
  hasher.add(state.phase);
  hasher.add(state.rules);
  hasher.add(state.rocket);
  hasher.add(state.launch_done);
  hasher.add(state.end_reason);
  return hasher.h;
}

}  // namespace nivolt
