/*
 * Builds a round from a game image and a set-up record, then plays it forward in ticks. One Prng
 * feeds the whole set-up in a fixed order (items, the start of vantor 1, that of vantor 0, the
 * hatch, the fires), so an added or moved draw changes what comes after it. Between frames, keys
 * gather in forced_keys until the next frame takes them. Within a frame the vantors move first,
 * then the snowballs, the hatch sequence and the rocket, and check_end judges the result last.
 */
#include "engine/round.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/hazards.hpp"
#include "engine/items.hpp"
#include "engine/movement.hpp"
#include "engine/placement.hpp"
#include "engine/poses.hpp"
#include "engine/prng.hpp"
#include "engine/rocket.hpp"
#include "engine/snowball.hpp"
#include "engine/sound.hpp"
#include "engine/terrain.hpp"
#include "originals/segment_layout.hpp"

namespace nivolt {

namespace {

constexpr std::uint16_t vantor1_pose_base = ds::pose_table.stride;
constexpr std::int32_t start_depth = 44;
constexpr std::int32_t default_start_x = 38;
constexpr int random_start_screen_draws = 4097;
constexpr std::uint16_t max_heat = 63;
constexpr std::uint16_t max_difficulty = 4;

constexpr std::uint16_t unlit_fire = 18;
constexpr std::uint16_t lit_fire = 22;
constexpr std::uint16_t passage_up = 2;
constexpr std::uint16_t passage_up_recoloured = 24;
constexpr int fire_passes = 64;

// count_clock takes a second off once the sum goes above this. At 26 ticks a frame, eight frames
// give 208 and the ninth 234, so a second lasts 234 ticks, or 0.975 s at 240 ticks a second.
constexpr std::uint32_t clock_sub_limit = 220;
constexpr std::uint16_t storm_clock = 121;

std::int32_t clamp(std::int32_t value, std::int32_t low, std::int32_t high) { return std::clamp(value, low, high); }

// --- set-up ---------------------------------------------------------------------

// The live segment starts as the data segment with empty bands and the variables the
// original's own start-up writes, so it can be compared with dumps of the game.
void prepare_live_segment(MutableByteView live) {
  for (std::uint16_t screen = 0; screen <= 8; screen += 2) {
    if (const auto band = band_start(live, screen)) std::fill_n(live.begin() + *band, band_length, 0);
  }
  write_u16(live, ds::sprite_bank.at(0), ds::bank_0);
  write_u16(live, ds::sprite_bank.at(1), ds::bank_1);
  for (std::size_t i = 0; i < 2; ++i) {
    write_u16(live, ds::dir.at(i), 0);
    write_u16(live, ds::pose_set.at(i), empty_hands_pose_set);
    write_u16(live, ds::walk_frame.at(i), 2);
    write_u16(live, ds::pose_base.at(i), i == 0 ? 0 : vantor1_pose_base);
    write_u16(live, ds::carried.at(i), empty_hand);
    write_u16(live, ds::mirror.at(i), 0);
    write_u16(live, ds::raised.at(i), 0);
    write_u16(live, ds::pose_state.at(i), 0);
    write_u16(live, ds::clip.at(i), 0);
  }
}

// Leaves screen, x, y and map_x to put_at. storm_phase must begin non-zero, since tick flips it by
// negating.
VantorState starting_vantor(std::size_t index, std::uint16_t initial_kit) {
  VantorState v;
  v.dir = 4;
  v.walk_frame = 2;
  v.walk_step = 0;
  v.pose_set = empty_hands_pose_set;
  v.pose_base = index == 0 ? 0 : vantor1_pose_base;
  v.saved_pose_set = empty_hands_pose_set;
  v.carried = empty_hand;
  v.kit = initial_kit;
  v.panel_blink = 1;
  v.map_sign = 1;
  v.kit_blink = 1;
  v.storm_phase = 1;
  v.trap_cursor = 12;
  v.heat = 3;
  return v;
}

void put_at(VantorState& v, std::uint16_t screen, std::int32_t x, std::int32_t y, std::int32_t map_x) {
  v.screen = screen;
  v.x = from_units(x);
  v.y = from_units(y);
  v.map_x = map_x;
  v.dir = 4;
  v.walk_frame = 2;
}

// Where terrain_at has no value, the empty optional compares unequal to 0, so such a spot is not
// plain ground.
bool plain_ground(const RoundState& state, std::uint16_t screen, std::int32_t x) {
  return terrain_at(state, screen, x, start_depth) == 0;
}

// The first spot of plain ground on the vantor's own start screen, scanning each column.
std::optional<std::int32_t> fallback_x(const RoundState& state, std::uint16_t screen) {
  for (std::size_t column = 0; column < level_columns; ++column) {
    const std::int32_t start = column_start(state.terrain, column);
    for (std::int32_t offset = 1; offset <= 24; ++offset) {
      if (plain_ground(state, screen, start + offset)) return start + offset;
    }
  }
  return std::nullopt;
}

// Draws a screen and an x until they meet plain ground, then gives up for a scan of the world's
// start screen. Rejected tries use up draws too, so whatever is set up later depends on how many
// were needed.
void random_start(RoundState& state, std::size_t index, Prng& prng, bool verbose) {
  VantorState& v = state.vantors[index];
  // Matters only for vantor 0, and names a real screen only because set_up_round places vantor 1
  // first.
  const std::uint16_t other_screen = state.vantors[1].screen;
  int screen_draws = 0;
  // Counts every screen draw, the redraws that keep vantor 0 off vantor 1's screen
  // too, so a generator stuck on one screen cannot hold the set-up.
  auto draw_screen = [&] {
    ++screen_draws;
    return static_cast<std::uint16_t>(draw(prng) & 6);
  };
  while (true) {
    std::uint16_t screen = draw_screen();
    if (screen_draws == random_start_screen_draws) break;
    while (index == 0 && screen == other_screen && screen_draws < random_start_screen_draws) screen = draw_screen();
    if (screen_draws == random_start_screen_draws) break;
    // Gives 26 to 281, so x - 20 is 6 to 261 and needs no clamp, unlike the fallback below.
    const std::int32_t x = (draw(prng) & 0xFF) + 26;
    if (plain_ground(state, screen, x)) {
      put_at(v, screen, x, start_depth, x - 20);
      return;
    }
  }
  const std::uint16_t screen = state.world.start_screens[index];
  const auto found = fallback_x(state, screen);
  const std::int32_t x = found.value_or(default_start_x);
  if (verbose) {
    fmt::print("nivolt: no random start on island {} — falling back to x={}\n", state.world.island + 1,
               found ? fmt::format("Some({})", *found) : std::string("None"));
  }
  put_at(v, screen, x, start_depth, clamp(x - 20, 0, 268));
}

bool has_start_override(const RoundSetup& setup, std::size_t index) {
  return setup.start_screen || setup.start_x || (index == 1 && setup.start_x2);
}

void fixed_start(RoundState& state, const RoundSetup& setup, std::size_t index) {
  const std::uint16_t screen = setup.start_screen.value_or(state.world.start_screens[index]);
  std::int32_t x = default_start_x;
  if (index == 1 && setup.start_x2) {
    x = *setup.start_x2;
  } else if (setup.start_x) {
    x = *setup.start_x;
  }
  x = clamp(x, 0, 304);
  const std::int32_t y = setup.start_y ? clamp(*setup.start_y, 34, 58) : start_depth;
  // The second clamp keeps map_x within 0 to 268: a requested 310 becomes x 304 and map_x 268,
  // while 10 keeps x 10 with map_x 0.
  put_at(state.vantors[index], screen, x, y, clamp(x, 20, 288) - 20);
}

// Fires in the igloos and recoloured passages: passes until one lights a fire.
void light_fires(RoundState& state, Prng& prng) {
  // A pass covers all 60 pairs even after a fire is lit. Draws happen only for words that match,
  // so the level words and the downward order decide how the generator is used. With no unlit
  // fire, all 64 passes run, fires keeps its value, and a passage gets up to 64 chances to be
  // recoloured.
  for (int pass = 0; pass < fire_passes; ++pass) {
    std::uint16_t lit = 0;
    for (int k = 59; k >= 0; --k) {
      std::uint16_t& interior = state.levels[60 + static_cast<std::size_t>(k)];
      if (interior == unlit_fire && (draw(prng) & 0xFF) < 161) {
        interior = lit_fire;
        ++lit;
      }
      std::uint16_t& outdoor = state.levels[static_cast<std::size_t>(k)];
      if (outdoor == passage_up && (draw(prng) & 3) == 0) outdoor = passage_up_recoloured;
    }
    if (lit > 0) {
      state.fires = lit;
      return;
    }
  }
}

// Serves gifts during play. Code 12 sets the briefcase bit and another code clears it, whereas
// apply_overrides never clears it.
void hand_item(RoundState& state, std::size_t index, std::uint16_t code) {
  VantorState& v = state.vantors[index];
  v.carried = code;
  if (code == 12) {
    v.kit |= briefcase_bit;
  } else {
    v.kit &= static_cast<std::uint16_t>(~briefcase_bit);
  }
  v.pose_set = carrying_pose_set(pristine(state), code);
}

void apply_overrides(RoundState& state, const RoundSetup& setup) {
  VantorState& v0 = state.vantors[0];
  if (setup.start_hatch && state.hatch_location.found) {
    const std::int32_t e = state.hatch_location.entry;
    // map_x is x - 20 again: entry 30 gives x 62 and map_x 42, while entry 5 gives x 12 and -8,
    // raised to 0.
    v0.x = from_units(2 * e + 2);
    v0.y = from_units(54);
    v0.map_x = clamp(2 * e - 18, 0, 268);
    v0.screen = state.hatch_location.screen;
  }
  // Only the briefcase's own bit goes with a carried item at the start.
  if (setup.carry) {
    v0.carried = *setup.carry;
    if (*setup.carry == 12) v0.kit |= briefcase_bit;
    v0.pose_set = carrying_pose_set(pristine(state), *setup.carry);
  }
  if (setup.carry2) {
    VantorState& v1 = state.vantors[1];
    v1.carried = *setup.carry2;
    if (*setup.carry2 == 12) v1.kit |= briefcase_bit;
    v1.pose_set = carrying_pose_set(pristine(state), *setup.carry2);
  }
  if (setup.heat) v0.heat = std::min(*setup.heat, max_heat);
  if (setup.heat2) state.vantors[1].heat = std::min(*setup.heat2, max_heat);
  if (setup.parts) {
    for (VantorState& v : state.vantors) v.kit |= rocket_part_bits;
  }
}

// Slot 0 is the hatch, so this must follow place_hatch. Codes 9 to 12 go to slots 1 to 4 once the
// top bit is masked off: 0x8C gives 12, hence slot 4. A code placed twice keeps the later
// placement.
void fill_locations(RoundState& state) {
  const HatchLocation& hatch = state.hatch_location;
  state.locations[0] = {hatch.screen, static_cast<std::uint8_t>(hatch.row), static_cast<std::uint8_t>(hatch.entry),
                        hatch.found};
  for (const Placement& p : state.placements) {
    const std::uint8_t code = p.code & 0x7F;
    if (code < 9 || code > 12) continue;
    state.locations[code - 8] = {p.band, static_cast<std::uint8_t>(p.row), static_cast<std::uint8_t>(p.entry), true};
  }
}

void copy_island_block(RoundState& state) {
  const std::uint16_t from = state.world.island_block;
  if (from > segment_size - ds::island_block.bytes()) return;  // a block running past the segment is not copied
  const ByteView block = slice(pristine(state), from, ds::island_block.bytes());
  std::copy(block.begin(), block.end(), state.objects.begin() + ds::island_block.offset);
}

// The multiplier is odd, so different seeds never share a result under one salt, and the two salts
// start A and B apart.
std::uint32_t seeded_xorshift(std::uint32_t seed, std::uint32_t salt) { return (seed ^ salt) * 0x9E3779B1u + 1u; }

// --- tick -----------------------------------------------------------------------

bool has_computer(const RoundState& state, std::size_t index) {
  return state.computer_wanted[index] && static_cast<bool>(state.computer_players[index]);
}

// Gifts go out in list order, so of two due together for one vantor the later stays in hand.
// Erasing them afterwards gives each one once.
void apply_due_gifts(RoundState& state) {
  auto due = [&](const Gift& gift) { return gift.frame <= state.game_frame; };
  for (const Gift& gift : state.gifts) {
    if (due(gift)) hand_item(state, gift.vantor2 ? 1 : 0, gift.code);
  }
  std::erase_if(state.gifts, due);
}

// Keys are ORed together until a frame takes them, so a key held for a single tick between frames
// still counts.
void latch_keys(RoundState& state, const TickKeys& keys) {
  for (std::size_t index = 0; index < 2; ++index) {
    if (has_computer(state, index)) continue;
    const VantorKeys own = keys_of(keys, index);
    for (std::size_t k = 0; k < keys_per_vantor; ++k) state.forced_keys[index][k] |= own[k];
  }
}

void count_clock(RoundState& state) {
  if (state.clock_secs == 0) return;
  const std::uint32_t sub = state.clock_sub + state.ticks_per_frame;
  if (sub > clock_sub_limit) {
    state.clock_sub = 0;
    --state.clock_secs;
  } else {
    state.clock_sub = static_cast<std::uint16_t>(sub);
  }
}

// Vantor 0 reads the low byte and vantor 1 the high byte. The bits are reordered to match the key
// positions: with shift 8, the word 0x0400 sets only bit(2), which is vantor 1's second key.
VantorKeys demo_keys(std::uint16_t word, unsigned shift) {
  auto bit = [&](unsigned n) { return ((word >> (n + shift)) & 1) != 0; };
  return {bit(0), bit(2), bit(3), bit(1), bit(4), bit(5)};
}

// Replaces the vantor's keys for this frame and applies the decision at once, before vantor_frame
// runs. For trap_open and stash_pending, 2 means leave as it is, 0 clears and another value sets.
void ask_computer(RoundState& state, std::size_t index, std::array<VantorKeys, 2>& frame_keys) {
  // The player draws from its own copy of xorshift A, which reads 1 while it decides.
  std::uint32_t random = state.xorshift_a;
  state.xorshift_a = 1;
  const ComputerDecision decision = state.computer_players[index](state, index, random);
  state.xorshift_a = random;

  frame_keys[index] = decision.keys;
  state.computer_keys[index] = decision.keys;
  state.computer_reports[index] = decision.report;
  VantorState& v = state.vantors[index];
  if (decision.trap_open != 2) v.trap_open = decision.trap_open != 0;
  if (decision.set_cursor != 0) {
    v.trap_cursor = decision.cursor;
    v.cursor_push = 0;
    v.panel_delay = 0;
  }
  if (decision.stash_pending != 2) v.stash_pending = decision.stash_pending != 0;
  if (decision.stash_now != 0) stash_or_drop(state, index);
  // So that the computer's fire key always makes an edge.
  v.previous_fire = false;
}

// Empties forced_keys as it reads them, so a press serves one frame. In a demo the stream replaces
// the latched keys altogether.
std::array<VantorKeys, 2> take_frame_keys(RoundState& state) {
  std::array<VantorKeys, 2> frame_keys = state.forced_keys;
  state.forced_keys = {};
  if (state.demo) {
    // tick has already raised game_frame, so the first frame reads word 0. Past the end of the
    // stream the word is 0, which means no keys.
    const std::uint64_t n = state.game_frame - 1;
    const std::uint16_t word = n < state.demo->size() ? (*state.demo)[static_cast<std::size_t>(n)] : 0;
    return {demo_keys(word, 0), demo_keys(word, 8)};
  }
  for (std::size_t index = 0; index < state.players; ++index) {
    if (has_computer(state, index)) ask_computer(state, index, frame_keys);
  }
  return frame_keys;
}

// walk_frame is unsigned, so the cast is what shows a negative start: 0xFFFF reads as -1 and
// becomes 0.
void raise_late_start(VantorState& v) {
  if (v.anim && v.anim->frame < 0) v.anim->frame = 0;
  if (static_cast<std::int16_t>(v.walk_frame) < 0) v.walk_frame = 0;
}

// vantor counts only while the sequence is not idle, but other counts whenever it is set. The
// tests against 2 guard the array index.
std::array<bool, 2> in_hatch_sequence(const RoundState& state) {
  std::array<bool, 2> members{};
  if (state.hatch.seq != HatchSeq::idle && state.hatch.vantor < 2) members[state.hatch.vantor] = true;
  if (state.hatch.other && *state.hatch.other < 2) members[*state.hatch.other] = true;
  return members;
}

// Membership is taken on both sides of the step, so a vantor that joins or leaves during it also
// gets its slot worked out again.
void run_hatch_sequence(RoundState& state) {
  const auto before = in_hatch_sequence(state);
  hatch_sequence_step(state);
  const auto after = in_hatch_sequence(state);
  for (std::size_t index = 0; index < 2; ++index) {
    if (before[index] || after[index]) state.slots[index] = current_slot(state, index);
  }
}

bool map_must_close(const RoundState& state, std::size_t index) {
  const VantorState& v = state.vantors[index];
  const VantorState& other = state.vantors[other_vantor(index)];
  const bool shared_view = state.players == 2 && other.frozen == 0 && (v.blank || other.blank);
  return shared_view || v.clip > 6;
}

void finish_frame(RoundState& state) {
  for (std::size_t index = 0; index < state.players; ++index) {
    VantorState& v = state.vantors[index];
    const std::uint16_t cell = current_map_cell(state, index);
    if (cell != v.trail[0]) {
      // The trail holds the newest cell first. Copying from the back lets the overlapping ranges
      // shift by one, and the oldest cell falls off.
      std::copy_backward(v.trail.begin(), v.trail.end() - 1, v.trail.end());
      v.trail[0] = cell;
    }
    if (map_must_close(state, index)) v.map_open = false;
  }
  for (std::size_t index = 0; index < 2; ++index) {
    const VantorState& v = state.vantors[index];
    // Worked out at the end of a frame, so the sign flip of storm_phase in tick uses the result of
    // the frame before.
    state.storm[index] = state.clock_secs < storm_clock && !state.rules.no_storm && v.screen < 9 && !v.blank;
  }
}

void end_round(RoundState& state, EndReason reason) {
  state.phase = Phase::over;
  state.end_reason = reason;
  state.end_tick = state.tick;
}

// The order picks the reason when several hold: both out, then launch, then clock. At 0 seconds
// the round still goes on while a vantor in the game is raised or a rocket is present, so a launch
// under way can still end it.
void check_end(RoundState& state) {
  const VantorState& v0 = state.vantors[0];
  const VantorState& v1 = state.vantors[1];
  auto out = [](const VantorState& v) { return v.frozen == 2 || v.out_of_round; };
  if (state.players == 2 && out(v0) && out(v1)) {
    end_round(state, EndReason::both_out);
  } else if (state.launch_done) {
    end_round(state, EndReason::launch);
  } else if (state.clock_secs == 0 && !v0.raised && !(state.players == 2 && v1.raised) && !state.rocket) {
    end_round(state, EndReason::clock);
  }
}

}  // namespace

// The image, the island and the masks are checked before any state is built, and the first error
// is passed on. The steps after the hatch rely on final positions and level words, so their order
// matters.
std::expected<RoundState, std::string> set_up_round(ByteView image, const RoundSetup& setup, bool verbose) {
  if (!image_data_segment(image)) return std::unexpected(std::string("vantor.exe too short for a 64 KB data segment"));
  auto world = build_world(image, setup.island);
  if (!world) return std::unexpected(world.error());
  auto terrain = check_masks(image);
  if (!terrain) return std::unexpected(terrain.error());

  RoundState state;
  state.image.assign(image.begin(), image.end());
  state.terrain = std::move(*terrain);
  state.world = *world;
  state.levels = world->level_words;
  const ByteView tables = pristine(state);
  state.objects.assign(tables.begin(), tables.end());
  prepare_live_segment(state.objects);

  const bool reads_clock = !setup.obj_state && setup.clock_seeding && !setup.pinned_dos_time;
  Prng prng = seed_prng(setup, reads_clock ? dos_time_now() : DosTime{});
  state.placements = place_items(state.objects, tables, state.levels, state.terrain, world->placement_count, prng);

  state.demo = setup.demo;
  // Clamped while still 64 bits wide: 4294967296 gives 2, where narrowing first would turn it into
  // 0 and then 1.
  state.players = static_cast<std::uint32_t>(std::clamp<std::uint64_t>(setup.players, 1, 2));
  if (state.demo) state.players = 2;

  for (std::size_t index = 0; index < 2; ++index) state.vantors[index] = starting_vantor(index, world->initial_kit);
  for (const std::size_t index : {std::size_t{1}, std::size_t{0}}) {
    if (has_start_override(setup, index)) {
      fixed_start(state, setup, index);
    } else {
      random_start(state, index, prng, verbose);
    }
  }

  if (const auto site = place_hatch(state.objects, state.terrain, state.levels, setup.launch_show, prng)) {
    state.hatch_location = {true, 3, site->entry, site->screen};
    state.hatch.armed = setup.launch_show ? 2 : 0;
    state.hatch.addr = site->slot;
  }
  light_fires(state, prng);
  apply_overrides(state, setup);
  fill_locations(state);
  copy_island_block(state);

  // Needs the final positions, so it follows the overrides. With the whole trail set to the
  // current cell, finish_frame adds an entry only once the vantor changes cell.
  for (std::size_t index = 0; index < 2; ++index) state.vantors[index].trail.fill(current_map_cell(state, index));
  // Vantor 1 was still placed above, so the generator makes the same draws for one player as for
  // two.
  if (state.players == 1) {
    state.vantors[1].screen = 0;
    state.vantors[1].blank = true;
  }

  state.xorshift_a = seeded_xorshift(setup.seed, 0x140FEE);
  state.xorshift_b = seeded_xorshift(setup.seed, 0x230C5A);

  state.clock_secs = setup.clock.value_or(world->clock_seconds);
  state.clock_secs_start = state.clock_secs;
  state.difficulty = std::min(setup.difficulty, max_difficulty);
  state.computer_wanted = {setup.cpu1 && !state.demo, setup.cpu2 && !state.demo};
  state.final_prng_state = prng.state;
  state.prng_calls = prng.calls;

  state.gifts = setup.gifts;
  state.ticks_per_frame =
      setup.ticks_given ? std::max<std::uint32_t>(setup.ticks_per_frame, 1) : default_ticks_per_frame;
  state.sound = new_sound_player(tables);
  state.rules = setup.rules;
  return state;
}

// Sound, gifts and key latching run on each tick of a live round, and a game frame on every
// ticks_per_frame-th. With 26, ticks 1 to 25 return false after check_end and the 26th returns
// true.
bool tick(RoundState& state, const TickKeys& keys) {
  ++state.tick;
  state.speaker = advance_sound(state.sound, pristine(state));
  apply_due_gifts(state);
  if (state.phase == Phase::over) return false;
  latch_keys(state, keys);

  if (++state.tick_counter < state.ticks_per_frame) {
    check_end(state);
    return false;
  }
  state.tick_counter = 0;
  ++state.game_frame;
  for (std::size_t index = 0; index < 2; ++index) {
    if (state.storm[index])
      state.vantors[index].storm_phase = static_cast<std::int16_t>(-state.vantors[index].storm_phase);
  }
  count_clock(state);
  arm_hatch(state);
  const std::array<VantorKeys, 2> frame_keys = take_frame_keys(state);
  state.frame_keys = frame_keys;

  state.processed = {};
  state.late_start = {};
  state.previous_slots = state.slots;
  for (std::size_t index = 0; index < 2; ++index) {
    if (!state.slots[index].valid) state.slots[index] = current_slot(state, index);
  }

  for (const std::size_t index : pass_order(state)) {
    if (!in_play(state.vantors[index])) continue;
    if (held_by_hatch(state, index)) {
      state.held_keys[index] = frame_keys[index];
      continue;
    }
    vantor_frame(state, index, frame_keys[index]);
    state.processed[index] = true;
    // Refreshed straight after the move, so the vantor that goes second meets the first one's new
    // slot.
    state.slots[index] = current_slot(state, index);
  }
  // A pass of its own, so late_start is read only after the vantors have had their frames.
  for (const std::size_t index : pass_order(state)) {
    if (state.late_start[index] && in_play(state.vantors[index])) raise_late_start(state.vantors[index]);
    move_snowball(state, index);
  }
  // A climb-down started here gets its first step in the same frame. The rocket follows, so a
  // launch it completes reaches check_end without waiting a frame.
  hatch_trigger_pass(state);
  run_hatch_sequence(state);
  rocket_ascent_step(state);
  finish_frame(state);
  check_end(state);
  return true;
}

}  // namespace nivolt
